/*
 * Builds the selector's six pages from a table pairing each tab's text with a factory, and keeps
 * the process-wide page-on-show index and page pointers. TAB_Ctrl owns the pages, fills
 * SelectionPageTable on construction and clears it to nulls on destruction; ShowPage moves
 * CurrentPageIndex.
 */
#include "app/selection_pages.h"

namespace vertora {

int CurrentPageIndex = 0;
std::array<SelectionPage*, kPageCount> SelectionPageTable{};

namespace {

struct PageEntry {
  std::u16string_view tabText;
  std::unique_ptr<SelectionPage> (*make)();
};

template <class Page>
std::unique_ptr<SelectionPage> Make() {
  return std::make_unique<Page>();
}

// By tab index. Page 4's own title says "6." while its tab says "5.".
constexpr std::array<PageEntry, kPageCount> kPages = {{
    {u"1. Enterprise financial ratios", Make<CTabThree>},
    {u"2. Staff accounting", Make<CTabOne>},
    {u"3. Solvency ratios", Make<CTabFour>},
    {u"4. Enterprise economics", Make<CTabFive>},
    {u"5. Discounting \\ Project economics \\ Mortgage calc.", Make<CTabSix>},
    {u"6. Financial calculator", Make<CTabSeven>},
}};

}  // namespace

TAB_Ctrl::TAB_Ctrl() {
  for (int index = 0; index < PageCount; ++index) {
    pages_[index] = kPages[index].make();
    SelectionPageTable[index] = pages_[index].get();
  }
}

TAB_Ctrl::~TAB_Ctrl() {
  SelectionPageTable.fill(nullptr);
}

std::u16string_view SelectorTabText(int index) {
  return kPages.at(index).tabText;
}

std::u16string_view TAB_Ctrl::tabText(int index) const {
  return kPages.at(index).tabText;
}

std::optional<int> TAB_Ctrl::ShowPage(int index) {
  // An index equal to the current one or outside 0 to PageCount - 1 changes nothing; from page 2,
  // ShowPage(4) sets the index to 4 and returns 2.
  if (index == CurrentPageIndex || index < 0 || index >= PageCount) return std::nullopt;
  const int hidden = CurrentPageIndex;
  CurrentPageIndex = index;
  return hidden;
}

}  // namespace vertora
