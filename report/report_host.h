// The platform operations of the report window beyond DialogHost: the
// clipboard and the default printer.
#pragma once

#include <string_view>

namespace vertora {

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
};

}  // namespace vertora
