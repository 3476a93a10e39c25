#include "platform/window/controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/shell/artwork.h"
#include "platform/window/access_keys.h"
#include "platform/window/focus_keys.h"
#include "platform/window/qt_text.h"
#include "report/tab_stops.h"

namespace vertora {
namespace {

// What the program set, where the widget shows something else.
constexpr char kSetText[] = "vertoraText";

Qt::Alignment Horizontal(TextAlign align) {
  switch (align) {
    case TextAlign::Center:
      return Qt::AlignHCenter;
    case TextAlign::Right:
      return Qt::AlignRight;
    case TextAlign::Left:
      break;
  }
  return Qt::AlignLeft;
}

QLabel* CreateLabel(const ControlTemplate& control, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Horizontal(control.align) | Qt::AlignVCenter);
  if (control.sunken) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return label;
}

// Pixels QLineEdit keeps free on each side of its text, inside the contents.
constexpr int kLineEditTextMargin = 2;

// A result: selectable and copyable, not changeable, grey like any
// read-only field in whatever palette the desktop has now. A text wider
// than the field shows elided with a visible "…" and whole in its tooltip,
// and whole (scrollable) while the field has the focus.
class ResultField : public QLineEdit {
 public:
  explicit ResultField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    followPalette();
  }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::PaletteChange) followPalette();
    QLineEdit::changeEvent(event);
  }

  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip && !ShowsWholeText(this)) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
      return true;
    }
    return QLineEdit::event(event);
  }

  void paintEvent(QPaintEvent* event) override {
    if (hasFocus() || ShowsWholeText(this)) return QLineEdit::paintEvent(event);
    QPainter painter(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    const QRect room = TextRoom(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(room, int(alignment()),
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
  }

 private:
  // Window colours for base and text, taken afresh from the inherited
  // palette at every change, so a new desktop palette applies at once.
  void followPalette() {
    QPalette shown = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      shown.setBrush(group, QPalette::Base, shown.brush(group, QPalette::Window));
      shown.setBrush(group, QPalette::Text, shown.brush(group, QPalette::WindowText));
    }
    if (shown != palette()) setPalette(shown);
  }
};

QLineEdit* CreateEdit(const ControlTemplate& control, QWidget* parent) {
  QLineEdit* edit =
      control.kind == ControlKind::Result ? new ResultField(parent) : new QLineEdit(parent);
  // A field holds text of any length, as pasted; Qt's default cuts at 32767.
  edit->setMaxLength(std::numeric_limits<int>::max());
  edit->setAlignment(Horizontal(control.align) | Qt::AlignVCenter);
  return edit;
}

QLabel* CreateLink(QWidget* parent) {
  auto* link = new QLabel(parent);
  link->setTextFormat(Qt::RichText);
  link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // Opens the address with the desktop's own URL handler.
  link->setOpenExternalLinks(true);
  return link;
}

// Widens a window as it is first shown, its children laid out by then,
// until `area` is `needed` wide or the window as wide as the screen allows.
class WidenOnShow : public QObject {
 public:
  WidenOnShow(QWidget& area, int needed) : QObject(&area), area_(area), needed_(needed) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* window = static_cast<QWidget*>(watched);
    window->removeEventFilter(this);
    const int missing = needed_ - area_.width();
    const QScreen* screen = window->screen();
    if (missing > 0 && screen != nullptr) {
      const int most = screen->availableGeometry().width();
      window->resize(std::min(window->width() + missing, std::max(window->width(), most)),
                     window->height());
    }
    deleteLater();
    return false;
  }

 private:
  QWidget& area_;
  int needed_;
};

// A report's tab-separated figures in columns under their headings, and a
// window not yet shown made wide enough for the longest line.
void SetReportText(QPlainTextEdit& area, const QString& text) {
  area.setPlainText(text);
  const QFontMetricsF metrics(area.font());
  const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                 static_cast<std::size_t>(text.size()));
  const std::vector<double> stops = TabStops(
      view,
      [&metrics](std::u16string_view piece) { return metrics.horizontalAdvance(ToQt(piece)); },
      2 * metrics.averageCharWidth());
  QTextOption option = area.document()->defaultTextOption();
  QList<QTextOption::Tab> tabs;
  for (const double stop : stops) tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
  option.setTabs(tabs);
  area.document()->setDefaultTextOption(option);

  QWidget* window = area.window();
  if (window->isVisible()) return;
  const qreal margins = 2 * area.document()->documentMargin() + 2 * area.frameWidth() +
                        area.verticalScrollBar()->sizeHint().width();
  // The longest line as the stops set it out.
  qreal widest = 0;
  for (const QString& line : text.split(u'\n')) {
    qreal x = 0;
    const QStringList pieces = line.split(u'\t');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      if (i > 0) {
        const auto next = std::upper_bound(stops.begin(), stops.end(), x);
        const qreal even = option.tabStopDistance();
        x = next != stops.end() ? *next : (std::floor(x / even) + 1) * even;
      }
      x += metrics.horizontalAdvance(pieces[i]);
    }
    widest = std::max(widest, x);
  }
  window->installEventFilter(new WidenOnShow(area, int(std::ceil(widest + margins))));
}

QPlainTextEdit* CreateTextArea(QWidget* parent) {
  auto* area = new QPlainTextEdit(parent);
  area->setReadOnly(true);
  area->setTabChangesFocus(true);
  area->setLineWrapMode(QPlainTextEdit::NoWrap);
  area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return area;
}

// A drop-down list that assistive technology names by its label. Qt on
// Linux names a drop-down by its current item and leaves the label to a
// relation; a screen reader reading names would hear the value twice and
// the label never.
class ChoiceList : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;
};

class ChoiceListAccessible : public QAccessibleWidget {
 public:
  explicit ChoiceListAccessible(QWidget* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && !list()->accessibleName().isEmpty())
      return list()->accessibleName();
    if (kind == QAccessible::Name || kind == QAccessible::Value) return list()->currentText();
    return QAccessibleWidget::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = list()->view()->isVisible();
    return state;
  }
  // Its items, as the list that drops down.
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == list()->view() ? 0 : -1;
  }
  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) list()->showPopup();
  }

 private:
  QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ChoiceListInterface(const QString& className, QObject* object) {
  if (className != QLatin1StringView(ChoiceList::staticMetaObject.className())) return nullptr;
  return new ChoiceListAccessible(static_cast<QWidget*>(object));
}

}  // namespace

QComboBox* CreateNamedList(QWidget* parent) {
  static const bool named = (QAccessible::installFactory(ChoiceListInterface), true);
  (void)named;
  return new ChoiceList(parent);
}

namespace {

// The keyword of each item is its data; the user reads its text.
QComboBox* CreateChoiceList(const ControlTemplate& control, QWidget* parent) {
  QComboBox* list = CreateNamedList(parent);
  for (const auto& [keyword, text] : control.items) {
    list->addItem(QString::fromStdString(text), QString::fromStdString(keyword));
  }
  return list;
}

// A row of radio buttons, one per item, the first checked; its text is the
// keyword of the checked one. Arrow keys move the choice within the row;
// the focus comes into the row on the checked one.
class ChoiceRadios : public QWidget {
 public:
  ChoiceRadios(const ControlTemplate& control, QWidget* parent)
      : QWidget(parent), group_(new QButtonGroup(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    std::vector<QAbstractButton*> radios;
    for (const auto& [keyword, text] : control.items) {
      auto* radio = new QRadioButton(QString::fromStdString(text), this);
      radio->setProperty(kSetText, QString::fromStdString(keyword));
      group_->addButton(radio);
      layout->addWidget(radio);
      radios.push_back(radio);
    }
    CheckRadiosWithArrows(radios, this);
    QObject::connect(group_, &QButtonGroup::buttonToggled, this,
                     [this](QAbstractButton* radio, bool checked) {
                       if (checked) setFocusProxy(radio);
                     });
    group_->buttons().front()->setChecked(true);
    // A label's access key focuses its field only when the field takes the
    // focus: the row passes it on to its checked radio, and stays out of Tab.
    setFocusPolicy(Qt::ClickFocus);
  }

  QString keyword() const {
    const QAbstractButton* checked = group_->checkedButton();
    return checked != nullptr ? checked->property(kSetText).toString() : QString();
  }
  void setKeyword(const QString& keyword) {
    for (QAbstractButton* radio : group_->buttons()) {
      if (radio->property(kSetText).toString() == keyword) radio->setChecked(true);
    }
    if (keyword.isEmpty()) group_->buttons().front()->setChecked(true);
  }

 private:
  QButtonGroup* group_;
};

QPlainTextEdit* CreateListEdit(QWidget* parent) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setTabChangesFocus(true);  // Tab leaves the field, as in any other input
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  return edit;
}

QWidget* CreateWidget(const ControlTemplate& control, const QRect& geometry, QWidget* parent) {
  switch (control.kind) {
    case ControlKind::DefaultButton:
    case ControlKind::Button: {
      auto* button = new QPushButton(parent);
      button->setDefault(control.kind == ControlKind::DefaultButton);
      return button;
    }
    case ControlKind::Title:
    case ControlKind::Label:
      return CreateLabel(control, parent);
    case ControlKind::Edit:
    case ControlKind::Result:
      return CreateEdit(control, parent);
    case ControlKind::GroupBox:
      return new QGroupBox(parent);
    case ControlKind::Radio:
      return new QRadioButton(parent);
    case ControlKind::Picture: {
      auto* picture = new QLabel(parent);
      picture->setPixmap(AboutPicture(geometry.size()));
      return picture;
    }
    case ControlKind::Link:
      return CreateLink(parent);
    case ControlKind::TextArea:
      return CreateTextArea(parent);
    case ControlKind::Choice:
      if (control.radios) return new ChoiceRadios(control, parent);
      return CreateChoiceList(control, parent);
    case ControlKind::ListEdit:
      return CreateListEdit(parent);
    case ControlKind::TabControl:
      break;
  }
  return new QWidget(parent);
}

}  // namespace

QWidget* CreateControl(const ControlTemplate& control, const QRect& geometry, QWidget* parent) {
  QWidget* widget = CreateWidget(control, geometry, parent);
  widget->setGeometry(geometry);
  if (control.id != kNoControlId) widget->setObjectName(QString::number(control.id));
  const bool takesFocus = widget->focusPolicy() != Qt::NoFocus;
  if (takesFocus) widget->setFocusPolicy(control.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  if (control.kind != ControlKind::Picture)
    SetControlText(widget, QString::fromStdString(control.text));
  return widget;
}

QRect TextRoom(const QLineEdit* edit) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.lineWidth = edit->hasFrame()
                         ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                         : 0;
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  return contents.marginsRemoved(edit->textMargins())
      .adjusted(kLineEditTextMargin, 0, -kLineEditTextMargin, 0);
}

bool ShowsWholeText(const QLineEdit* edit) {
  return edit->fontMetrics().horizontalAdvance(edit->text()) <= TextRoom(edit).width();
}

int RadioTextOffset(const QWidget* radio) {
  const QStyle* style = radio->style();
  return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) +
         style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio);
}

QString WrapText(const QString& text, const QFontMetrics& metrics, int width) {
  QString wrapped = text;
  qsizetype lineStart = 0;
  qsizetype lastSpace = -1;
  for (qsizetype i = 0; i <= wrapped.size(); ++i) {
    const bool end = i == wrapped.size();
    if (!end && wrapped[i] != u' ') continue;
    if (metrics.horizontalAdvance(wrapped.mid(lineStart, i - lineStart)) > width &&
        lastSpace > lineStart) {
      wrapped[lastSpace] = u'\n';
      lineStart = lastSpace + 1;
    }
    lastSpace = i;
  }
  return wrapped;
}

QString ControlText(const QWidget* widget) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  if (const auto* list = qobject_cast<const QComboBox*>(widget))
    return list->currentData().toString();
  if (const auto* radios = dynamic_cast<const ChoiceRadios*>(widget)) return radios->keyword();
  if (const auto* area = qobject_cast<const QPlainTextEdit*>(widget); area && !area->isReadOnly()) {
    return area->toPlainText();
  }
  return widget->property(kSetText).toString();
}

void SetControlText(QWidget* widget, const QString& text) {
  widget->setProperty(kSetText, text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(text);
    edit->setCursorPosition(0);
  } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
    list->setCurrentIndex(std::max(0, list->findData(text)));
  } else if (auto* radios = dynamic_cast<ChoiceRadios*>(widget)) {
    radios->setKeyword(text);
  } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    // Radio buttons wrap their text over the lines their height gives them.
    const QString wrapped =
        WrapText(text, radio->fontMetrics(), radio->width() - RadioTextOffset(radio));
    radio->setText(WithAccessKey(wrapped, AccessKeyOf(radio)));
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(WithAccessKey(text, AccessKeyOf(button)));
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(text);
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (area->isReadOnly()) {
      SetReportText(*area, shown);
    } else {
      area->setPlainText(shown);
    }
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->textFormat() == Qt::RichText) {
      label->setText(
          QStringLiteral("<a href=\"%1\">%2</a>").arg(text.toHtmlEscaped(), text.toHtmlEscaped()));
    } else if (label->buddy() != nullptr) {
      // A label with a buddy reads '&' as the mark of its key.
      label->setText(WithAccessKey(text, AccessKeyOf(label)));
    } else {
      label->setText(text);
    }
  }
}

}  // namespace vertora

#include "controls.moc"
