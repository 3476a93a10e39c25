/*
 * Helpers for the GUI tests: they build windows from template ids or form class names, send key
 * and mouse events straight to widgets, look up menu actions and the tab order, and drive modal
 * windows. ModalDriver polls every 10 ms for the active modal widget and matches it against a
 * queue of expectations, taken strictly in order. Each action runs from a zero-delay timer outside
 * the poll. Windows that match nothing are reported and closed, and the destructor reports every
 * expectation still waiting. OpenForm pairs a Dialog and its QtDialogHost with the form's
 * description, which turns control names into ids. A driver must exist before the call that enters
 * a modal loop, because its timer fires inside that loop.
 */
#include "tests/gui/gui_helpers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>
#include <string>

#include "app/catalogue.h"
#include "app/selector.h"
#include "platform/schedule/schedule_window.h"

namespace vertora::gui_test {
namespace {

// Poll interval in milliseconds; the timeout below is 20000 / 10 = 2000 polls without a new
// window, about 20 seconds.
constexpr int kPollMs = 10;
// Long enough for any window of a test to be handled; short enough that a
// stuck test ends.
constexpr int kTimeoutTicks = 20'000 / kPollMs;

}  // namespace

// The selector and About templates get their own Dialog types; every other id gets a plain Dialog.
std::unique_ptr<Dialog> DialogForTemplate(int templateId) {
  switch (templateId) {
    case kSelectorTemplateId:
      return std::make_unique<MAIN_TAB>();
    case kAboutTemplateId:
      return std::make_unique<CAboutDlg>();
    default:
      return std::make_unique<Dialog>(templateId);
  }
}

BuiltWindow BuildWindow(int templateId) {
  BuiltWindow built;
  built.dialog = DialogForTemplate(templateId);
  // A template marked as a child is hosted as a page, any other as a window.
  const bool page = built.dialog->dialogTemplate().child;
  built.host = std::make_unique<QtDialogHost>(
      *built.dialog, nullptr, page ? QtDialogHost::Kind::Page : QtDialogHost::Kind::Window);
  // Runs after the host exists and before the window is shown and waited on.
  built.dialog->onInitDialog(*built.host);
  ShowActive(built.host->widget());
  return built;
}

std::vector<int> AllTemplateIds() {
  std::vector<int> ids;
  for (const DialogTemplate& dialog : AllDialogTemplates()) ids.push_back(dialog.id);
  return ids;
}

// Leaves out child templates, so only ids hosted as windows remain.
std::vector<int> WindowTemplateIds() {
  std::vector<int> ids;
  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    if (!dialog.child) ids.push_back(dialog.id);
  }
  return ids;
}

// Parameter 326 gives the test name "Template326".
std::string TemplateTestName(const testing::TestParamInfo<int>& info) {
  return "Template" + std::to_string(info.param);
}

// If FindForm finds nothing, description stays null and id() throws for every name.
OpenForm::OpenForm(std::string_view className)
    : dialog(CreateDialog(className)), host(*dialog, nullptr), description(FindForm(className)) {
  dialog->onInitDialog(host);
  host.widget()->show();
}

// Inputs are searched first, then results, then sections; a section name gives its button's id.
int OpenForm::id(std::string_view name) const {
  if (description != nullptr) {
    if (const Input* input = description->inputNamed(name)) return input->id;
    if (const Result* result = description->resultNamed(name)) return result->id;
    if (const Section* section = description->sectionNamed(name)) return section->button;
  }
  throw std::invalid_argument("the form has no control named " + std::string(name));
}

// Line and plain-text edits are emptied first, so the text replaces their contents; any other
// control gets the keys on top of what it holds.
void OpenForm::type(std::string_view name, const QString& text) const {
  QWidget* widget = control(name);
  ASSERT_NE(widget, nullptr) << "no control " << name;
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->clear();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) edit->clear();
  TypeText(widget, text);
}

// Chooses by item data, not by the shown text; a keyword with no item fails the test.
void OpenForm::choose(std::string_view name, const QString& keyword) const {
  auto* list = qobject_cast<QComboBox*>(control(name));
  ASSERT_NE(list, nullptr) << "no drop-down " << name;
  const int index = list->findData(keyword);
  ASSERT_GE(index, 0) << "no item " << keyword.toStdString();
  list->setCurrentIndex(index);
}

QString OpenForm::text(std::string_view name) const {
  return QString::fromStdU16String(host.itemText(id(name)));
}

void OpenForm::click(std::string_view name) const {
  ClickButton(window(), id(name));
}

void SaveTableAndChart(ScheduleWindow& window, const char* tableFile, const char* chartFile) {
  QTemporaryDir scratch;
  // Without VERTORA_SCREENSHOT_DIR the pictures go to a temporary folder that is deleted when the
  // function returns.
  const QString folder = qEnvironmentVariableIsEmpty("VERTORA_SCREENSHOT_DIR")
                             ? scratch.path()
                             : qEnvironmentVariable("VERTORA_SCREENSHOT_DIR");
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const auto& [view, name] :
       {std::pair{ScheduleView::Table, tableFile}, std::pair{ScheduleView::Chart, chartFile}}) {
    window.showView(view);
    // Lets the switched view lay out and paint before it is grabbed.
    QApplication::processEvents();
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(name)))) << name;
  }
}

QPalette DarkPalette() {
  // QPalette built from one colour derives the other roles from it; the text roles are then set to
  // white.
  QPalette dark(QColor(0x35, 0x35, 0x35));  // window; Qt derives the rest
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::ButtonText, Qt::white);
  return dark;
}

void ShowActive(QWidget* window) {
  window->show();
  // A child widget is only shown; a window is also activated, with up to 2000 ms allowed.
  if (!window->isWindow()) return;
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window, 2000)) << Describe(window).toStdString();
}

// sendEvent delivers the press and the release to target at once, with no text attached.
void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(target, &release);
}

void TypeText(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    // Key code 0 with the character as text, so the widget inserts it as typed; no release is
    // sent.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
  }
}

void ClickAt(QWidget* target, QPoint position) {
  const QPointF local(position);
  const QPointF global(target->mapToGlobal(position));
  // Press and release at the same point, given in target's coordinates; the release has no buttons
  // still held.
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

std::vector<QWidget*> TabStops(QWidget* first) {
  std::vector<QWidget*> chain = {first};
  // Goes round the focus chain back to first and keeps widgets that take Tab focus and are visible
  // in first's window; first always leads the list.
  for (QWidget* next = first->nextInFocusChain(); next != first; next = next->nextInFocusChain()) {
    if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(first->window())) {
      chain.push_back(next);
    }
  }
  return chain;
}

QAction* MenuItem(QWidget* window, const QString& text) {
  for (QAction* action : window->findChildren<QAction*>()) {
    // The text must match exactly, '&' markers included; a missing item fails the test and gives
    // nullptr.
    if (action->text() == text) return action;
  }
  ADD_FAILURE() << "no menu item " << text.toStdString();
  return nullptr;
}

int TemplateOf(const QWidget* window) {
  // 0 for a null window or one without a templateId property.
  return window != nullptr ? window->property("templateId").toInt() : 0;
}

QtDialogHost& HostOf(QWidget* window) {
  return qobject_cast<DialogWindow*>(window)->host();
}

void ClickButton(QWidget* window, int buttonId) {
  auto* button = qobject_cast<QAbstractButton*>(HostOf(window).control(buttonId));
  ASSERT_NE(button, nullptr) << "no button " << buttonId;
  button->click();
}

QString Describe(const QWidget* window) {
  if (const auto* box = qobject_cast<const QMessageBox*>(window)) {
    return QStringLiteral("message box \"%1\": \"%2\"").arg(box->windowTitle(), box->text());
  }
  return QStringLiteral("window %1 \"%2\"").arg(TemplateOf(window)).arg(window->windowTitle());
}

// The timer starts here, so a driver made after a modal call would see nothing until that call
// returns.
ModalDriver::ModalDriver() {
  QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
  timer_.start(kPollMs);
}

ModalDriver::~ModalDriver() {
  timer_.stop();
  // Every expectation still queued is one whose window never opened.
  for (const Expected& expected : expected_) {
    ADD_FAILURE() << "expected " << expected.description.toStdString() << " never opened";
  }
}

void ModalDriver::expect(const QString& description, std::function<bool(QWidget*)> matches,
                         Action action) {
  expected_.push_back({description, std::move(matches), std::move(action)});
}

void ModalDriver::expectWindow(int templateId, Action action) {
  expect(
      QStringLiteral("window %1").arg(templateId),
      [templateId](QWidget* w) { return TemplateOf(w) == templateId; }, std::move(action));
}

void ModalDriver::expectMessage(const QString& caption, const QString& text) {
  expect(
      QStringLiteral("message box \"%1\": \"%2\"").arg(caption, text),
      [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
      [caption, text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        EXPECT_EQ(box->windowTitle(), caption);
        EXPECT_EQ(box->text(), text);
        // The message must have no icon and a parent, and is dismissed with OK.
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_NE(box->parentWidget(), nullptr) << "owned by the window that shows it";
        box->button(QMessageBox::Ok)->click();
      });
}

void ExpectSaveDialog(ModalDriver& driver, const QString& caption, const QString& filter,
                      const QString& fileName, QString* offered) {
  driver.expect(
      QStringLiteral("file dialog \"%1\"").arg(caption),
      [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
      [=](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        EXPECT_EQ(dialog->windowTitle(), caption);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->selectNameFilter(filter);
        // Typed, as selectFile() leaves a focused name field alone.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        if (offered != nullptr) *offered = name->text();
        name->setText(fileName);
        static_cast<QDialog*>(dialog)->accept();  // as the Save button does
      });
}

QString ReadFile(const QString& path) {
  QFile file(path);
  // An empty string when the file cannot be opened.
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList PdfPageTexts(const QString& pdf) {
  QProcess process;
  // Fails to an empty list after 30 s or on a nonzero exit; NFKC folds compatibility characters
  // and form feeds split the pages.
  process.start("pdftotext", {"-layout", pdf, "-"});
  if (!process.waitForFinished(30'000) || process.exitCode() != 0) return {};
  QStringList pages = QString::fromUtf8(process.readAllStandardOutput())
                          .normalized(QString::NormalizationForm_KC)
                          .split(u'\f');
  // Output ending in a form feed leaves an empty last piece: "a\fb\f" gives ["a", "b", ""] and
  // then ["a", "b"].
  if (pages.size() > 1 && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

void ModalDriver::poll() {
  QWidget* top = QApplication::activeModalWidget();
  // ticks_ counts polls since the last new window; past the limit, the open modal window is closed
  // on each poll and nothing else is handled.
  if (++ticks_ > kTimeoutTicks) {
    if (top != nullptr) closeUnexpected(top, QStringLiteral("still open when the test timed out"));
    return;
  }
  // Each window is handled once, and an invisible one is left for a later poll.
  if (top == nullptr || !top->isVisible() || handled_.contains(top)) return;
  handled_.append(top);
  ticks_ = 0;
  auto* box = qobject_cast<QMessageBox*>(top);
  if (box != nullptr) seen_.append(box->windowTitle() + ": " + box->text());
  // Only the front expectation is tried, so expectations must be queued in the order their windows
  // open.
  const bool matches = !expected_.empty() && expected_.front().matches(top);
  if (box != nullptr && !matches && closeOtherMessages_) {
    // With closeOtherMessages_ set, a message box matching nothing is answered with Return from
    // the event loop instead of failing the test.
    QTimer::singleShot(0, box, [box] { PressKey(box, Qt::Key_Return); });
    return;
  }
  if (!matches) {
    closeUnexpected(top, QStringLiteral("opened unexpectedly"));
    return;
  }
  // Popped before the action runs, so a modal window opened by the action meets the next
  // expectation.
  Action action = std::move(expected_.front().action);
  expected_.pop_front();
  // Run outside this timer's slot: the action may open nested modal loops,
  // in which the timer must keep firing.
  QPointer<QWidget> window(top);
  // QPointer skips the action if the window was deleted before the zero timer fired.
  QTimer::singleShot(0, top, [window, action] {
    if (window) action(window);
  });
}

void ModalDriver::closeUnexpected(QWidget* window, const QString& why) {
  ADD_FAILURE() << Describe(window).toStdString() << " " << why.toStdString();
  // The failure is recorded at once; the close waits for the event loop, and done(Rejected) ends a
  // dialog's exec loop.
  QTimer::singleShot(0, window, [window] {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
      dialog->done(QDialog::Rejected);
    } else {
      window->close();
    }
  });
}

}  // namespace vertora::gui_test
