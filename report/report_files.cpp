/*
 * Turns the report window's Save As and Export PDF into a save dialog, a resolved path and type,
 * and one platform write. Each command asks the host for a path and does nothing on a cancel or an
 * empty path. It fixes the type from the path's extension and builds the bytes or pages. It shows
 * an error box only when the host returns a non-empty reason.
 */
#include "report/report_files.h"

#include <algorithm>

#include "forms/dialog_host.h"
#include "forms/utf.h"
#include "report/report_pages.h"

namespace vertora {
namespace {

const FileType kTextFile{u"Text files", u"txt"};
const FileType kCsvFile{u"CSV files", u"csv"};
const FileType kPdfFile{u"PDF files", u"pdf"};

char16_t Lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // Texts of different lengths never compare equal, so an empty extension matches no type with a
  // non-empty one.
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

// The last component of a path; a save dialog always gives one.
std::u16string_view FileName(std::u16string_view path) {
  const auto slash = path.rfind(u'/');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// "plan.csv" -> "csv"; "plan" and ".profile" have no extension.
std::u16string_view Extension(std::u16string_view path) {
  const std::u16string_view name = FileName(path);
  const auto dot = name.rfind(u'.');
  return dot == std::u16string_view::npos || dot == 0 ? std::u16string_view()
                                                      : name.substr(dot + 1);
}

// Asks where to save; nullopt when the user cancelled.
std::optional<SaveChoice> AskSavePath(std::u16string_view caption,
                                      const std::vector<FileType>& types, ReportHost& platform) {
  std::optional<SaveChoice> choice = platform.askSavePath(caption, types);
  // An empty path counts as a cancel, so no write is tried with it.
  if (!choice || choice->path.empty()) return std::nullopt;
  return ResolveSaveChoice(*choice, types);
}

void ReportFailure(const std::u16string& reason, ReportHost& platform) {
  if (!reason.empty()) platform.errorBox(kSaveErrorPrefix + reason, kErrorCaption);
}

}  // namespace

std::string ReportTextFile(std::u16string_view shownText) {
  std::u16string text;
  text.reserve(shownText.size());
  for (size_t i = 0; i < shownText.size(); ++i) {
    const bool crBeforeLf =
        shownText[i] == u'\r' && i + 1 < shownText.size() && shownText[i + 1] == u'\n';
    // A lone CR, or one before anything but LF, is kept.
    if (!crBeforeLf) text += shownText[i];
  }
  return Utf16ToUtf8(text);
}

SaveChoice ResolveSaveChoice(const SaveChoice& choice, const std::vector<FileType>& types) {
  const std::u16string_view extension = Extension(choice.path);
  for (size_t i = 0; i < types.size(); ++i) {
    // A typed extension, in any case, wins over the dialog's selection: "plan.CSV" with Text
    // selected resolves to the CSV type, with the path unchanged.
    if (EqualsIgnoringCase(extension, types[i].extension)) return {choice.path, i};
  }
  // An out-of-range selection falls back to the last type. "plan" with CSV selected becomes
  // "plan.csv", while "plan.doc" keeps its name under the selected type.
  const size_t selected = std::min(choice.typeIndex, types.size() - 1);
  SaveChoice resolved{choice.path, selected};
  if (extension.empty()) resolved.path += u"." + types[selected].extension;
  return resolved;
}

void SaveReportAs(std::u16string_view shownText, const CsvBuilder& buildCsv, ReportHost& platform) {
  std::vector<FileType> types = {kTextFile};
  if (buildCsv) types.push_back(kCsvFile);
  const std::optional<SaveChoice> choice = AskSavePath(u"Save As", types, platform);
  if (!choice) return;
  // The CSV builder runs only when CSV was chosen, and CSV is offered only when the builder is
  // set.
  const std::string bytes =
      types[choice->typeIndex] == kCsvFile ? buildCsv() : ReportTextFile(shownText);
  ReportFailure(platform.writeFileAtomically(choice->path, bytes), platform);
}

void ExportReportPdf(std::u16string_view shownText, ReportHost& platform) {
  const std::optional<SaveChoice> choice = AskSavePath(u"Export PDF", {kPdfFile}, platform);
  if (!choice) return;
  // These are the same pages that Print sends, one page per PDF page.
  ReportFailure(platform.exportPdf(SplitReportPages(shownText), choice->path), platform);
}

}  // namespace vertora
