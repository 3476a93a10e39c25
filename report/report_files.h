// Save As and Export PDF of the report window: what goes into the file, the
// file's type and name, and the message when writing fails.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_host.h"

namespace vertora {

inline constexpr char16_t kSaveErrorPrefix[] = u"Could not save the report: ";

// The CSV of a report, UTF-8: a report that has one offers it beside the text.
using CsvBuilder = std::function<std::string()>;

// A text file of the report as shown: UTF-8, with LF line ends as Linux
// editors expect (the window's CR LF pairs become LF; nothing else changes).
std::string ReportTextFile(std::u16string_view shownText);

// The type a saved file gets and the path it is written to: the type its
// extension names (in any case), else the type selected in the dialog,
// whose extension is appended when the file name has none.
SaveChoice ResolveSaveChoice(const SaveChoice& choice, const std::vector<FileType>& types);

// Save As: asks for a path, then writes the shown text, or the CSV when
// `buildCsv` is set and the user picks CSV. A failed write shows
// kSaveErrorPrefix and the reason; nothing is written when the user cancels.
void SaveReportAs(std::u16string_view shownText, const CsvBuilder& buildCsv, ReportHost& platform);

// Export PDF: asks for a path and writes the pages Print would print.
void ExportReportPdf(std::u16string_view shownText, ReportHost& platform);

}  // namespace vertora
