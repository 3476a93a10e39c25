// A feature registered beside the program's own: the hooks a form's window
// calls, in their order around a press, a press a feature refuses (nothing
// runs, nothing is written), and a feature registered for one form only.
#include "platform/window/window_feature.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QSettings>
#include <QTemporaryDir>

#include "finance/loan_compare.h"
#include "forms/schedule.h"
#include "platform/keeping/form_keeper.h"
#include "platform/schedule/schedule_window.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

// Writes down each hook as it comes, with what the window and the data
// folder show at that moment.
class RecordingFeature : public WindowFeature {
 public:
  RecordingFeature(const FormKeeper& keeper, bool allows) : keeper_(keeper), allows_(allows) {}

  void addToFormWindow(QtDialogHost& /*host*/, const FormSpec& form) override {
    calls.push_back("window " + std::string(form.className));
  }
  void addToScheduleWindow(ScheduleWindow& schedule, QtDialogHost& /*host*/,
                           const FormSpec& /*form*/) override {
    calls.push_back("schedule " + schedule.schedule().title);
  }
  bool allowsPress(QtDialogHost& /*host*/, const FormSpec& /*form*/, int /*button*/) override {
    calls.emplace_back(allows_ ? "allows" : "refuses");
    return allows_;
  }
  void beforePress(QtDialogHost& host, const FormSpec& form, int button) override {
    calls.push_back("before " + state(host, form, button));
  }
  void afterPress(QtDialogHost& host, const FormSpec& form, int button) override {
    calls.push_back("after " + state(host, form, button));
  }
  void onClose(QtDialogHost& /*host*/, const FormSpec& /*form*/) override {
    calls.emplace_back("close");
  }

  std::vector<std::string> calls;

 private:
  // The tape's entries so far and the first result of the pressed section.
  std::string state(QtDialogHost& host, const FormSpec& form, int button) const {
    const Section* section = form.section(button);
    const QString result =
        host.control(section->results.front().id) != nullptr
            ? QString::fromStdU16String(host.itemText(section->results.front().id))
            : QString();
    return "tape " + std::to_string(keeper_.tapeRevision()) + " result '" + result.toStdString() +
           "'";
  }

  const FormKeeper& keeper_;
  bool allows_;
};

class WindowFeatureHooks : public testing::Test {
 protected:
  WindowFeatureHooks() {
    QSettings().remove(QStringLiteral("keep"));
    FormKeeper::install(&keeper);
  }
  ~WindowFeatureHooks() override {
    for (const WindowFeature* feature : registered) UnregisterWindowFeature(feature);
    FormKeeper::install(nullptr);
    QSettings().remove(QStringLiteral("keep"));
  }

  RecordingFeature& add(bool allows, const FormSpec* onlyFor = nullptr) {
    auto* feature = static_cast<RecordingFeature*>(
        RegisterWindowFeature(std::make_unique<RecordingFeature>(keeper, allows), onlyFor));
    registered.push_back(feature);
    return *feature;
  }

  QTemporaryDir data;
  FormKeeper keeper{data.path()};
  std::vector<const WindowFeature*> registered;
};

using Calls = std::vector<std::string>;

TEST_F(WindowFeatureHooks, APressIsOnTheTapeBeforeItRunsAndEachHookComesInItsOrder) {
  RecordingFeature& feature = add(true);
  OpenForm roa("ROA_3_2");
  roa.type("net_profit", "30");
  roa.type("total_assets", "600");
  roa.click("ok");
  EXPECT_EQ(roa.text("roa_pct"), "5.00");
  qobject_cast<QDialog*>(roa.window())->done(QDialog::Rejected);
  // The keeping feature, registered before, wrote the entry before any result showed.
  EXPECT_EQ(feature.calls, (Calls{"window ROA_3_2", "allows", "before tape 1 result ''",
                                  "after tape 1 result '5.00'", "close"}));
}

TEST_F(WindowFeatureHooks, APressAFeatureRefusesRunsNothingAndWritesNothing) {
  RecordingFeature& watcher = add(true);
  add(false);
  OpenForm roa("ROA_3_2");
  roa.type("net_profit", "30");
  roa.type("total_assets", "600");
  roa.click("ok");
  EXPECT_EQ(roa.text("roa_pct"), "");
  EXPECT_EQ(keeper.tapeRevision(), 0u);
  EXPECT_EQ(watcher.calls, (Calls{"window ROA_3_2", "allows"}));
}

TEST_F(WindowFeatureHooks, AFeatureForOneFormServesOnlyItsWindowsAndTheirSchedules) {
  RecordingFeature& plannerOnly = add(true, &LoanPlannerForm());
  {
    OpenForm roa("ROA_3_2");
    roa.type("net_profit", "30");
    roa.type("total_assets", "600");
    roa.click("ok");
  }
  EXPECT_TRUE(plannerOnly.calls.empty());

  OpenForm planner("LOAN_PLANNER");
  planner.type("amount", "1000");
  planner.type("rate", "5");
  planner.type("payments", "3");
  {
    ModalDriver driver;
    driver.expect(
        "the schedule window",
        [](QWidget* w) { return qobject_cast<ScheduleWindow*>(w) != nullptr; },
        [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    planner.click("ok");
  }
  ASSERT_EQ(plannerOnly.calls.size(), 5u);
  EXPECT_EQ(plannerOnly.calls[0], "window LOAN_PLANNER");
  EXPECT_EQ(plannerOnly.calls[3], "schedule Loan schedule");
}

}  // namespace
}  // namespace vertora::gui_test
