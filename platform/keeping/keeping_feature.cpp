/*
 * Adapts the WindowFeature hooks to the keeping calls: setting up a window installs keeping, each
 * press records the tape before it and keeps the inputs after, and closing keeps the inputs.
 */
#include "platform/keeping/keeping_feature.h"

#include "platform/keeping/keep_actions.h"

namespace vertora {
namespace {

class KeepingFeature : public WindowFeature {
 public:
  void addToFormWindow(QtDialogHost& host, const FormSpec& form) override {
    InstallFormKeeping(host, form);
  }
  void beforePress(QtDialogHost& host, const FormSpec& form, int button) override {
    KeepPressBefore(host, form, button);
  }
  // Only the inputs are kept after a press, so the button goes unused.
  void afterPress(QtDialogHost& host, const FormSpec& form, int /*button*/) override {
    KeepPressAfter(host, form);
  }
  void onClose(QtDialogHost& host, const FormSpec& form) override { KeepInputsOnClose(host, form); }
};

}  // namespace

std::unique_ptr<WindowFeature> MakeKeepingFeature() {
  return std::make_unique<KeepingFeature>();
}

}  // namespace vertora
