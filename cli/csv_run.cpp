/*
 * Runs a form once per CSV row. RunCsv reads the header into input ids and builds one RowHost
 * whose slots are those inputs followed by the form's result ids. For each non-blank row it clears
 * the host and field memory, copies the cells into the input slots as UTF-16, and runs the pressed
 * sections unless the row had a wrong cell count or a cell that is not UTF-8. Input cells, result
 * texts and messages (or the row's problem) are appended to one buffer, which is written out in
 * pieces of about a megabyte, at the end, and before a read fault is rethrown.
 */
#include "cli/csv_run.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "cli/csv.h"
#include "cli/form_info.h"
#include "cli/usage_error.h"
#include "forms/memory_host.h"
#include "forms/utf.h"

namespace vertora {
namespace {

// The buffer is written once it holds at least this many bytes, so one write carries many rows;
// the row that crosses the mark can push it past.
constexpr std::size_t kOutputChunk = std::size_t{1} << 20;

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// UTF-8 into a reused UTF-16 text; false when the bytes are not UTF-8.
bool AssignUtf8(std::u16string& text, std::string_view bytes) {
  // ASCII bytes are also UTF-8 and widen one byte to one unit, so they are assigned straight into
  // the reused string; e.g. "12.5" becomes four char16_t with no conversion call.
  if (IsAscii(bytes)) {
    text.assign(bytes.begin(), bytes.end());
    return true;
  }
  auto converted = Utf8ToUtf16(bytes);
  if (!converted) return false;
  text = std::move(*converted);
  return true;
}

// All-ASCII text narrows unit by unit straight into `out`; anything else is converted as a whole
// and appended.
void AppendUtf8(std::string& out, std::u16string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
    for (const char16_t c : text) out.push_back(static_cast<char>(c));
  } else {
    out.append(Utf16ToUtf8(text));
  }
}

// The fields of one form, reused row after row so that a steady run
// allocates next to nothing; message boxes become one CSV cell.
class RowHost final : public DialogHost {
 public:
  explicit RowHost(std::vector<int> ids) : ids_(std::move(ids)), texts_(ids_.size()) {}

  std::u16string& text(std::size_t slot) { return texts_[slot]; }
  const std::string& messages() const { return messages_; }

  // Slot texts keep their capacity; the fallback host is rebuilt only when a row wrote to it.
  void clear() {
    for (auto& text : texts_) text.clear();
    if (othersWritten_) others_ = MemoryHost();
    othersWritten_ = false;
    messages_.clear();
  }

  std::u16string itemText(int controlId) const override {
    std::u16string scratch;
    return std::u16string(readItemText(controlId, scratch));
  }
  // A linear search of the slots; an id outside them is read from the fallback host, which may use
  // `scratch`.
  std::u16string_view readItemText(int controlId, std::u16string& scratch) const override {
    for (std::size_t slot = 0; slot < ids_.size(); ++slot) {
      if (ids_[slot] == controlId) return texts_[slot];
    }
    return others_.readItemText(controlId, scratch);
  }
  // An id outside the slots goes to the fallback host and marks it for rebuilding by the next
  // clear().
  void setItemText(int controlId, std::u16string_view text) override {
    for (std::size_t slot = 0; slot < ids_.size(); ++slot) {
      if (ids_[slot] == controlId) {
        texts_[slot].assign(text);
        return;
      }
    }
    others_.setItemText(controlId, text);
    othersWritten_ = true;
  }
  // A row has no place for a schedule: its results carry the figures.
  void showSchedule(const Schedule& /*schedule*/, ScheduleView /*view*/) override {}
  // Two boxes give "A: x | B: y", so a row's messages fit one cell.
  void messageBox(std::u16string_view text, std::u16string_view caption) override {
    if (!messages_.empty()) messages_.append(" | ");
    AppendUtf8(messages_, caption);
    messages_.append(": ");
    AppendUtf8(messages_, text);
  }
  bool isButtonChecked(int) const override { return false; }
  // A child window (the payment plan's report) runs as in the batch mode;
  // a CSV row has no column for what it showed.
  void runModal(Dialog& child) override { MemoryHost().runModal(child); }
  void endDialog() override {}

 private:
  std::vector<int> ids_;
  std::vector<std::u16string> texts_;
  MemoryHost others_;  // controls outside the columns, rarely written
  bool othersWritten_ = false;
  std::string messages_;
};

int ParseInputId(std::string_view cell, const FormSpec& form) {
  const Input* input = InputByKey(form, cell);
  if (input == nullptr) {
    throw UsageError("CSV header cell " + Quoted(cell) + " is not an input of " +
                     std::string(form.className) + "; its inputs are " + InputNames(form));
  }
  return input->id;
}

// The first non-blank record is the header. Each cell must name a distinct input, so row cells and
// input slots line up one to one; input with only blank lines is a usage error.
std::vector<int> ReadHeader(CsvReader& reader, const FormSpec& form) {
  while (reader.next()) {
    if (reader.blank()) continue;
    std::vector<int> ids;
    for (std::size_t i = 0; i < reader.size(); ++i) {
      const int id = ParseInputId(reader.cell(i), form);
      if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
        throw UsageError("CSV header names input " + std::to_string(id) + " twice");
      }
      ids.push_back(id);
    }
    return ids;
  }
  throw UsageError("the CSV input has no header row");
}

std::vector<const Section*> PressedSections(const FormSpec& form, std::span<const int> presses) {
  std::vector<const Section*> sections;
  for (const int button : presses) {
    const Section* section = form.section(button);
    if (section == nullptr) {
      throw UsageError("button " + std::to_string(button) + " is no section of " +
                       std::string(form.className));
    }
    sections.push_back(section);
  }
  return sections;
}

}  // namespace

int RunCsv(const FormSpec& form, std::span<const int> presses, std::istream& in,
           std::ostream& out) {
  const std::vector<const Section*> sections = PressedSections(form, presses);
  // Only a worksheet form gets itself and the field memory passed to RunSection; any other form
  // gets null for both.
  const FormSpec* worksheet = form.isWorksheet() ? &form : nullptr;
  CsvReader reader(in);
  const std::vector<int> inputIds = ReadHeader(reader, form);
  const std::vector<int> resultIds = form.resultIds();

  // Slot order is the output column order: header 101,102 and results 201 give slots 101,102,201,
  // so host.text(0) is the first cell and results begin at slot inputIds.size().
  std::vector<int> slots = inputIds;  // the input columns, then the results
  slots.insert(slots.end(), resultIds.begin(), resultIds.end());
  RowHost host(slots);
  FieldMemory memory;  // of one row's presses

  std::string buffer;
  // Room for a full chunk plus the tail of the row that crosses it, so most rows append without
  // regrowing.
  buffer.reserve(kOutputChunk + 4096);
  for (const int id : slots) buffer.append(std::to_string(id)).push_back(',');
  buffer.append("messages\n");

  const auto writeBuffer = [&] {
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.clear();
    return static_cast<bool>(out);
  };
  int status = 0;
  std::string problem;
  while (true) {
    try {
      if (!reader.next()) break;
    } catch (...) {   // a malformed record, or a read that failed
      writeBuffer();  // the rows before the fault are done: keep them
      out.flush();
      throw;
    }
    if (reader.blank()) continue;
    host.clear();
    memory.clear();
    problem.clear();
    if (reader.size() != inputIds.size()) {
      problem = "line " + std::to_string(reader.line()) + ": " + std::to_string(reader.size()) +
                (reader.size() == 1 ? " cell" : " cells") + ", the header has " +
                std::to_string(inputIds.size());
    }
    for (std::size_t column = 0; column < inputIds.size() && problem.empty(); ++column) {
      if (!AssignUtf8(host.text(column), reader.cell(column))) {
        problem = "line " + std::to_string(reader.line()) + ": the cell of " +
                  std::to_string(inputIds[column]) + " is not valid UTF-8";
      }
    }
    // Sections run in press order on the same host, so a later section reads fields an earlier one
    // wrote.
    if (problem.empty()) {
      for (const Section* section : sections) {
        RunSection(*section, host, worksheet, worksheet != nullptr ? &memory : nullptr);
      }
    } else {
      status = 1;
    }

    // Input cells go back as read, quoted where needed; a short row's missing cells come out empty
    // and a long row's extra cells are dropped.
    for (std::size_t column = 0; column < inputIds.size(); ++column) {
      AppendCsvCell(buffer, column < reader.size() ? reader.cell(column) : std::string_view());
      buffer.push_back(',');
    }
    for (std::size_t slot = inputIds.size(); slot < slots.size(); ++slot) {
      // A result is appended in place and, only if it needs quotes, copied out and appended again
      // quoted.
      const std::size_t start = buffer.size();
      AppendUtf8(buffer, host.text(slot));
      // Result texts never need quotes; the check keeps the output CSV whatever a form writes.
      if (NeedsCsvQuotes(std::string_view(buffer).substr(start))) {
        const std::string cell = buffer.substr(start);
        buffer.resize(start);
        AppendCsvCell(buffer, cell);
      }
      buffer.push_back(',');
    }
    // When there is a problem nothing ran, so the messages it replaces are empty.
    AppendCsvCell(buffer, problem.empty() ? host.messages() : problem);
    buffer.push_back('\n');

    // A failed write ends the run with status 1; the rows after it are never read.
    if (buffer.size() >= kOutputChunk && !writeBuffer()) return 1;
  }
  if (!writeBuffer() || !out.flush()) return 1;
  return status;
}

}  // namespace vertora
