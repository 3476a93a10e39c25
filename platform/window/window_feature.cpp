/*
 * Keeps a process-wide list of window features, each serving either every form or one form, and
 * adds them to form dialogs. Registering hands the feature to the list and returns a raw pointer,
 * which later serves to unregister it. AddFeaturesToFormDialog asks the list for the features
 * serving a form, in registration order. AddWindowCommand gives a window a shortcut action that
 * also shows in its context menu.
 */
#include "platform/window/window_feature.h"

#include <QAction>
#include <QWidget>
#include <utility>

namespace vertora {
namespace {

struct RegisteredFeature {
  std::unique_ptr<WindowFeature> feature;
  const FormSpec* onlyFor;  // nullptr: every form
};

std::vector<RegisteredFeature>& Registered() {
  // A function-local static, so the list is built on first use.
  static std::vector<RegisteredFeature> features;
  return features;
}

}  // namespace

WindowFeature* RegisterWindowFeature(std::unique_ptr<WindowFeature> feature,
                                     const FormSpec* onlyFor) {
  return Registered().emplace_back(RegisteredFeature{std::move(feature), onlyFor}).feature.get();
}

void UnregisterWindowFeature(const WindowFeature* feature) {
  std::erase_if(Registered(), [feature](const RegisteredFeature& registered) {
    return registered.feature.get() == feature;
  });
}

std::vector<WindowFeature*> WindowFeaturesFor(const FormSpec& form) {
  std::vector<WindowFeature*> serving;
  for (const RegisteredFeature& registered : Registered()) {
    // A form matches by its address, not by its contents.
    if (registered.onlyFor == nullptr || registered.onlyFor == &form)
      serving.push_back(registered.feature.get());
  }
  return serving;
}

void AddFeaturesToFormDialog(QDialog& dialog, QtDialogHost& host, const FormSpec& form) {
  for (WindowFeature* feature : WindowFeaturesFor(form))
    feature->addToFormDialog(dialog, host, form);
}

QAction* AddWindowCommand(QWidget* window, const QString& text, const QKeySequence& keys,
                          std::function<void()> run) {
  auto* action = new QAction(text, window);
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(action, &QAction::triggered, window, std::move(run));
  window->addAction(action);
  window->setContextMenuPolicy(Qt::ActionsContextMenu);
  return action;
}

}  // namespace vertora
