// The host for running one section of a form many times over: `--csv`, the
// what-if tables and goal seek. The fields a run sets and reads live in
// fixed slots reused run after run, so a steady run allocates next to
// nothing; message boxes are collected as text; schedules and child windows
// go nowhere, so a run has no effect outside this host. For a whole window
// (radios, child windows, schedules, every message kept) use MemoryHost.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/dialog.h"

namespace vertora {

// UTF-8 into a reused UTF-16 text; false when the bytes are not UTF-8.
bool AssignUtf8(std::u16string& text, std::string_view bytes);
// UTF-16 appended to UTF-8, without a temporary for ASCII.
void AppendUtf8(std::string& out, std::u16string_view text);

class SlotHost final : public DialogHost {
 public:
  explicit SlotHost(std::vector<int> ids) : ids_(std::move(ids)), texts_(ids_.size()) {}

  std::u16string& text(std::size_t slot) { return texts_[slot]; }
  const std::u16string& text(std::size_t slot) const { return texts_[slot]; }
  // Every message box since the last clear, as "caption: text" joined by " | ".
  const std::string& messages() const { return messages_; }
  // The text of the first of them alone.
  const std::string& firstMessage() const { return firstMessage_; }

  // Empties every slot and forgets the messages.
  void clear() { clearFrom(0); }
  // As clear, but the slots before `firstSlot` keep their texts (a run that
  // sets them anew needs no more).
  void clearFrom(std::size_t firstSlot) {
    for (std::size_t slot = firstSlot; slot < texts_.size(); ++slot) texts_[slot].clear();
    others_.clear();
    clearMessages();
  }
  // Forgets the messages only.
  void clearMessages() {
    messages_.clear();
    firstMessage_.clear();
  }

  std::u16string itemText(int controlId) const override;
  std::u16string_view readItemText(int controlId, std::u16string& scratch) const override;
  void setItemText(int controlId, std::u16string_view text) override;
  void messageBox(std::u16string_view text, std::u16string_view caption) override;
  bool isButtonChecked(int) const override { return false; }
  // A run has no window to show a schedule or a child in: its results carry the figures.
  void showSchedule(const Schedule&, ScheduleView) override {}
  void runModal(Dialog&) override {}
  void endDialog() override {}

 private:
  std::vector<int> ids_;
  std::vector<std::u16string> texts_;
  std::vector<std::pair<int, std::u16string>>
      others_;  // controls outside the slots, rarely written
  std::string messages_;
  std::string firstMessage_;
};

}  // namespace vertora
