// CSV as RFC 4180 writes it: cells separated by commas, a cell in double
// quotes may hold commas, line ends and doubled quotes; lines end in CRLF or
// LF. The reader streams: it holds one record and one input chunk at a time.
// A record without quotes that lies whole in the chunk is split in place;
// any other goes byte by byte into a buffer of its own.
#pragma once

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms/csv_cell.h"  // the writing half: NeedsCsvQuotes, AppendCsvCell

namespace vertora {

// Input that is not CSV, or a record too long to hold; what() names the line.
class CsvError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CsvReader {
 public:
  static constexpr std::size_t kDefaultMaxRecordBytes = std::size_t{64} << 20;
  static constexpr std::size_t kDefaultChunkBytes = std::size_t{64} << 10;

  // `chunkBytes` is how much input is read at a time; tests make it small to
  // put records across chunk ends.
  explicit CsvReader(std::istream& in, std::size_t maxRecordBytes = kDefaultMaxRecordBytes,
                     std::size_t chunkBytes = kDefaultChunkBytes);

  // Reads the next record; false at the end of the input. Throws CsvError
  // for a quoted cell that the input never closes or a record longer than
  // maxRecordBytes. A blank line is a record of one empty cell with blank().
  bool next();

  std::size_t size() const { return cells_.size(); }
  // Valid until the next call of next().
  std::string_view cell(std::size_t index) const { return cells_[index]; }
  // The record was an empty line: no bytes at all between two line ends.
  bool blank() const { return blank_; }
  // The record as it stands in the input, its cells and the commas between
  // them, when it has no quotes and lies whole in the chunk; else empty.
  // Writing it back is writing its cells back, unless it holds a CR.
  std::string_view plainRecord() const {
    if (!inPlace_ || cells_.empty()) return {};
    return {cells_.front().data(),
            static_cast<std::size_t>(cells_.back().data() + cells_.back().size() -
                                     cells_.front().data())};
  }
  // Line number (from 1) on which the current record starts.
  long line() const { return recordLine_; }

 private:
  // A record without quotes that ends in the chunk, split where it lies.
  bool nextInChunk();
  // Any other record, byte by byte.
  void nextByBytes();
  // The next input byte, or -1 at the end; refills the chunk as needed.
  int get();
  int peek();
  void append(char c) { text_.push_back(c); }
  void endCell() { cellEnds_.push_back(text_.size()); }
  void skipByteOrderMark();
  [[noreturn]] void fail(const std::string& what) const;

  std::istream& in_;
  std::size_t maxRecordBytes_;
  std::vector<char> chunk_;
  std::size_t chunkPos_ = 0;
  std::size_t chunkEnd_ = 0;
  bool inputEnded_ = false;
  bool started_ = false;

  std::vector<std::string_view> cells_;  // into chunk_ or text_
  std::string text_;                     // nextByBytes: every cell, back to back
  std::vector<std::size_t> cellEnds_;    // nextByBytes: where each cell ends in text_
  std::size_t recordBytes_ = 0;          // input bytes of the record, quotes included
  bool blank_ = false;
  bool inPlace_ = false;  // the current record came from nextInChunk
  long recordLine_ = 0;
  long nextLine_ = 1;
};

}  // namespace vertora
