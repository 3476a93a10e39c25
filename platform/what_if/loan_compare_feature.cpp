#include "platform/what_if/loan_compare_feature.h"

#include "platform/schedule/schedule_window.h"
#include "platform/what_if/loan_compare_dialog.h"
#include "platform/window/qt_dialog_host.h"

namespace vertora {
namespace {

constexpr char kCompareText[] = "Co&mpare...";

QKeySequence CompareKeys() {
  return QKeySequence(QString::fromLatin1(kCompareShortcut), QKeySequence::PortableText);
}

// The window's one compare dialog, made when first asked for, shown and
// brought to the front.
void OpenLoanCompare(QtDialogHost& host, const FormSpec& form) {
  QWidget* window = host.widget()->window();
  auto* dialog = window->findChild<LoanCompareDialog*>(QString(), Qt::FindDirectChildrenOnly);
  if (dialog == nullptr) {
    dialog = new LoanCompareDialog(host, window);
    AddFeaturesToFormDialog(*dialog, host, form);
  }
  if (dialog->isVisible()) {
    dialog->raise();  // from behind the planner
  } else {
    dialog->show();
  }
  dialog->activateWindow();
}

class LoanCompareFeature : public WindowFeature {
 public:
  void addToFormWindow(QtDialogHost& host, const FormSpec& form) override {
    AddWindowCommand(host.widget()->window(), QString::fromLatin1(kCompareText), CompareKeys(),
                     [&host, &form] { OpenLoanCompare(host, form); });
  }

  // The schedule closes, then the dialog opens beside the planner.
  void addToScheduleWindow(ScheduleWindow& schedule, QtDialogHost& host,
                           const FormSpec& form) override {
    schedule.addFormCommand(QString::fromLatin1(kCompareText), CompareKeys(), host.widget(),
                            [&host, &form] { OpenLoanCompare(host, form); });
  }
};

}  // namespace

std::unique_ptr<WindowFeature> MakeLoanCompareFeature() {
  return std::make_unique<LoanCompareFeature>();
}

}  // namespace vertora
