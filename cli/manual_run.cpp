/*
 * Writes the manual into a folder. WriteManual makes the folder, renders the index and one page
 * per form as name and HTML pairs, checks each name with IsPlainPageName, and writes each file
 * through WriteFileAtomically, stopping at the first failure.
 */
#include "cli/manual_run.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/catalogue.h"
#include "app/manual.h"
#include "app/manual_html.h"
#include "keep/atomic_file.h"

namespace vertora {
namespace {

namespace fs = std::filesystem;

// A page's name is a file name in DIR: letters, digits, '_', one ".html"
// at the end; nothing that could climb out of DIR or hide.
bool IsPlainPageName(std::string_view name) {
  constexpr std::string_view kSuffix = ".html";
  // A bare ".html" has an empty stem and is refused; "loan_1.html" passes, while "../x.html" and
  // "a.b.html" fail on their dots and slash.
  if (!name.ends_with(kSuffix) || name.size() == kSuffix.size()) return false;
  const std::string_view stem = name.substr(0, name.size() - kSuffix.size());
  return std::ranges::all_of(stem, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

int WriteManual(const std::string& dir, std::ostream& out, std::ostream& err) {
  if (dir.empty()) {
    err << "vertora-calc: --manual needs a folder: vertora-calc --manual DIR\n";
    return 2;
  }
  const fs::path folder(dir);
  std::error_code fault;
  // A folder that already exists is no error for create_directories.
  fs::create_directories(folder, fault);
  if (fault) {
    err << "vertora-calc: cannot make the folder " << dir << ": " << fault.message() << '\n';
    return 1;
  }
  if (!fs::is_directory(folder, fault)) {
    err << "vertora-calc: " << dir << " is not a folder\n";
    return 1;
  }

  // Every page is rendered first, but names are checked as they are written, so a refusal leaves
  // the files written before it in place.
  std::vector<std::pair<std::string, std::string>> files;  // name, page
  files.emplace_back(kManualIndexName, ManualIndexHtml());
  for (const FormSpec* form : AllForms()) {
    files.emplace_back(ManualPageName(form->className), ManualPageHtml(form->className));
  }
  for (const auto& [name, page] : files) {
    if (!IsPlainPageName(name)) {
      err << "vertora-calc: refused to write " << name << ": not a file name inside " << dir
          << '\n';
      return 1;
    }
    const std::string why = WriteFileAtomically(folder / name, page);
    if (!why.empty()) {
      err << "vertora-calc: cannot write " << (folder / name).string() << ": " << why << '\n';
      return 1;
    }
  }
  out << "Wrote the manual (" << files.size() << " files, index.html first) to " << dir << '\n';
  return 0;
}

}  // namespace vertora
