// DialogHost on Qt Widgets: a real window built from a dialog template.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

#include "forms/dialog.h"
#include "platform/window/access_keys.h"

class QButtonGroup;
class QPlainTextEdit;
class QPushButton;

namespace vertora {

class QtDialogHost;
struct FormSpec;
struct Section;

// The modal window of a host. Escape and the close box come here as a
// press of Cancel. A resizable window keeps its size and place for the next
// time it opens.
class DialogWindow : public QDialog {
  Q_OBJECT

 public:
  DialogWindow(QtDialogHost& host, QWidget* owner);
  QtDialogHost& host() const { return host_; }

  void reject() override;
  void done(int result) override;

 private:
  QtDialogHost& host_;
};

class QtDialogHost : public DialogHost {
 public:
  // Handles commands that no window handles (About, Exit): true if handled.
  using ApplicationCommands = std::function<bool(int command, DialogHost& from)>;
  enum class Kind { Window, Page };

  // Builds the window of `dialog` from its template, over `owner`. A page
  // is a borderless child of `owner` instead; its Enter and Escape go to
  // the window around it.
  QtDialogHost(Dialog& dialog, QWidget* owner, Kind kind = Kind::Window);
  ~QtDialogHost() override;
  QtDialogHost(const QtDialogHost&) = delete;
  QtDialogHost& operator=(const QtDialogHost&) = delete;

  static void setApplicationCommands(ApplicationCommands commands);

  // Shows the window and runs it until it ends.
  int exec();
  // Runs a command as a press of its button or menu item would.
  void runCommand(int commandId);

  QWidget* widget() const { return root_; }
  QWidget* control(int controlId) const;
  // The widget of each template control, in template order; nullptr for a
  // control that has no widget here.
  const std::vector<QWidget*>& widgets() const { return widgets_; }
  // The widgets Tab may visit, in reading order (a radio group's items all
  // stand in it; only one of them at a time takes Tab).
  const std::vector<QWidget*>& tabChain() const { return tabChain_; }
  Dialog& dialog() const { return dialog_; }
  // The form the window runs; nullptr for a window of no calculator form.
  const FormSpec* form() const;

  std::u16string itemText(int controlId) const override;
  void setItemText(int controlId, std::u16string_view text) override;
  void messageBox(std::u16string_view text, std::u16string_view caption) override;
  bool isButtonChecked(int buttonId) const override;
  void runModal(Dialog& child) override;
  void endDialog() override;
  void showSchedule(const Schedule& schedule, ScheduleView view) override;

 private:
  void buildControls(QWidget* client);
  QWidget* createWidget(size_t index, QWidget* client);
  void wireWidget(const ControlTemplate& control, QWidget* widget, QWidget* client);
  void nameFields();
  void nameSectionButtons();
  void orderTabs();
  void wireRadioGroup(QWidget* client);
  void giveAccessKeys(AccessKeys keys);
  void focusFirstInput();
  void moveDefaultButtonWithFocus();
  void keepTypedFigures(QWidget* client);
  void focusWhatCameOut(const Section* ran);
  void buildMenu(QDialog* window);
  void runMenuCommand(int command, bool isCopy);
  QPlainTextEdit* textAreaWithSelection() const;

  Dialog& dialog_;
  QPointer<QWidget> root_;
  std::map<int, QWidget*> controls_;
  std::vector<QWidget*> widgets_;
  std::vector<QWidget*> tabChain_;
  QButtonGroup* radios_ = nullptr;
  // While a command runs: the first result it wrote and whether it said
  // something in a message box, to move the focus to what it produced.
  QPointer<QWidget> firstWrittenResult_;
  bool messageShown_ = false;
  const Section* running_ = nullptr;  // the form's section the command runs, if any
};

}  // namespace vertora
