#include "cli/csv_run.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "cli/csv.h"
#include "cli/form_info.h"
#include "cli/usage_error.h"
#include "forms/slot_host.h"

namespace vertora {
namespace {

constexpr std::size_t kOutputChunk = std::size_t{1} << 20;

int ParseInputId(std::string_view cell, const FormSpec& form) {
  const Input* input = InputByKey(form, cell);
  if (input == nullptr) {
    throw UsageError("CSV header cell " + Quoted(cell) + " is not an input of " +
                     std::string(form.className) + "; its inputs are " + InputNames(form));
  }
  return input->id;
}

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
  const FormSpec* worksheet = form.isWorksheet() ? &form : nullptr;
  CsvReader reader(in);
  const std::vector<int> inputIds = ReadHeader(reader, form);
  const std::vector<int> resultIds = form.resultIds();

  std::vector<int> slots = inputIds;  // the input columns, then the results
  slots.insert(slots.end(), resultIds.begin(), resultIds.end());
  SlotHost host(slots);
  FieldMemory memory;  // of one row's presses

  std::string buffer;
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
    // A good row sets every input column; the results of sections it does
    // not press must read as never written.
    host.clearFrom(inputIds.size());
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
    if (problem.empty()) {
      for (const Section* section : sections) {
        RunSection(*section, host, worksheet, worksheet != nullptr ? &memory : nullptr);
      }
    } else {
      host.clear();
      status = 1;
    }

    // A plain record of the header's width is its input cells as they are written.
    const std::string_view plain = reader.plainRecord();
    if (!plain.empty() && reader.size() == inputIds.size() &&
        plain.find('\r') == std::string_view::npos) {
      buffer.append(plain);
      buffer.push_back(',');
    } else {
      for (std::size_t column = 0; column < inputIds.size(); ++column) {
        AppendCsvCell(buffer, column < reader.size() ? reader.cell(column) : std::string_view());
        buffer.push_back(',');
      }
    }
    for (std::size_t slot = inputIds.size(); slot < slots.size(); ++slot) {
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
    AppendCsvCell(buffer, problem.empty() ? host.messages() : problem);
    buffer.push_back('\n');

    if (buffer.size() >= kOutputChunk && !writeBuffer()) return 1;
  }
  if (!writeBuffer() || !out.flush()) return 1;
  return status;
}

}  // namespace vertora
