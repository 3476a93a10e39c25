// Every dialog template, built as a real window: no control's text is cut
// off and no two controls overlap unless a group box frames the other.
// Also renders every template to PNG (into $VERTORA_SCREENSHOT_DIR if set).
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextLayout>
#include <cmath>
#include <set>

#include "app/catalogue.h"
#include "app/selector.h"
#include "forms/calculator_form.h"
#include "forms/dialog_template.h"
#include "platform/keeping/form_keeper.h"
#include "platform/keeping/tape_window.h"
#include "platform/schedule/schedule_window.h"
#include "platform/window/controls.h"
#include "platform/window/screen_room.h"
#include "platform/window/tab_control.h"
#include "report/report_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

// Templates of other parts of the program whose layout is still being
// fixed: their faults are printed and the test skipped, not failed.
const std::set<int> kLayoutFixesPending = {};

QString Name(const ControlTemplate& control) {
  const QString id = control.id == kNoControlId ? QStringLiteral("-") : QString::number(control.id);
  return QStringLiteral("control %1 \"%2\"").arg(id, QString::fromStdString(control.text));
}

QString SizeText(QSize size) {
  return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The text wrapped at spaces to `width`: its widest line and the height
// of its lines.
QSize WrappedSize(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  int lines = 0;
  qreal widest = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    widest = std::max(widest, line.naturalTextWidth());
    ++lines;
  }
  layout.endLayout();
  return QSize(int(std::ceil(widest)), lines * QFontMetrics(font).height());
}

// What the text needs against what the widget gives it; empty when it fits.
QString TextFault(QWidget* widget) {
  const QFontMetrics metrics = widget->fontMetrics();
  const QString text = ControlText(widget);
  const auto tooSmall = [&](QSize needed, QSize has) {
    return needed.width() > has.width() || needed.height() > has.height()
               ? QStringLiteral("text needs %1 px, has %2").arg(SizeText(needed), SizeText(has))
               : QString();
  };
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (text.isEmpty()) return {};
    const QRect room = label->contentsRect();
    if (label->textFormat() == Qt::RichText) {  // a link: one line
      return tooSmall(QSize(metrics.horizontalAdvance(text), metrics.height()), room.size());
    }
    return tooSmall(WrappedSize(text, label->font(), room.width()), room.size());
  }
  if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    QString shown = radio->text();
    shown.remove(u'&');  // the access key's mark, not shown
    const QStringList lines = shown.split(u'\n');
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return tooSmall(
        QSize(RadioTextOffset(radio) + widest, int(lines.size()) * metrics.lineSpacing()),
        radio->size());
  }
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    const int frame =
        2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    QString shown = text;
    shown.remove(u'&');
    return tooSmall(
        QSize(metrics.horizontalAdvance(shown) + margin + frame, metrics.height() + frame),
        button->size());
  }
  if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    if (text.isEmpty()) return {};
    return tooSmall(QSize(metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth(), 0),
                    group->size());
  }
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    return tooSmall(QSize(0, edit->minimumSizeHint().height()), edit->size());
  }
  if (auto* tabs = qobject_cast<TabControl*>(widget)) {
    // A window as wide as the screen allows narrows its tabs, which then scroll.
    if (tabs->window()->width() >= AvailableRoom(tabs->window()).width()) return {};
    return tooSmall(QSize(tabs->tabBar()->sizeHint().width(), 0), tabs->size());
  }
  return {};
}

// Where a control lies in its window: controls framed by a group box are
// its children.
QRect InWindow(const QWidget* widget) {
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The strip of a group box's title, which framed controls must leave free.
QRect TitleStrip(QWidget* widget) {
  auto* group = qobject_cast<QGroupBox*>(widget);
  if (group == nullptr || group->title().isEmpty()) return {};
  const QRect frame = InWindow(group);
  return QRect(frame.left(), frame.top(), frame.width(), group->fontMetrics().height());
}

QStringList LayoutFaults(const QtDialogHost& host, const DialogTemplate& dialog) {
  QStringList faults;
  const std::vector<QWidget*>& widgets = host.widgets();
  for (size_t i = 0; i < widgets.size(); ++i) {
    QWidget* widget = widgets[i];
    if (widget == nullptr) continue;
    const QString name = Name(dialog.controls[i]);
    if (const QString fault = TextFault(widget); !fault.isEmpty()) faults << name + ": " + fault;
    if (!widget->parentWidget()->rect().contains(widget->geometry())) {
      faults << name + ": outside the window";
    }
    for (size_t j = i + 1; j < widgets.size(); ++j) {
      QWidget* other = widgets[j];
      if (other == nullptr || !InWindow(widget).intersects(InWindow(other))) continue;
      const bool firstFrames = qobject_cast<QGroupBox*>(widget) != nullptr &&
                               InWindow(widget).contains(InWindow(other)) &&
                               !TitleStrip(widget).intersects(InWindow(other));
      const bool secondFrames = qobject_cast<QGroupBox*>(other) != nullptr &&
                                InWindow(other).contains(InWindow(widget)) &&
                                !TitleStrip(other).intersects(InWindow(widget));
      if (!firstFrames && !secondFrames) faults << name + " overlaps " + Name(dialog.controls[j]);
    }
  }
  return faults;
}

class TemplateLayout : public testing::TestWithParam<int> {};

TEST_P(TemplateLayout, NoTextIsCutOffAndNoControlsOverlap) {
  const int templateId = GetParam();
  const BuiltWindow built = BuildWindow(templateId);
  const QStringList faults = LayoutFaults(*built.host, built.dialog->dialogTemplate());
  if (faults.isEmpty()) return;
  const std::string report = faults.join(u'\n').toStdString();
  if (kLayoutFixesPending.contains(templateId)) GTEST_SKIP() << "layout fix pending:\n" << report;
  ADD_FAILURE() << "template " << templateId << ":\n" << report;
}

// Tab to `target` from the window's focus; false if Tab never gets there.
bool TabTo(QWidget* window, QWidget* target) {
  for (int step = 0; step < 100 && window->focusWidget() != target; ++step) {
    PressKey(window->focusWidget() != nullptr ? window->focusWidget() : window, Qt::Key_Tab);
  }
  return window->focusWidget() == target;
}

// The window fits the screen's free area (scrolling if it must), and Tab
// brings every button into view without taking a tab strip out of it.
class WindowFit : public testing::TestWithParam<int> {};

TEST_P(WindowFit, FitsTheScreenAndTabShowsEveryButton) {
  const BuiltWindow built = BuildWindow(GetParam());
  QWidget* window = built.host->widget();
  const QRect screen = window->screen()->availableGeometry();
  EXPECT_LE(window->width(), screen.width()) << SizeText(window->size()).toStdString();
  EXPECT_LE(window->height(), screen.height()) << SizeText(window->size()).toStdString();
  const QList<QTabBar*> tabStrips = window->findChildren<QTabBar*>();
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (!button->isVisibleTo(window)) continue;
    SCOPED_TRACE(button->text().toStdString());
    ASSERT_TRUE(TabTo(window, button));
    EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << "not wholly in view";
    for (const QTabBar* tabs : tabStrips) {
      EXPECT_EQ(tabs->visibleRegion().boundingRect(), tabs->rect()) << "the tabs left the view";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllTemplates, TemplateLayout, testing::ValuesIn(AllTemplateIds()),
                         TemplateTestName);

// The widest text a result's format can give: the largest value below
// 10^15, negative.
QString WidestText(ResultFormat format) {
  return QString::fromStdU16String(FormatResult(format, -std::nextafter(1e15, 0.0)));
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowFit, testing::ValuesIn(WindowTemplateIds()),
                         TemplateTestName);

TEST(ResultWidth, EveryResultShowsItsWidestTextWhole) {
  QStringList faults;
  for (const FormSpec* form : AllForms()) {
    CalculatorForm dialog(*form);
    QtDialogHost host(dialog, nullptr);
    for (const Section& section : form->sections) {
      for (const Result& result : section.results) {
        // Dates, counts and lists of rates have no widest number; a long list is elided visibly.
        if (result.format == ResultFormat::Text) continue;
        const QString text = WidestText(result.format);
        host.setItemText(result.id, text.toStdU16String());
        const auto* field = qobject_cast<QLineEdit*>(host.control(result.id));
        if (!ShowsWholeText(field)) {
          faults << QStringLiteral("%1 result %2: \"%3\" needs %4 px, has %5")
                        .arg(QString::fromUtf8(form->className))
                        .arg(result.id)
                        .arg(text)
                        .arg(field->fontMetrics().horizontalAdvance(text))
                        .arg(TextRoom(field).width());
        }
      }
    }
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Figures the worksheets compute with, by form and field name; every other
// field gets "2".
struct Figure {
  std::string_view form, field;
  const char* text;
};
constexpr Figure kFigures[] = {
    {"TVM", "n", "360"},
    {"TVM", "i", "6"},
    {"TVM", "pv", "200000"},
    {"TVM", "fv", "0"},
    {"TVM", "pmt", ""},
    {"CASH_FLOWS", "flows", "-1000;500*3"},
    {"DATED_CASH_FLOWS", "flows", "2008-01-01 -10000;2009-04-01 12000"},
    {"LOAN_PLANNER", "amount", "200000"},
    {"LOAN_PLANNER", "payments", "360"},
    {"LOAN_PLANNER", "first_date", "2024-01-01"},
    {"LOAN_PLANNER", "extra", "12:10000"},
    {"DEPRECIATION", "cost", "2400"},
    {"DEPRECIATION", "salvage", "300"},
    {"DEPRECIATION", "life", "10"},
    {"DEPRECIATION", "units_per_year", ""},
    {"BOND", "settlement", "2008-02-15"},
    {"BOND", "maturity", "2017-11-15"},
    {"BOND", "price", ""},
};

// The worksheets whose OK opens a schedule window with these figures.
constexpr std::string_view kOpenSchedules[] = {"LOAN_PLANNER", "DEPRECIATION"};

QString FigureFor(std::string_view form, std::string_view field) {
  for (const Figure& figure : kFigures) {
    if (figure.form == form && figure.field == field) return QString::fromUtf8(figure.text);
  }
  return QStringLiteral("2");
}

bool WhollyInView(const QWidget* widget) {
  return widget->visibleRegion().boundingRect() == widget->rect();
}

// After OK the focus is on a result (or the field a message was about) and
// wholly in view, however small the screen makes the window; a window OK
// opens (the schedule's) is no larger than the screen either.
TEST(ResultInView, AfterEachSectionTheFocusIsInViewAndEveryWindowOnScreen) {
  QStringList faults;
  for (const FormSpec* form : AllForms()) {
    for (const Section& section : form->sections) {
      // A Chart key opens no result but a picture: WorksheetChartWindow checks those.
      if (section.name == "chart") continue;
      OpenForm open(form->className);
      ShowActive(open.window());
      for (const Input& input : section.inputs) {
        auto* field = open.control(input.id);
        if (qobject_cast<QLineEdit*>(field) != nullptr || qobject_cast<QPlainTextEdit*>(field))
          open.type(input.name, FigureFor(form->className, input.name));
      }
      const auto onScreen = [&faults](QWidget* w) {
        const QRect room = w->screen()->availableGeometry();
        if (w->frameGeometry().width() > room.width() ||
            w->frameGeometry().height() > room.height())
          faults << w->windowTitle() + ": " + SizeText(w->frameGeometry().size()) + " on " +
                        SizeText(room.size());
        qobject_cast<QDialog*>(w)->reject();
      };
      ModalDriver driver;
      driver.closeOtherMessagesByKey();
      if (std::ranges::find(kOpenSchedules, form->className) != std::end(kOpenSchedules)) {
        driver.expect(
            "the schedule", [](QWidget* w) { return qobject_cast<ScheduleWindow*>(w) != nullptr; },
            onScreen);
      }
      if (section.action != nullptr) driver.expectWindow(kReportTemplateId, onScreen);
      open.click(section.name);
      QWidget* focus = open.window()->focusWidget();
      const QString where = QStringLiteral("%1 %2: ").arg(QString::fromUtf8(form->className),
                                                          QString::fromUtf8(section.name));
      if (focus == nullptr) {
        faults << where + "no focus";
      } else if (!WhollyInView(focus)) {
        faults << where + "the focus (" + focus->accessibleName() + ") is out of view";
      }
    }
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The tape window, with no template, opens within the screen as the
// others do (run again at 16 pt and twice the scale).
TEST(TapeWindowFit, OpensNoLargerThanTheScreen) {
  const QTemporaryDir data;
  FormKeeper keeper(data.path());
  const BuiltWindow selector = BuildWindow(kSelectorTemplateId);
  TapeWindow tape(keeper, selector.host->widget());
  ShowActive(&tape);
  const QRect room = tape.screen()->availableGeometry();
  EXPECT_LE(tape.frameGeometry().width(), room.width()) << SizeText(tape.size()).toStdString();
  EXPECT_LE(tape.frameGeometry().height(), room.height()) << SizeText(tape.size()).toStdString();
}

TEST(RenderTemplates, WritesOnePictureOfEveryTemplate) {
  QTemporaryDir scratch;
  const QString folder = qEnvironmentVariableIsEmpty("VERTORA_SCREENSHOT_DIR")
                             ? scratch.path()
                             : qEnvironmentVariable("VERTORA_SCREENSHOT_DIR");
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const int templateId : AllTemplateIds()) {
    const BuiltWindow built = BuildWindow(templateId);
    const QPixmap picture = built.host->widget()->grab();
    const QString file = QDir(folder).filePath(QStringLiteral("%1.png").arg(templateId));
    EXPECT_FALSE(picture.isNull()) << templateId;
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
  }
}

}  // namespace
}  // namespace vertora::gui_test
