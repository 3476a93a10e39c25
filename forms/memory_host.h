// The host of a whole window in memory: control texts, radio states, every
// message box, child windows and schedules. The tests step through forms on
// it, and RunHeadless runs one request of a form on it (`--batch`, one run of
// vertora-calc, the tape, scenarios). To run one section many times over
// (`--csv`, what-if, goal seek) use SlotHost, which keeps next to nothing.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/dialog.h"
#include "forms/schedule.h"

namespace vertora {

struct ShownMessage {
  std::u16string text;
  std::u16string caption;
  bool operator==(const ShownMessage&) const = default;
};

class MemoryHost : public DialogHost {
 public:
  // What the host remembers of a run: everything, for tests that follow it
  // step by step, or only what a run's outcome shows (the last schedule, the
  // last window of each template), so that memory stays flat however many
  // presses a run makes.
  enum class Memory { Everything, Latest };

  explicit MemoryHost(Memory memory = Memory::Everything) : memory_(memory) {}

  // What a child window held when its modal run ended.
  struct ChildRun {
    int templateId = 0;
    std::vector<std::pair<int, std::u16string>> texts;
  };
  // Scripts a child window while it runs (the default ends it at once).
  using ChildScript = std::function<void(Dialog& child, MemoryHost& childHost)>;

  std::u16string itemText(int controlId) const override;
  std::u16string_view readItemText(int controlId, std::u16string& scratch) const override;
  void setItemText(int controlId, std::u16string_view text) override;
  void messageBox(std::u16string_view text, std::u16string_view caption) override;
  bool isButtonChecked(int buttonId) const override;
  void runModal(Dialog& child) override;
  void endDialog() override { ended_ = true; }
  void showSchedule(const Schedule& schedule, ScheduleView view) override {
    record(Schedule(schedule), view);
  }

  // Clicks a button or menu command of `dialog`, whose window this host is.
  // Cancel (2) ends the window, as a real host does.
  void press(Dialog& dialog, int commandId);
  void setChecked(int buttonId, bool checked);
  void setChildScript(ChildScript script) { childScript_ = std::move(script); }

  bool ended() const { return ended_; }
  const std::vector<ShownMessage>& messages() const { return messages_; }
  const std::vector<ChildRun>& children() const { return children_; }
  const std::vector<std::pair<int, std::u16string>>& texts() const { return texts_; }
  // Every schedule shown, in order, and the view each opened on (with
  // Memory::Latest, the last one).
  const std::vector<Schedule>& schedules() const { return schedules_; }
  const std::vector<ScheduleView>& scheduleViews() const { return scheduleViews_; }

 private:
  void record(Schedule schedule, ScheduleView view);
  void record(ChildRun child);

  Memory memory_;
  std::vector<std::pair<int, std::u16string>> texts_;  // few controls: a flat list is fastest
  std::vector<int> checked_;
  std::vector<ShownMessage> messages_;
  std::vector<ChildRun> children_;
  std::vector<Schedule> schedules_;
  std::vector<ScheduleView> scheduleViews_;
  ChildScript childScript_;
  bool ended_ = false;
};

}  // namespace vertora
