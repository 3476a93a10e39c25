// The selection pages under the selector's tabs, the tab control that
// switches them, and the two process-wide values the selector's OK reads.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "forms/dialog.h"

namespace vertora {

inline constexpr int kPageCount = 6;

// The text of the selector's tab at this index (0 to kPageCount - 1).
std::u16string_view SelectorTabText(int index);

// A borderless child window listing calculators as radio buttons. It has no
// behaviour of its own; the selector asks it which radio is selected.
class SelectionPage : public Dialog {
 public:
  using Dialog::Dialog;

  // The page's window once it exists (nullptr before and after).
  void attachHost(DialogHost* host) { host_ = host; }
  bool isButtonChecked(int radio) const {
    return host_ != nullptr && host_->isButtonChecked(radio);
  }

 private:
  DialogHost* host_ = nullptr;
};

template <int TemplateId>
class SelectionPageOn : public SelectionPage {
 public:
  SelectionPageOn() : SelectionPage(TemplateId) {}
};

using CTabThree = SelectionPageOn<312>;
using CTabOne = SelectionPageOn<103>;
using CTabFour = SelectionPageOn<313>;
using CTabFive = SelectionPageOn<314>;
using CTabSix = SelectionPageOn<315>;
using CTabSeven = SelectionPageOn<316>;

// Tab index of the page on show.
extern int CurrentPageIndex;
// The page objects by tab index; filled while a TAB_Ctrl exists.
extern std::array<SelectionPage*, kPageCount> SelectionPageTable;

// The selector's tab control: owns the pages and follows the selected tab.
class TAB_Ctrl {
 public:
  static constexpr int PageCount = kPageCount;

  TAB_Ctrl();
  ~TAB_Ctrl();
  TAB_Ctrl(const TAB_Ctrl&) = delete;
  TAB_Ctrl& operator=(const TAB_Ctrl&) = delete;

  std::u16string_view tabText(int index) const;
  SelectionPage& page(int index) const { return *pages_.at(index); }

  // The page windows exist and page 0 is on show.
  void CreatePages() { CurrentPageIndex = 0; }
  // Another tab was selected, by mouse or keyboard. Returns the page to
  // hide, or nothing when the page on show stays.
  std::optional<int> ShowPage(int index);

 private:
  std::array<std::unique_ptr<SelectionPage>, kPageCount> pages_;
};

// A window whose template holds a tab control: the host builds the tabs and
// their pages from it.
class TabbedDialog {
 public:
  virtual TAB_Ctrl& tabControl() = 0;

 protected:
  ~TabbedDialog() = default;
};

}  // namespace vertora
