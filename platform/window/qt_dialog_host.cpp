#include "platform/window/qt_dialog_host.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "forms/calculator_form.h"
#include "forms/schedule.h"
#include "platform/schedule/schedule_window.h"
#include "platform/window/client_area.h"
#include "platform/window/controls.h"
#include "platform/window/dialog_units.h"
#include "platform/window/focus_keys.h"
#include "platform/window/qt_text.h"
#include "platform/window/screen_room.h"
#include "platform/window/window_feature.h"

namespace vertora {
namespace {

QtDialogHost::ApplicationCommands& ApplicationCommandsSlot() {
  static QtDialogHost::ApplicationCommands commands;
  return commands;
}

// A window with an owner is a dialog over it; the window without one is the
// program's main window, which the desktop may also minimise.
Qt::WindowFlags WindowFlags(const DialogTemplate& dialog, const QWidget* owner) {
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  flags |= owner != nullptr ? Qt::WindowFlags(Qt::Dialog)
                            : Qt::WindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint);
  if (dialog.resizable) flags |= Qt::WindowMinMaxButtonsHint;
  return flags;
}

// "&Print...\tCtrl+P": the item's text, then the shortcut after the tab.
std::pair<QString, QString> MenuItemParts(const std::string& itemText) {
  const QString text = QString::fromStdString(itemText);
  const qsizetype tab = text.indexOf(u'\t');
  return tab < 0 ? std::pair{text, QString()} : std::pair{text.left(tab), text.mid(tab + 1)};
}

QString GeometryKey(const DialogTemplate& dialog) {
  return QStringLiteral("windows/%1/geometry").arg(dialog.id);
}

// A window over this one has closed: the keyboard comes back here, as a
// window manager would give it, and also where there is none to do so.
void KeyboardBackTo(QWidget* widget) {
  if (widget != nullptr && widget->isVisible()) widget->window()->activateWindow();
}

}  // namespace

DialogWindow::DialogWindow(QtDialogHost& host, QWidget* owner) : QDialog(owner), host_(host) {}

void DialogWindow::reject() {
  host_.runCommand(kCancelButton);
}

void DialogWindow::done(int result) {
  if (const FormSpec* form = host_.form()) {
    for (WindowFeature* feature : WindowFeaturesFor(*form)) feature->onClose(host_, *form);
  }
  const DialogTemplate& dialog = host_.dialog().dialogTemplate();
  if (dialog.resizable) QSettings().setValue(GeometryKey(dialog), saveGeometry());
  QDialog::done(result);
}

QtDialogHost::QtDialogHost(Dialog& dialog, QWidget* owner, Kind kind) : dialog_(dialog) {
  const DialogTemplate& tmpl = dialog.dialogTemplate();
  const QFont font = DialogFont(tmpl);
  const QSize size = DialogUnits(font).toPixels(tmpl.width, tmpl.height);

  if (kind == Kind::Page) {
    root_ = new QWidget(owner);
    root_->setFont(font);
    root_->resize(size);
    buildControls(root_);
  } else {
    auto* window = new DialogWindow(*this, owner);
    root_ = window;
    window->setWindowFlags(WindowFlags(tmpl, owner));
    window->setWindowTitle(QString::fromStdString(tmpl.caption));
    window->setProperty("templateId", tmpl.id);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The template's font for the controls only: menus and message boxes
    // keep the desktop's.
    auto* client = new ClientArea(window, size);
    client->setFont(font);
    buildMenu(window);
    buildControls(client);
    PlaceClient(window, client, tmpl);
    giveAccessKeys(AccessKeys(qobject_cast<QMenuBar*>(window->layout()->menuBar())));
    focusFirstInput();
    if (const FormSpec* calculator = form()) {
      for (WindowFeature* feature : WindowFeaturesFor(*calculator))
        feature->addToFormWindow(*this, *calculator);
    }
    if (tmpl.resizable) {
      // As the user left it, but never larger than the screen has room for.
      window->restoreGeometry(QSettings().value(GeometryKey(tmpl)).toByteArray());
      window->resize(window->size().boundedTo(AvailableRoom(window)));
    }
  }
  root_->setObjectName(QStringLiteral("dialog-%1").arg(tmpl.id));
}

QtDialogHost::~QtDialogHost() {
  delete root_.data();
}

void QtDialogHost::setApplicationCommands(ApplicationCommands commands) {
  ApplicationCommandsSlot() = std::move(commands);
}

const FormSpec* QtDialogHost::form() const {
  const auto* calculator = dynamic_cast<const CalculatorForm*>(&dialog_);
  return calculator != nullptr ? &calculator->form() : nullptr;
}

void QtDialogHost::buildMenu(QDialog* window) {
  const DialogTemplate& tmpl = dialog_.dialogTemplate();
  if (tmpl.menu.empty()) return;
  auto* bar = new QMenuBar(window);
  for (const MenuPopup& popup : tmpl.menu) {
    QMenu* menu = bar->addMenu(QString::fromStdString(popup.title));
    for (const MenuItem& item : popup.items) {
      const auto [text, keys] = MenuItemParts(item.text);
      QAction* action = menu->addAction(text);
      const QKeySequence sequence(keys, QKeySequence::PortableText);
      action->setShortcut(sequence);
      const bool isCopy = !keys.isEmpty() && sequence == QKeySequence(QKeySequence::Copy);
      const int command = item.command;
      QObject::connect(action, &QAction::triggered, window,
                       [this, command, isCopy] { runMenuCommand(command, isCopy); });
    }
  }
  window->layout()->setMenuBar(bar);
}

void QtDialogHost::runMenuCommand(int command, bool isCopy) {
  // Copy takes the selection when there is one, as text fields do.
  if (QPlainTextEdit* area = isCopy ? textAreaWithSelection() : nullptr) {
    area->copy();
    return;
  }
  runCommand(command);
}

QPlainTextEdit* QtDialogHost::textAreaWithSelection() const {
  for (const auto& [id, widget] : controls_) {
    auto* area = qobject_cast<QPlainTextEdit*>(widget);
    if (area != nullptr && area->textCursor().hasSelection()) return area;
  }
  return nullptr;
}

int QtDialogHost::exec() {
  auto* window = qobject_cast<QDialog*>(root_.data());
  return window != nullptr ? window->exec() : QDialog::Rejected;
}

void QtDialogHost::runCommand(int commandId) {
  firstWrittenResult_ = nullptr;
  messageShown_ = false;
  const FormSpec* description = form();
  running_ = description != nullptr ? description->section(commandId) : nullptr;
  // A user's press of a section: every feature may refuse it; then each
  // acts before it (the tape entry, before anything shows) and after it.
  const bool press = running_ != nullptr && qobject_cast<DialogWindow*>(root_.data()) != nullptr;
  const std::vector<WindowFeature*> features =
      press ? WindowFeaturesFor(*description) : std::vector<WindowFeature*>();
  if (!std::ranges::all_of(features, [&](WindowFeature* feature) {
        return feature->allowsPress(*this, *description, commandId);
      })) {
    running_ = nullptr;
    return;
  }
  for (WindowFeature* feature : features) feature->beforePress(*this, *description, commandId);
  const bool handled = dialog_.onCommand(commandId, *this);
  for (WindowFeature* feature : features) feature->afterPress(*this, *description, commandId);
  const Section* ran = std::exchange(running_, nullptr);
  if (handled) {
    if (root_ != nullptr && root_->isVisible()) focusWhatCameOut(ran);
    return;
  }
  // The platform's own OK and Cancel end a window that does not bind them.
  if (commandId == kOkButton || commandId == kCancelButton) {
    if (auto* window = qobject_cast<QDialog*>(root_.data())) {
      window->done(commandId == kOkButton ? QDialog::Accepted : QDialog::Rejected);
    }
    return;
  }
  if (const auto& commands = ApplicationCommandsSlot()) commands(commandId, *this);
}

// After a press the focus goes where the user looks next: to the field a
// message rejected, its text selected to be typed over; else to what the
// press wrote (the field it solved), so a screen reader reads it. A message
// that left no figure spoke for itself.
void QtDialogHost::focusWhatCameOut(const Section* ran) {
  if (ran != nullptr && messageShown_) {
    for (const Input& input : ran->inputs) {
      QWidget* field = control(input.id);
      if (field == nullptr || !Rejects(input, itemText(input.id))) continue;
      field->setFocus(Qt::OtherFocusReason);
      ScrollIntoView(field);  // also while a closing message box still has the keyboard
      if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
      if (auto* area = qobject_cast<QPlainTextEdit*>(field)) area->selectAll();
      return;
    }
  }
  if (firstWrittenResult_ == nullptr) return;
  if (!messageShown_ || ControlText(firstWrittenResult_).toStdU16String() != kNaNText) {
    firstWrittenResult_->setFocus(Qt::TabFocusReason);  // as Tab: its figure selected, to copy
    ScrollIntoView(firstWrittenResult_);
  }
}

QWidget* QtDialogHost::control(int controlId) const {
  const auto found = controls_.find(controlId);
  return found == controls_.end() ? nullptr : found->second;
}

std::u16string QtDialogHost::itemText(int controlId) const {
  const QWidget* widget = control(controlId);
  return widget != nullptr ? ControlText(widget).toStdU16String() : std::u16string();
}

void QtDialogHost::setItemText(int controlId, std::u16string_view text) {
  QWidget* widget = control(controlId);
  if (widget == nullptr) return;
  SetControlText(widget, ToQt(text));
  if (firstWrittenResult_ != nullptr) return;
  // A section's results, the field a solve key solves among them; in a
  // window of no form, its result fields.
  const ControlTemplate* written = dialog_.dialogTemplate().control(controlId);
  const bool isResult = running_ != nullptr
                            ? std::ranges::any_of(running_->results,
                                                  [controlId](const Result& result) {
                                                    return result.id == controlId;
                                                  })
                            : written != nullptr && written->kind == ControlKind::Result;
  if (isResult) firstWrittenResult_ = widget;
}

void QtDialogHost::messageBox(std::u16string_view text, std::u16string_view caption) {
  messageShown_ = true;
  QMessageBox box(QMessageBox::NoIcon, ToQt(caption), ToQt(text), QMessageBox::Ok, root_->window());
  box.exec();
  KeyboardBackTo(root_);
}

bool QtDialogHost::isButtonChecked(int buttonId) const {
  const auto* button = qobject_cast<const QAbstractButton*>(control(buttonId));
  return button != nullptr && button->isChecked();
}

void QtDialogHost::runModal(Dialog& child) {
  QtDialogHost childHost(child, root_->window());
  child.onInitDialog(childHost);
  childHost.exec();
  KeyboardBackTo(root_);
}

void QtDialogHost::endDialog() {
  if (auto* window = qobject_cast<QDialog*>(root_.data())) window->done(QDialog::Rejected);
}

void QtDialogHost::showSchedule(const Schedule& schedule, ScheduleView view) {
  ScheduleWindow window(schedule, root_->window());
  // A form's schedule offers what the form's features add to it.
  if (const FormSpec* calculator = form()) {
    for (WindowFeature* feature : WindowFeaturesFor(*calculator))
      feature->addToScheduleWindow(window, *this, *calculator);
  }
  window.showView(view);
  window.exec();
}

}  // namespace vertora
