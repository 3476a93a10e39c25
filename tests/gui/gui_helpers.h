// Helpers of the GUI tests: building windows from templates, pressing keys
// and buttons, and acting on modal windows as they open.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "forms/calculator_form.h"
#include "forms/dialog.h"
#include "platform/window/qt_dialog_host.h"

namespace vertora {
class ScheduleWindow;
}

namespace vertora::gui_test {

// The window class a template belongs to: the selector, the about box, or
// a plain window of the template for pages and forms.
std::unique_ptr<Dialog> DialogForTemplate(int templateId);

// A window of the template, built and shown (not modal), as onInitDialog left it.
struct BuiltWindow {
  std::unique_ptr<Dialog> dialog;
  std::unique_ptr<QtDialogHost> host;
};
BuiltWindow BuildWindow(int templateId);

// The ids of every template, and of the templates of windows (not of pages
// inside the selector), for tests run once per template.
std::vector<int> AllTemplateIds();
std::vector<int> WindowTemplateIds();
// "Template310": a test's name from its template id.
std::string TemplateTestName(const testing::TestParamInfo<int>& info);

// A form's window, built and shown (not modal) as the selector's OK shows
// it. Its controls are found by id or by the names of the form's table:
// an input's, a result's or a section button's.
class OpenForm {
 public:
  explicit OpenForm(std::string_view className);

  QWidget* window() const { return host.widget(); }
  QWidget* control(int id) const { return host.control(id); }
  QWidget* control(std::string_view name) const { return host.control(id(name)); }
  QLineEdit* field(int id) const { return qobject_cast<QLineEdit*>(control(id)); }
  QLineEdit* field(std::string_view name) const { return field(id(name)); }
  // The control id of a name; a name the form lacks throws, failing the test.
  int id(std::string_view name) const;

  // Replaces the field's text by typing `text`.
  void type(std::string_view name, const QString& text) const;
  // Picks the drop-down item whose keyword is `keyword`, as a user's click does.
  void choose(std::string_view name, const QString& keyword) const;
  // What the control shows.
  QString text(std::string_view name) const;
  // Clicks the section button.
  void click(std::string_view name) const;

  std::unique_ptr<Dialog> dialog;
  QtDialogHost host;
  const FormSpec* description;  // the form's; nullptr for a window that is no calculator form
};

// Saves the shown schedule window's table and chart as pictures, into
// $VERTORA_SCREENSHOT_DIR when set (scripts/screenshots.sh runs the
// screenshot tests on a virtual X display), else into a scratch folder.
void SaveTableAndChart(ScheduleWindow& window, const char* tableFile, const char* chartFile);

// A dark desktop palette: light text on dark grey.
QPalette DarkPalette();

// Shows a window and makes it the active one, as a click on it would.
void ShowActive(QWidget* window);

void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TypeText(QWidget* target, const QString& text);
void ClickAt(QWidget* target, QPoint position);

// The widgets that Tab visits, in order, from `first` (which need not take
// Tab itself).
std::vector<QWidget*> TabStops(QWidget* first);

// The menu item with exactly this text ("&Chart") among the window's
// actions; a missing one fails the test and gives nullptr.
QAction* MenuItem(QWidget* window, const QString& text);

// The template id of a window built by QtDialogHost; 0 for other windows.
int TemplateOf(const QWidget* window);
// The host of a window built by QtDialogHost.
QtDialogHost& HostOf(QWidget* window);
// Clicks the button with this id in the window.
void ClickButton(QWidget* window, int buttonId);

// Acts on each modal window as it opens, in the order the test expects
// them. A modal window that nobody expected (or one left open too long
// with no other window opening meanwhile) is recorded, closed and fails
// the test, so no test ever hangs.
class ModalDriver {
 public:
  using Action = std::function<void(QWidget* window)>;

  ModalDriver();
  // Fails the test for every expected window that never opened.
  ~ModalDriver();
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  // A modal window that `matches`; the action must end it.
  void expect(const QString& description, std::function<bool(QWidget*)> matches, Action action);
  // A window of this template.
  void expectWindow(int templateId, Action action);
  // A message box owned by a window, with this caption and text and no
  // icon, closed by its OK button.
  void expectMessage(const QString& caption, const QString& text);

  // From now on, message boxes that no expectation matches are closed with
  // Enter (as a keyboard user would) instead of failing the test.
  void closeOtherMessagesByKey() { closeOtherMessages_ = true; }

  // Texts of message boxes seen, "caption: text", in order.
  const QStringList& seen() const { return seen_; }

 private:
  struct Expected {
    QString description;
    std::function<bool(QWidget*)> matches;
    Action action;
  };
  void poll();
  void closeUnexpected(QWidget* window, const QString& why);

  std::deque<Expected> expected_;
  QList<QPointer<QWidget>> handled_;
  QStringList seen_;
  bool closeOtherMessages_ = false;
  QTimer timer_;
  int ticks_ = 0;
};

QString Describe(const QWidget* window);

// Expects a save dialog titled `caption` and answers it with `filter`
// selected and `fileName` typed; `offered`, when set, receives the name the
// dialog offered first.
void ExpectSaveDialog(ModalDriver& driver, const QString& caption, const QString& filter,
                      const QString& fileName, QString* offered = nullptr);

// The text pdftotext reads out of a PDF, page by page; ligatures such as
// "ﬁ" are spelled out. Empty when pdftotext fails.
QStringList PdfPageTexts(const QString& pdf);

// A file's contents read as UTF-8; empty when it cannot be read.
QString ReadFile(const QString& path);

}  // namespace vertora::gui_test
