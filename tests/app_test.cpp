// The selector's OK dispatch and its pages, on the memory host.
#include <gtest/gtest.h>

#include <array>

#include "app/catalogue.h"
#include "app/selector.h"
#include "forms/choice_menu.h"
#include "forms/memory_host.h"

namespace vertora {
namespace {

// The selector with a memory window for itself and for each page.
class SelectorTest : public testing::Test {
 protected:
  SelectorTest() {
    for (int index = 0; index < kPageCount; ++index) {
      selector.tabControl().page(index).attachHost(&pages[index]);
    }
    selector.onInitDialog(host);
  }

  void choose(int tab, int radio) { pages[tab].setChecked(radio, true); }
  void show(int tab) { selector.tabControl().ShowPage(tab); }
  std::vector<int> openedTemplates() const {
    std::vector<int> opened;
    for (const auto& child : host.children()) opened.push_back(child.templateId);
    return opened;
  }

  MAIN_TAB selector;
  MemoryHost host;
  std::array<MemoryHost, kPageCount> pages;
};

TEST_F(SelectorTest, TheTabControlFillsThePageTableWithEachTabsTemplate) {
  constexpr std::array<int, kPageCount> kTemplates = {312, 103, 313, 314, 315, 316};
  for (int index = 0; index < kPageCount; ++index) {
    ASSERT_NE(SelectionPageTable[index], nullptr);
    EXPECT_EQ(SelectionPageTable[index]->templateId(), kTemplates[index]);
  }
  EXPECT_EQ(CurrentPageIndex, 0);
}

TEST(SelectionPageTableTest, IsEmptyOnceTheSelectorIsGone) {
  { MAIN_TAB selector; }
  for (const SelectionPage* page : SelectionPageTable) EXPECT_EQ(page, nullptr);
}

// Each (tab, radio) pair opens its own form, never the form of the same
// radio id on another page; a form not built yet opens nothing.
TEST(SelectorDispatchTest, EachCatalogueChoiceOpensItsForm) {
  for (const CatalogueRow& row : CalculatorCatalogue()) {
    SCOPED_TRACE(std::string(row.className));
    MAIN_TAB selector;
    MemoryHost selectorHost;
    std::array<MemoryHost, kPageCount> pageHosts;
    for (int index = 0; index < kPageCount; ++index) {
      selector.tabControl().page(index).attachHost(&pageHosts[index]);
      // The same radio id selected on every page: only the page on show counts.
      pageHosts[index].setChecked(row.radio, true);
    }
    selector.onInitDialog(selectorHost);
    selector.tabControl().ShowPage(row.tab);
    selectorHost.press(selector, kOkButton);

    // The mortgage menu reports the forms it opened after itself.
    const auto& opened = selectorHost.children();
    if (CreateDialog(row.className) == nullptr) {
      EXPECT_TRUE(opened.empty()) << "form not built yet";
    } else {
      ASSERT_FALSE(opened.empty());
      EXPECT_EQ(opened.front().templateId, row.templateId);
    }
    EXPECT_TRUE(selectorHost.messages().empty());
    EXPECT_FALSE(selectorHost.ended());
  }
}

// Nothing chosen on the page on show (a choice on another page does not
// count): OK opens nothing and says so.
TEST_F(SelectorTest, NothingSelectedOpensNothingAndSaysSo) {
  choose(0, 1008);
  for (int tab = 1; tab < kPageCount; ++tab) {
    show(tab);
    host.press(selector, kOkButton);
  }
  EXPECT_TRUE(host.children().empty());
  const ShownMessage nothingChosen{kNothingChosenText, u"VERTORA"};
  EXPECT_EQ(host.messages(), std::vector<ShownMessage>(kPageCount - 1, nothingChosen));
  EXPECT_FALSE(host.ended());
}

TEST_F(SelectorTest, ASelectionOnAPageNotOnShowIsNotUsed) {
  choose(0, 1008);
  show(2);
  host.press(selector, kOkButton);
  EXPECT_TRUE(host.children().empty());
  show(0);
  host.press(selector, kOkButton);
  EXPECT_EQ(openedTemplates(), std::vector<int>{326});
}

TEST_F(SelectorTest, APageIndexOutOfRangeWarnsAndOpensNothing) {
  choose(0, 1008);
  for (const int index : {-1, kPageCount}) {
    CurrentPageIndex = index;
    host.press(selector, kOkButton);
  }
  const ShownMessage warning{u"ERROR !!!", u"WARRNING !!!"};
  EXPECT_EQ(host.messages(), (std::vector<ShownMessage>{warning, warning}));
  EXPECT_TRUE(host.children().empty());
}

TEST_F(SelectorTest, CancelEndsTheSelector) {
  host.press(selector, kCancelButton);
  EXPECT_TRUE(host.ended());
}

TEST(TabCtrlTest, ShowPageHidesThePageOnShowUnlessItIsSelectedAgain) {
  TAB_Ctrl tabs;
  tabs.CreatePages();
  EXPECT_EQ(tabs.ShowPage(3), std::optional<int>(0));
  EXPECT_EQ(CurrentPageIndex, 3);
  EXPECT_EQ(tabs.ShowPage(3), std::nullopt);
  EXPECT_EQ(tabs.ShowPage(kPageCount), std::nullopt);
  EXPECT_EQ(CurrentPageIndex, 3);
  EXPECT_EQ(tabs.tabText(4), u"5. Discounting \\ Project economics \\ Mortgage calc.");
}

// The pages list their radios in dispatch order, so each page offers
// exactly the catalogue's choices of its tab.
TEST(SelectionPageTemplatesTest, RadiosAreTheCatalogueRowsOfTheirTab) {
  TAB_Ctrl tabs;
  for (int tab = 0; tab < kPageCount; ++tab) {
    SCOPED_TRACE(tab);
    std::vector<int> radios;
    for (const ControlTemplate& control : tabs.page(tab).dialogTemplate().controls) {
      if (control.kind == ControlKind::Radio) radios.push_back(control.id);
    }
    std::vector<int> rows;
    for (const CatalogueRow& row : CatalogueRowsOfTab(tab)) rows.push_back(row.radio);
    EXPECT_EQ(radios, rows);
  }
}

TEST(AboutBoxTest, TheLinkShowsTheProjectsWebAddress) {
  CAboutDlg about;
  MemoryHost host;
  about.onInitDialog(host);
  EXPECT_EQ(host.itemText(kAboutLinkId), u"" VERTORA_WEB_ADDRESS);
}

}  // namespace
}  // namespace vertora
