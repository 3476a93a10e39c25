/*
 * Builds a Qt widget tree from a dialog's template and sends its button, menu and shortcut
 * commands back to the dialog. A host makes either a plain page widget sized from the template's
 * dialog units, or a modal window with a menu bar above a client area. In both cases the controls
 * are created in template order, recorded by id for later lookup and linked in tab order. Each
 * command goes first to the dialog's onCommand; unhandled OK and Cancel close the window, and any
 * other command goes to one process-wide handler set by setApplicationCommands.
 */
#include "platform/qt_dialog_host.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <vector>

#include "app/selection_pages.h"
#include "forms/schedule.h"
#include "platform/controls.h"
#include "platform/dialog_units.h"
#include "platform/qt_text.h"
#include "platform/schedule_window.h"
#include "platform/tab_control.h"

namespace vertora {
namespace {

// A function-local static, so the handler exists on first use; one handler is shared by every
// host.
QtDialogHost::ApplicationCommands& ApplicationCommandsSlot() {
  static QtDialogHost::ApplicationCommands commands;
  return commands;
}

// The client area under the menu bar. In a resizable window the text areas
// keep their distance to the right and bottom edges as the window grows.
class ClientArea : public QWidget {
 public:
  // The given size is the template size in pixels and stays the reference from which growth is
  // measured.
  ClientArea(QWidget* parent, QSize size) : QWidget(parent), designSize_(size) { resize(size); }

  // Records the widget's geometry when it is added, so the widget must already be placed.
  void addGrowing(QWidget* widget) { growing_.push_back({widget, widget->geometry()}); }
  QSize sizeHint() const override { return designSize_; }

 protected:
  // Each growing widget gets its designed rectangle extended by exactly how far the area exceeds
  // its design size; e.g. a 300x200 area grown to 340x260 adds 40 to the right and 60 to the
  // bottom of every recorded text area.
  void resizeEvent(QResizeEvent* /*event*/) override {
    const QSize grown = size() - designSize_;
    for (const auto& [widget, designed] : growing_) {
      widget->setGeometry(designed.adjusted(0, 0, grown.width(), grown.height()));
    }
  }

 private:
  struct Growing {
    QWidget* widget;
    QRect designed;
  };
  QSize designSize_;
  std::vector<Growing> growing_;
};

// CustomizeWindowHint limits the title bar to the hints listed; only resizable templates add
// minimize and maximize buttons.
Qt::WindowFlags WindowFlags(const DialogTemplate& dialog) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (dialog.resizable) flags |= Qt::WindowMinMaxButtonsHint;
  return flags;
}

// The text after the tab of a menu item, "&Print...\tCtrl+P": its shortcut.
QString ShortcutText(const std::string& itemText) {
  // "&Print...\tCtrl+P" gives "Ctrl+P"; text without a tab gives an empty string, which buildMenu
  // takes as no shortcut.
  const auto tab = itemText.find('\t');
  return tab == std::string::npos ? QString() : QString::fromStdString(itemText.substr(tab + 1));
}

}  // namespace

DialogWindow::DialogWindow(QtDialogHost& host, QWidget* owner) : QDialog(owner), host_(host) {}

// Escape and the title bar's close button go through the same path as a Cancel button, so a dialog
// that binds kCancelButton sees them first.
void DialogWindow::reject() {
  host_.runCommand(kCancelButton);
}

// Page hosts sit inside an owner widget and are never run modally; window hosts get a layout
// holding a menu bar and a client area.
QtDialogHost::QtDialogHost(Dialog& dialog, QWidget* owner, Kind kind) : dialog_(dialog) {
  const DialogTemplate& tmpl = dialog.dialogTemplate();
  const QFont font = DialogFont(tmpl);
  // The template's size in dialog units becomes pixels through the metrics of the dialog's font,
  // so the same template scales with that font.
  const QSize size = DialogUnits(font).toPixels(tmpl.width, tmpl.height);

  if (kind == Kind::Page) {
    root_ = new QWidget(owner);
    root_->setFont(font);
    root_->resize(size);
    buildControls(root_);
  } else {
    auto* window = new DialogWindow(*this, owner);
    // root_ must be set before buildMenu, because the menu's shortcuts are parented to it.
    root_ = window;
    window->setWindowFlags(WindowFlags(tmpl));
    window->setWindowTitle(QString::fromStdString(tmpl.caption));
    window->setProperty("templateId", tmpl.id);
    window->setFont(font);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The fixed-size constraint pins the window to the client area's size hint plus the menu bar,
    // so the user cannot resize it.
    if (!tmpl.resizable) layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* client = new ClientArea(window, size);
    layout->addWidget(client);
    buildMenu(window);
    buildControls(client);
  }
  // The object name carries the template id, so the window or page can be found by it.
  root_->setObjectName(QStringLiteral("dialog-%1").arg(tmpl.id));
}

QtDialogHost::~QtDialogHost() {
  // Deleting the root also deletes the controls, menu and shortcuts parented to it.
  delete root_.data();
}

void QtDialogHost::setApplicationCommands(ApplicationCommands commands) {
  ApplicationCommandsSlot() = std::move(commands);
}

void QtDialogHost::buildControls(QWidget* client) {
  const DialogTemplate& tmpl = dialog_.dialogTemplate();
  const DialogUnits units(client->font());
  // One QButtonGroup per window makes every radio button in it mutually exclusive, whatever frame
  // it sits in.
  auto* radios = new QButtonGroup(client);  // one group per window, none checked at start
  std::vector<QWidget*> tabOrder;
  std::vector<QWidget*> groupBoxes;

  // widgets_ gets one entry per template control, in template order, with null for a tab control
  // left empty, so its indexes match tmpl.controls.
  for (const ControlTemplate& control : tmpl.controls) {
    const QRect geometry = units.toPixels(control.rect);
    QWidget* widget = nullptr;
    QWidget* focusTarget = nullptr;
    if (control.kind == ControlKind::TabControl) {
      auto* tabbed = dynamic_cast<TabbedDialog*>(&dialog_);
      if (tabbed == nullptr) {  // no pages to show: leave the place empty
        widgets_.push_back(nullptr);
        continue;
      }
      auto* tabs = new TabControl(tabbed->tabControl(), client);
      tabs->setGeometry(geometry);
      tabs->setObjectName(QString::number(control.id));
      // Without tabStop the tab bar can still take focus by a click, but Tab skips it.
      tabs->tabBar()->setFocusPolicy(control.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
      widget = tabs;
      focusTarget = tabs->tabBar();
    } else {
      widget = CreateControl(control, geometry, client);
      focusTarget = widget;
    }
    widgets_.push_back(widget);
    // Controls with kNoControlId cannot be looked up; for a duplicate id emplace keeps the first
    // widget.
    if (control.id != kNoControlId) controls_.emplace(control.id, widget);
    if (control.tabStop) tabOrder.push_back(focusTarget);

    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
      radios->addButton(radio);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      // A push button's control id is its command id, so OK and Cancel buttons reach runCommand as
      // kOkButton and kCancelButton.
      const int command = control.id;
      QObject::connect(button, &QPushButton::clicked, button,
                       [this, command] { runCommand(command); });
    } else if (qobject_cast<QGroupBox*>(widget)) {
      groupBoxes.push_back(widget);
    } else if (control.kind == ControlKind::TextArea && tmpl.resizable) {
      if (auto* area = dynamic_cast<ClientArea*>(client)) area->addGrowing(widget);
    }
  }
  // Frames are drawn behind what they frame.
  for (QWidget* group : groupBoxes) group->lower();
  // Chains focus from each tab-stop control to the next in template order; focus then starts on
  // the first one.
  for (size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
  if (!tabOrder.empty()) tabOrder.front()->setFocus();
}

void QtDialogHost::buildMenu(QDialog* window) {
  const DialogTemplate& tmpl = dialog_.dialogTemplate();
  // A template without a menu gets no bar, so the client area starts at the window's top.
  if (tmpl.menu.empty()) return;
  auto* bar = new QMenuBar(window);
  bar->setFont(QFont());  // menus keep the desktop's font, not the dialog's
  for (const MenuPopup& popup : tmpl.menu) {
    QMenu* menu = bar->addMenu(QString::fromStdString(popup.title));
    for (const MenuItem& item : popup.items) {
      // Qt shows the text after the tab as the item's shortcut.
      QAction* action = menu->addAction(QString::fromStdString(item.text));
      const int command = item.command;
      QObject::connect(action, &QAction::triggered, window,
                       [this, command] { runCommand(command); });
      const QString keys = ShortcutText(item.text);
      if (!keys.isEmpty()) addShortcut(keys, command);
    }
  }
  // The layout's menu bar sits above its items, outside the client area, so the client keeps its
  // template size.
  window->layout()->setMenuBar(bar);
}

void QtDialogHost::addShortcut(const QString& keys, int command) {
  // PortableText reads names such as "Ctrl+P" the same way on every platform.
  const QKeySequence sequence(keys, QKeySequence::PortableText);
  auto* shortcut = new QShortcut(sequence, root_);
  // Only a shortcut equal to the platform's standard Copy keys gets the selection behavior below.
  const bool isCopy = sequence == QKeySequence(QKeySequence::Copy);
  QObject::connect(shortcut, &QShortcut::activated, root_, [this, command, isCopy] {
    // Copy takes the selection when there is one, as text fields do.
    if (QPlainTextEdit* area = isCopy ? textAreaWithSelection() : nullptr) {
      area->copy();
      return;
    }
    runCommand(command);
  });
}

QPlainTextEdit* QtDialogHost::textAreaWithSelection() const {
  // Returns the first text area, in controls_ order, that has selected text.
  for (const auto& [id, widget] : controls_) {
    auto* area = qobject_cast<QPlainTextEdit*>(widget);
    if (area != nullptr && area->textCursor().hasSelection()) return area;
  }
  return nullptr;
}

int QtDialogHost::exec() {
  auto* window = qobject_cast<QDialog*>(root_.data());
  // A page host has no window to run, so it returns Rejected at once.
  return window != nullptr ? window->exec() : QDialog::Rejected;
}

void QtDialogHost::runCommand(int commandId) {
  // A true result means the dialog handled the command and nothing else runs.
  if (dialog_.onCommand(commandId, *this)) return;
  // The platform's own OK and Cancel end a window that does not bind them.
  if (commandId == kOkButton || commandId == kCancelButton) {
    if (auto* window = qobject_cast<QDialog*>(root_.data())) {
      window->done(commandId == kOkButton ? QDialog::Accepted : QDialog::Rejected);
    }
    return;
  }
  // A command no one else takes goes to the shared handler if one is set; otherwise it is dropped.
  if (const auto& commands = ApplicationCommandsSlot()) commands(commandId, *this);
}

QWidget* QtDialogHost::control(int controlId) const {
  const auto found = controls_.find(controlId);
  return found == controls_.end() ? nullptr : found->second;
}

std::u16string QtDialogHost::itemText(int controlId) const {
  const QWidget* widget = control(controlId);
  // An unknown id gives an empty string, and setItemText ignores one.
  return widget != nullptr ? ControlText(widget).toStdU16String() : std::u16string();
}

void QtDialogHost::setItemText(int controlId, std::u16string_view text) {
  if (QWidget* widget = control(controlId)) SetControlText(widget, ToQt(text));
}

void QtDialogHost::messageBox(std::u16string_view text, std::u16string_view caption) {
  // The box is modal over the top-level window holding the root, so a page host's box still sits
  // over its window.
  QMessageBox box(QMessageBox::NoIcon, ToQt(caption), ToQt(text), QMessageBox::Ok, root_->window());
  box.exec();
}

bool QtDialogHost::isButtonChecked(int buttonId) const {
  const auto* button = qobject_cast<const QAbstractButton*>(control(buttonId));
  return button != nullptr && button->isChecked();
}

void QtDialogHost::runModal(Dialog& child) {
  // onInitDialog runs before exec so the child can fill its controls; the child host's destructor
  // removes its window once exec returns.
  QtDialogHost childHost(child, root_->window());
  child.onInitDialog(childHost);
  childHost.exec();
}

void QtDialogHost::endDialog() {
  // The window always ends as Rejected; a page host ignores the call.
  if (auto* window = qobject_cast<QDialog*>(root_.data())) window->done(QDialog::Rejected);
}

}  // namespace vertora

namespace vertora {

void QtDialogHost::showSchedule(const Schedule& schedule) {
  // The schedule window is owned by this host's top-level window.
  ShowScheduleWindow(schedule, root_->window());
}

}  // namespace vertora
