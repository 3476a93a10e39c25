#include "platform/what_if/what_if_feature.h"

#include "platform/schedule/schedule_window.h"
#include "platform/what_if/what_if_dialogs.h"
#include "platform/window/qt_dialog_host.h"

namespace vertora {
namespace {

// Once the dialog closes, the keyboard comes back to the form's window, as
// a window manager would give it, and also where there is none to do so.
template <typename CommandDialog>
void Open(QtDialogHost& host, const FormSpec& form) {
  QWidget* window = host.widget()->window();
  CommandDialog dialog(host, form, window);
  AddFeaturesToFormDialog(dialog, host, form);
  dialog.exec();
  if (window->isVisible()) window->activateWindow();
}

// The two commands: their text, shortcut and what opens their dialog over
// the window of `host`, which runs `form`.
struct WhatIfCommand {
  const char* text;
  const char* keys;  // QKeySequence::PortableText
  void (*open)(QtDialogHost& host, const FormSpec& form);

  QKeySequence sequence() const {
    return QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText);
  }
};

const WhatIfCommand kCommands[] = {
    {"What-if table...", kWhatIfShortcut, &Open<WhatIfDialog>},
    {"Goal seek...", kGoalSeekShortcut, &Open<GoalSeekDialog>},
};

class WhatIfFeature : public WindowFeature {
 public:
  void addToFormWindow(QtDialogHost& host, const FormSpec& form) override {
    for (const WhatIfCommand& command : kCommands) {
      AddWindowCommand(host.widget()->window(), QString::fromLatin1(command.text),
                       command.sequence(),
                       [&host, &form, open = command.open] { open(host, form); });
    }
  }

  void afterPress(QtDialogHost& host, const FormSpec& /*form*/, int button) override {
    NoteLastPress(host, button);
  }

  // The commands run over the form's window once the schedule has closed.
  void addToScheduleWindow(ScheduleWindow& schedule, QtDialogHost& host,
                           const FormSpec& form) override {
    for (const WhatIfCommand& command : kCommands) {
      schedule.addFormCommand(QString::fromLatin1(command.text), command.sequence(), host.widget(),
                              [&host, &form, open = command.open] { open(host, form); });
    }
  }
};

}  // namespace

std::unique_ptr<WindowFeature> MakeWhatIfFeature() {
  return std::make_unique<WhatIfFeature>();
}

}  // namespace vertora
