// The platform operations of the report window beyond DialogHost: the
// clipboard, the default printer and files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vertora {

// A type of file the user may save to: "Text files", extension "txt".
struct FileType {
  std::u16string description;
  std::u16string extension;  // without the dot
  bool operator==(const FileType&) const = default;
};

// The path the user chose in a save dialog, as typed, and the type that
// was selected there (an index into the offered types).
struct SaveChoice {
  std::u16string path;
  size_t typeIndex = 0;
};

class ReportHost {
 public:
  virtual ~ReportHost() = default;

  // Puts the text on the clipboard as plain text; false when another
  // program holds the clipboard (nothing is changed then).
  virtual bool copyToClipboard(std::u16string_view text) = 0;
  // Whether there is a default printer to print on, without any dialog.
  virtual bool hasDefaultPrinter() = 0;
  // Prints one page as one print job on the default printer: the text
  // drawn from the top-left corner, tabs expanded, its own line ends
  // breaking the lines. False when the printer could not be reached.
  virtual bool printPage(std::u16string_view pageText) = 0;
  // A modal box with no owner window, an error icon and one OK button.
  virtual void errorBox(std::u16string_view text, std::u16string_view caption) = 0;

  // A modal save dialog titled `caption` offering `types`, the first one
  // selected; nullopt when the user cancelled it.
  virtual std::optional<SaveChoice> askSavePath(std::u16string_view caption,
                                                const std::vector<FileType>& types) = 0;
  // Creates or replaces the file with exactly `bytes`. Afterwards the file
  // is either wholly new or as it was before: no partial file is ever left.
  // Returns why it failed, or an empty text when it succeeded.
  virtual std::u16string writeFileAtomically(std::u16string_view path, std::string_view bytes) = 0;
  // Writes the pages as one PDF document, one page each, drawn as
  // printPage draws on paper, and stored as writeFileAtomically stores.
  // Returns why it failed, or an empty text when it succeeded.
  virtual std::u16string exportPdf(const std::vector<std::u16string>& pages,
                                   std::u16string_view path) = 0;
};

}  // namespace vertora
