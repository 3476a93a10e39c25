/*
 * Keeps a window's state in flat vectors searched in order: control texts, checked buttons,
 * messages, child runs and shown schedules. With Memory::Latest, recording a schedule drops every
 * earlier one, and recording a child drops earlier runs of the same template. runModal gives each
 * child its own host with the same memory mode and child script, then folds what that host
 * recorded into this one.
 */
#include "forms/memory_host.h"

#include <algorithm>

namespace vertora {

std::u16string MemoryHost::itemText(int controlId) const {
  std::u16string unused;
  return std::u16string(readItemText(controlId, unused));
}

std::u16string_view MemoryHost::readItemText(int controlId, std::u16string&) const {
  for (const auto& [id, text] : texts_) {
    if (id == controlId) return text;
  }
  // A control never written reads as empty text.
  return {};
}

void MemoryHost::setItemText(int controlId, std::u16string_view text) {
  for (auto& [id, current] : texts_) {
    if (id == controlId) {
      current.assign(text);
      return;
    }
  }
  texts_.emplace_back(controlId, std::u16string(text));
}

void MemoryHost::messageBox(std::u16string_view text, std::u16string_view caption) {
  messages_.push_back({std::u16string(text), std::u16string(caption)});
}

bool MemoryHost::isButtonChecked(int buttonId) const {
  return std::find(checked_.begin(), checked_.end(), buttonId) != checked_.end();
}

void MemoryHost::setChecked(int buttonId, bool checked) {
  // Erasing first keeps each button listed at most once, however often it is checked.
  std::erase(checked_, buttonId);
  if (checked) checked_.push_back(buttonId);
}

void MemoryHost::record(Schedule schedule, ScheduleView view) {
  if (memory_ == Memory::Latest) {
    schedules_.clear();
    scheduleViews_.clear();
  }
  schedules_.push_back(std::move(schedule));
  scheduleViews_.push_back(view);
}

void MemoryHost::record(ChildRun child) {
  if (memory_ == Memory::Latest) {
    std::erase_if(children_,
                  [&](const ChildRun& earlier) { return earlier.templateId == child.templateId; });
  }
  children_.push_back(std::move(child));
}

void MemoryHost::runModal(Dialog& child) {
  MemoryHost childHost(memory_);
  childHost.childScript_ = childScript_;
  child.onInitDialog(childHost);
  if (childScript_) childScript_(child, childHost);
  record(ChildRun{child.templateId(), std::move(childHost.texts_)});
  // A window of figures counts as shown as a table too, so that runs without
  // windows report a plan's rows the same way as a form's schedule.
  if (auto table = child.schedule()) record(std::move(*table), ScheduleView::Table);
  // The child's own schedules are recorded after its table, so with Memory::Latest the last
  // schedule the child showed is the one kept.
  for (std::size_t i = 0; i < childHost.schedules_.size(); ++i) {
    record(std::move(childHost.schedules_[i]), childHost.scheduleViews_[i]);
  }
  // Whatever the child's own children held is reported too, in run order.
  for (auto& grandchild : childHost.children_) record(std::move(grandchild));
}

void MemoryHost::press(Dialog& dialog, int commandId) {
  // Once the window has ended, every later press is ignored.
  if (ended_) return;
  // Cancel ends the window here only when the dialog does not handle it; otherwise the dialog gets
  // the command like any other.
  if (commandId == kCancelButton && !dialog.handlesCommand(commandId)) {
    ended_ = true;
    return;
  }
  dialog.onCommand(commandId, *this);
}

}  // namespace vertora
