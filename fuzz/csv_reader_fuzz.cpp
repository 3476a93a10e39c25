// CSV on any bytes. The reader gives records or a CsvError that names its
// line, the same whatever its chunk size; what it read, written back with
// AppendCsvCell, reads back the same.
// A whole `--csv` run of ROA_3_2 on the same bytes writes CSV whose rows all
// have the header's width and whose result cells a form may show, or stops
// with a CsvError or UsageError; no other exception, no crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue.h"
#include "cli/csv.h"
#include "cli/csv_run.h"
#include "cli/usage_error.h"
#include "forms/utf.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/result_shape.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

// Small enough that the fuzzer meets the limit on records it can still grow.
constexpr std::size_t kMaxRecordBytes = 1024;

// Every record's cells; false on a CsvError.
bool ReadAll(const std::string& bytes, std::size_t maxRecordBytes, Records& records,
             std::size_t chunkBytes = vertora::CsvReader::kDefaultChunkBytes) {
  std::istringstream in(bytes);
  vertora::CsvReader reader(in, maxRecordBytes, chunkBytes);
  try {
    while (reader.next()) {
      vertora::fuzz::Require(reader.size() >= 1, "a record has at least one cell");
      auto& cells = records.emplace_back();
      for (std::size_t i = 0; i < reader.size(); ++i) cells.emplace_back(reader.cell(i));
    }
  } catch (const vertora::CsvError& error) {
    vertora::fuzz::Require(std::string_view(error.what()).starts_with("line "),
                           "a CSV error names its line");
    return false;
  }
  return true;
}

std::string WriteAll(const Records& records) {
  // A byte order mark first, so that a first cell starting with one stays a cell.
  std::string out = "\xEF\xBB\xBF";
  for (const auto& cells : records) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) out.push_back(',');
      vertora::AppendCsvCell(out, cells[i]);
    }
    out.push_back('\n');
  }
  return out;
}

void CheckRoundTrip(const std::string& bytes) {
  Records records;
  const bool read = ReadAll(bytes, kMaxRecordBytes, records);
  // Records split in place and records read byte by byte across chunk ends agree.
  Records inSmallChunks;
  vertora::fuzz::Require(
      ReadAll(bytes, kMaxRecordBytes, inSmallChunks, 7) == read && inSmallChunks == records,
      "small chunks read the same records");
  if (!read) return;
  Records again;
  vertora::fuzz::Require(ReadAll(WriteAll(records), 1 << 20, again),
                         "written records read back without error");
  vertora::fuzz::Require(again == records, "written records read back the same");
}

void CheckCsvRun(const std::string& bytes) {
  using namespace vertora;
  const FormSpec& form = *FindForm("ROA_3_2");
  const int presses[] = {kOkButton};
  std::istringstream in(bytes);
  std::ostringstream out;
  try {
    RunCsv(form, presses, in, out);
  } catch (const CsvError&) {
    // Unreadable input: the rows before it were written, and are checked below.
  } catch (const UsageError&) {
    fuzz::Require(out.str().empty(), "a header fault writes nothing");
    return;
  }
  if (out.str().empty()) return;  // unreadable before the header ended

  Records rows;
  fuzz::Require(ReadAll(out.str(), 1 << 26, rows), "the output is CSV");
  const std::vector<std::string>& header = rows.front();
  fuzz::Require(header.back() == "messages", "the last column is messages");
  for (const auto& row : rows) {
    fuzz::Require(row.size() == header.size(), "every output row has the header's width");
  }
  // Result columns are those between the inputs and "messages".
  for (std::size_t row = 1; row < rows.size(); ++row) {
    for (std::size_t column = header.size() - 1 - form.resultIds().size();
         column + 1 < header.size(); ++column) {
      const auto text = Utf8ToUtf16(rows[row][column]);
      fuzz::Require(text && IsResultFieldText(ResultFormat::TwoDecimals, *text),
                    "every result cell holds \"\", \"NaN\" or a two-decimal text");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckRoundTrip(bytes);
  CheckCsvRun(bytes);
  return 0;
}
