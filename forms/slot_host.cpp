#include "forms/slot_host.h"

#include <algorithm>

#include "forms/utf.h"

namespace vertora {

bool AssignUtf8(std::u16string& text, std::string_view bytes) {
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
    text.assign(bytes.begin(), bytes.end());
    return true;
  }
  auto converted = Utf8ToUtf16(bytes);
  if (!converted) return false;
  text = std::move(*converted);
  return true;
}

void AppendUtf8(std::string& out, std::u16string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
    const std::size_t start = out.size();
    out.resize(start + text.size());
    std::transform(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(start),
                   [](char16_t c) { return static_cast<char>(c); });
  } else {
    out.append(Utf16ToUtf8(text));
  }
}

void SlotHost::clear() {
  for (auto& text : texts_) text.clear();
  if (othersWritten_) others_ = MemoryHost();
  othersWritten_ = false;
  clearMessages();
}

std::u16string SlotHost::itemText(int controlId) const {
  std::u16string scratch;
  return std::u16string(readItemText(controlId, scratch));
}

std::u16string_view SlotHost::readItemText(int controlId, std::u16string& scratch) const {
  for (std::size_t slot = 0; slot < ids_.size(); ++slot) {
    if (ids_[slot] == controlId) return texts_[slot];
  }
  return others_.readItemText(controlId, scratch);
}

void SlotHost::setItemText(int controlId, std::u16string_view text) {
  for (std::size_t slot = 0; slot < ids_.size(); ++slot) {
    if (ids_[slot] == controlId) {
      texts_[slot].assign(text);
      return;
    }
  }
  others_.setItemText(controlId, text);
  othersWritten_ = true;
}

void SlotHost::messageBox(std::u16string_view text, std::u16string_view caption) {
  if (messages_.empty()) AppendUtf8(firstMessage_, text);
  if (!messages_.empty()) messages_.append(" | ");
  AppendUtf8(messages_, caption);
  messages_.append(": ");
  AppendUtf8(messages_, text);
}

}  // namespace vertora
