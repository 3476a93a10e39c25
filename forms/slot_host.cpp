/*
 * SlotHost keeps texts by control id. Ids given at construction map by position to fixed slots;
 * any other id lands in a side list that grows as it is written. Reads and writes search the slots
 * first, then the side list. Message boxes accumulate into one joined string, and the first one's
 * text is also kept alone. The UTF helpers copy ASCII one unit per byte and switch to full
 * conversion at the first non-ASCII unit.
 */
#include "forms/slot_host.h"

#include <algorithm>

#include "forms/utf.h"

namespace vertora {

bool AssignUtf8(std::u16string& text, std::string_view bytes) {
  // ASCII, nearly always, in one pass; no assign(first, last), which for
  // bytes into UTF-16 builds a temporary string.
  text.resize(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x80) {
      auto converted = Utf8ToUtf16(bytes);
      // On failure the text keeps its resized, partly copied contents; RunWhatIf clears it in that
      // case.
      if (!converted) return false;
      text = std::move(*converted);
      return true;
    }
    text[i] = byte;
  }
  return true;
}

void AppendUtf8(std::string& out, std::u16string_view text) {
  const std::size_t start = out.size();
  out.resize(start + text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 0x80) {
      // Drops the ASCII already written before appending the whole text converted, so `out` ends
      // with one copy only.
      out.resize(start);
      out.append(Utf16ToUtf8(text));
      return;
    }
    out[start + i] = static_cast<char>(text[i]);
  }
}

std::u16string SlotHost::itemText(int controlId) const {
  std::u16string scratch;
  return std::u16string(readItemText(controlId, scratch));
}

std::u16string_view SlotHost::readItemText(int controlId, std::u16string&) const {
  for (std::size_t slot = 0; slot < ids_.size(); ++slot) {
    // The view points into the slot's own string and stays valid until that control is next
    // written; an unknown id gives an empty view.
    if (ids_[slot] == controlId) return texts_[slot];
  }
  for (const auto& [id, text] : others_) {
    if (id == controlId) return text;
  }
  return {};
}

void SlotHost::setItemText(int controlId, std::u16string_view text) {
  for (std::size_t slot = 0; slot < ids_.size(); ++slot) {
    if (ids_[slot] == controlId) {
      texts_[slot].assign(text);
      return;
    }
  }
  for (auto& [id, current] : others_) {
    if (id == controlId) {
      current.assign(text);
      return;
    }
  }
  others_.emplace_back(controlId, std::u16string(text));
}

void SlotHost::messageBox(std::u16string_view text, std::u16string_view caption) {
  // Only the first box since the last clear fills firstMessage_, and without its caption; two
  // boxes give "Error: a | Error: b" in messages_.
  if (messages_.empty()) AppendUtf8(firstMessage_, text);
  if (!messages_.empty()) messages_.append(" | ");
  AppendUtf8(messages_, caption);
  messages_.append(": ");
  AppendUtf8(messages_, text);
}

}  // namespace vertora
