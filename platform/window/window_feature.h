// What a form's window offers beyond its template: each feature (what-if,
// Compare, keeping, ...) is one WindowFeature, registered once when the
// program starts. QtDialogHost asks every registered feature that serves
// its form, in the order they were registered, and knows none of them.
#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QDialog;
class QWidget;

namespace vertora {

class QtDialogHost;
class ScheduleWindow;
struct FormSpec;

// A feature is made once and serves every window of its forms: what it
// keeps for one window lives in that window (a child object, a property).
// Every hook has a default that does nothing, so a feature overrides only
// what it needs.
class WindowFeature {
 public:
  virtual ~WindowFeature() = default;

  // The form's window has been built (its controls, menu and access keys,
  // the focus in its first input): add its commands (AddWindowCommand) and
  // whatever else it shows.
  virtual void addToFormWindow(QtDialogHost& /*host*/, const FormSpec& /*form*/) {}
  // A schedule the form's window opens, before it shows: add commands to
  // it (ScheduleWindow::addFormCommand) or content.
  virtual void addToScheduleWindow(ScheduleWindow& /*schedule*/, QtDialogHost& /*host*/,
                                   const FormSpec& /*form*/) {}
  // A dialog a feature opens over the form's window (what-if, goal seek,
  // Compare), once, before it first shows (AddFeaturesToFormDialog): add
  // what serves it too, such as F1.
  virtual void addToFormDialog(QDialog& /*dialog*/, QtDialogHost& /*host*/,
                               const FormSpec& /*form*/) {}

  // A user's press of a section's button. Every feature is asked first;
  // one that says no stops the press before any feature acts on it.
  virtual bool allowsPress(QtDialogHost& /*host*/, const FormSpec& /*form*/, int /*button*/) {
    return true;
  }
  // The press is going to run; nothing of it shows yet.
  virtual void beforePress(QtDialogHost& /*host*/, const FormSpec& /*form*/, int /*button*/) {}
  // The press has run: its results and messages are shown.
  virtual void afterPress(QtDialogHost& /*host*/, const FormSpec& /*form*/, int /*button*/) {}

  // The form's window is closing.
  virtual void onClose(QtDialogHost& /*host*/, const FormSpec& /*form*/) {}
};

// Adds a feature after those registered before it; with `onlyFor`, it
// serves that form's windows alone. The features stay for the whole run
// (the program's are registered in CVertoraApp::RegisterWindowFeatures);
// windows built from now on ask it.
WindowFeature* RegisterWindowFeature(std::unique_ptr<WindowFeature> feature,
                                     const FormSpec* onlyFor = nullptr);
// Takes a feature out again (a test's own), once no window it served is open.
void UnregisterWindowFeature(const WindowFeature* feature);
// The features that serve `form`, in the order they were registered.
std::vector<WindowFeature*> WindowFeaturesFor(const FormSpec& form);
// Asks every feature that serves `form` to add to `dialog`, which a feature
// has just made over the window of `host`.
void AddFeaturesToFormDialog(QDialog& dialog, QtDialogHost& host, const FormSpec& form);

// A command of a form's window: a shortcut while the window is active, and
// an entry of its context menu.
QAction* AddWindowCommand(QWidget* window, const QString& text, const QKeySequence& keys,
                          std::function<void()> run);

}  // namespace vertora
