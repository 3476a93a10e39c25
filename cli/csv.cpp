#include "cli/csv.h"

namespace vertora {
namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

}  // namespace

CsvReader::CsvReader(std::istream& in, std::size_t maxRecordBytes)
    : in_(in), maxRecordBytes_(maxRecordBytes), chunk_(kChunkBytes) {}

std::string_view CsvReader::cell(std::size_t index) const {
  const std::size_t begin = index == 0 ? 0 : cellEnds_[index - 1];
  return std::string_view(text_).substr(begin, cellEnds_[index] - begin);
}

int CsvReader::peek() {
  if (chunkPos_ == chunkEnd_) {
    if (inputEnded_) return -1;
    const auto read =
        in_.rdbuf()->sgetn(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
    if (read <= 0) {
      inputEnded_ = true;
      return -1;
    }
    chunkPos_ = 0;
    chunkEnd_ = static_cast<std::size_t>(read);
  }
  return static_cast<unsigned char>(chunk_[chunkPos_]);
}

int CsvReader::get() {
  const int c = peek();
  if (c < 0) return c;
  ++chunkPos_;
  // Checked per byte so that a record without line ends never grows past the limit.
  if (++recordBytes_ > maxRecordBytes_) {
    fail("a record longer than " + std::to_string(maxRecordBytes_) + " bytes");
  }
  return c;
}

void CsvReader::append(char c) {
  text_.push_back(c);
}

// Spreadsheets start UTF-8 files with a byte order mark; it is no part of the first cell.
void CsvReader::skipByteOrderMark() {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (peek() != 0xEF) return;
  std::size_t matched = 0;
  while (matched < kMark.size() && peek() == static_cast<unsigned char>(kMark[matched])) {
    get();
    ++matched;
  }
  // A broken mark is kept: it belongs to the cell, and the cell is then no valid UTF-8.
  if (matched < kMark.size()) text_.append(kMark.substr(0, matched));
}

void CsvReader::fail(const std::string& what) const {
  throw CsvError("line " + std::to_string(recordLine_) + ": " + what);
}

bool CsvReader::next() {
  text_.clear();
  cellEnds_.clear();
  recordBytes_ = 0;
  recordLine_ = nextLine_;
  if (!started_) {
    started_ = true;
    skipByteOrderMark();
  }
  const auto isLineEnd = [this](int c) { return c == '\n' || (c == '\r' && peek() == '\n'); };

  int c = get();
  if (c < 0 && text_.empty()) return false;
  blank_ = text_.empty() && isLineEnd(c);
  for (;;) {  // one cell per turn; c is its first byte
    if (c == '"') {
      for (;;) {
        c = get();
        if (c < 0) fail("a quoted cell is never closed");
        if (c == '"') {
          if (peek() != '"') break;
          get();
        } else if (c == '\n') {
          ++nextLine_;
        }
        append(static_cast<char>(c));
      }
      c = get();
      // Anything between the closing quote and the separator is kept as it stands.
    }
    while (c >= 0 && c != ',' && !isLineEnd(c)) {
      append(static_cast<char>(c));
      c = get();
    }
    endCell();
    if (c != ',') break;
    c = get();
  }
  if (c == '\r') get();  // the LF of CRLF
  if (c >= 0) ++nextLine_;
  return true;
}

void AppendCsvCell(std::string& out, std::string_view cell) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(cell);
    return;
  }
  out.push_back('"');
  for (const char c : cell) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace vertora
