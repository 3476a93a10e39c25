#include "cli/csv.h"

#include <algorithm>
#include <cstring>

namespace vertora {

CsvReader::CsvReader(std::istream& in, std::size_t maxRecordBytes, std::size_t chunkBytes)
    : in_(in), maxRecordBytes_(maxRecordBytes), chunk_(std::max<std::size_t>(chunkBytes, 1)) {}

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
  cells_.clear();
  text_.clear();
  recordBytes_ = 0;
  recordLine_ = nextLine_;
  if (!started_) {
    started_ = true;
    skipByteOrderMark();
  }
  inPlace_ = text_.empty() && nextInChunk();
  if (inPlace_) return true;
  nextByBytes();
  return !cells_.empty();
}

bool CsvReader::nextInChunk() {
  const char* const begin = chunk_.data() + chunkPos_;
  // Past the limit the byte-by-byte path reports the record as too long.
  const std::size_t room = std::min(chunkEnd_ - chunkPos_, maxRecordBytes_);
  // memchr scans a word at a time: find the line, refuse quotes, then split.
  const auto* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', room));
  if (lineEnd == nullptr || std::memchr(begin, '"', lineEnd - begin) != nullptr) {
    cells_.clear();
    return false;
  }
  const char* cellEnd = lineEnd;
  if (cellEnd != begin && cellEnd[-1] == '\r') --cellEnd;  // CRLF
  cells_.clear();
  const char* cellStart = begin;
  while (const auto* comma =
             static_cast<const char*>(std::memchr(cellStart, ',', cellEnd - cellStart))) {
    cells_.emplace_back(cellStart, comma - cellStart);
    cellStart = comma + 1;
  }
  cells_.emplace_back(cellStart, cellEnd - cellStart);
  blank_ = cellEnd == begin;
  chunkPos_ += lineEnd + 1 - begin;
  ++nextLine_;
  return true;
}

void CsvReader::nextByBytes() {
  cellEnds_.clear();
  const auto isLineEnd = [this](int c) { return c == '\n' || (c == '\r' && peek() == '\n'); };

  int c = get();
  if (c < 0 && text_.empty()) return;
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

  std::size_t begin = 0;
  for (const std::size_t end : cellEnds_) {
    cells_.push_back(std::string_view(text_).substr(begin, end - begin));
    begin = end;
  }
}

}  // namespace vertora
