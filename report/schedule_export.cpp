/*
 * Builds the file name and the clipboard forms of a schedule. The stem passes the title and each
 * input value through one character filter, joins them with '_', then cuts and trims it. Copied
 * cells become either tab-separated lines or an HTML table whose cells HtmlEscaped escapes.
 */
#include "report/schedule_export.h"

#include "report/html_text.h"

namespace vertora {
namespace {

bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "1.50" -> "1.5", "100000.00" -> "100000"; other texts as they are.
std::string WithoutTrailingZeros(std::string text) {
  const auto point = text.find('.');
  // Texts without a point, such as "100000" or "n/a", pass unchanged.
  if (point == std::string::npos) return text;
  for (std::size_t i = point + 1; i < text.size(); ++i) {
    // Any non-digit after the point, as in "1.5%", leaves the text as it is.
    if (text[i] < '0' || text[i] > '9') return text;
  }
  while (text.back() == '0') text.pop_back();
  // A point left alone goes too: "10.0" becomes "10." and then "10".
  if (text.back() == '.') text.pop_back();
  return text;
}

// Appends `text` to the file stem: letters and digits as they are, a point
// after a digit, and runs of anything else as one '-'.
void AppendFileWord(std::string& stem, const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A point is kept only after a digit, so "1.5" stays but "v.2" gives "v-2".
    const bool afterDigit = !stem.empty() && stem.back() >= '0' && stem.back() <= '9';
    if (IsAsciiLetterOrDigit(byte) || byte >= 0x80) {  // UTF-8 letters stay whole
      stem += byte <= 'Z' && byte >= 'A' ? static_cast<char>(byte - 'A' + 'a') : c;
    } else if (c == '.' && afterDigit) {
      stem += c;
    } else if (!stem.empty() && stem.back() == '.') {
      // A kept point followed by a separator turns into that run's '-': "3. x" gives "3-x".
      stem.back() = '-';
    } else if (!stem.empty() && stem.back() != '-' && stem.back() != '_') {
      stem += '-';
    }
  }
  while (!stem.empty() && (stem.back() == '-' || stem.back() == '.')) stem.pop_back();
}

// Cut to at most `size` bytes, never inside a UTF-8 character.
void CutAtCharacter(std::string& text, std::size_t size) {
  // Otherwise text[size] is the first byte that would go. While it is a UTF-8 continuation byte
  // the cut moves left, so a character straddling the limit is dropped whole.
  if (text.size() <= size) return;
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
  text.resize(size);
}

// A cell's text for one line of tab-separated text.
void AppendOnOneLine(std::string& out, const std::string& cell) {
  // Each tab, LF or CR becomes one space, so a cell never starts a new column or line.
  for (const char c : cell) out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

void AppendHtmlRow(std::string& out, const std::vector<std::string>& cells, const char* tag) {
  out += "<tr>";
  for (const std::string& cell : cells) {
    // The same tag opens and closes each escaped cell.
    out += '<';
    out += tag;
    out += '>';
    out += HtmlEscaped(cell);
    out += "</";
    out += tag;
    out += '>';
  }
  out += "</tr>\n";
}

}  // namespace

std::string ScheduleFileStem(const Schedule& schedule) {
  std::string stem;
  AppendFileWord(stem, schedule.title);
  for (const auto& [label, value] : schedule.inputs) {
    std::string word;
    AppendFileWord(word, WithoutTrailingZeros(value));
    // An input whose value leaves no letters or digits adds nothing, not even its '_'.
    if (word.empty()) continue;
    if (!stem.empty()) stem += '_';
    stem += word;
  }
  CutAtCharacter(stem, kMaxFileStemBytes);
  // The cut can leave a separator at the end, so separators are trimmed again.
  while (!stem.empty() && (stem.back() == '-' || stem.back() == '_' || stem.back() == '.')) {
    stem.pop_back();
  }
  return stem.empty() ? "schedule" : stem;
}

CellBlock WholeTable(const Schedule& schedule) {
  CellBlock block;
  for (const ScheduleColumn& column : schedule.columns) block.header.push_back(column.title);
  // Rows are copied as they are, so a row may hold more or fewer cells than the header.
  block.rows = schedule.rows;
  return block;
}

std::string TabSeparated(const CellBlock& block) {
  std::string text;
  const auto line = [&text](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += '\t';
      AppendOnOneLine(text, cells[i]);
    }
    text += '\n';
  };
  // The header line is written even when it has no cells, as a lone LF.
  line(block.header);
  for (const auto& row : block.rows) line(row);
  return text;
}

std::string HtmlTable(const CellBlock& block) {
  // The meta line declares UTF-8, so the cells' bytes are read as UTF-8.
  std::string html = "<meta charset=\"utf-8\">\n<table>\n";
  AppendHtmlRow(html, block.header, "th");
  for (const auto& row : block.rows) AppendHtmlRow(html, row, "td");
  return html + "</table>\n";
}

}  // namespace vertora
