/*
 * MAIN_TAB resets the page on show to 0 when its window initialises. Its OK handler finds the page
 * on show through CurrentPageIndex and SelectionPageTable, then runs a modal form for each checked
 * row in catalogue order. CAboutDlg fills its link text at initialisation.
 */
#include "app/selector.h"

#include <algorithm>
#include <memory>

#include "app/catalogue.h"
#include "forms/choice_menu.h"
#include "forms/utf.h"

namespace vertora {

MAIN_TAB::MAIN_TAB() : Dialog(kSelectorTemplateId) {
  bindCommand(kOkButton, [this](DialogHost& host) { dispatch(host); });
}

void MAIN_TAB::onInitDialog(DialogHost& /*host*/) {
  tabs_.CreatePages();
}

void MAIN_TAB::dispatch(DialogHost& host) {
  const int index = CurrentPageIndex;
  if (index < 0 || index >= kPageCount) {
    host.messageBox(u"ERROR !!!", u"WARRNING !!!");
    return;
  }
  const SelectionPage* page = SelectionPageTable[index];
  if (page == nullptr) return;
  const std::vector<CatalogueRow> rows = CatalogueRowsOfTab(index);
  // Checked first so that a page with no radio checked gets one message instead of a silent loop.
  const bool chosen = std::any_of(rows.begin(), rows.end(), [page](const CatalogueRow& row) {
    return page->isButtonChecked(row.radio);
  });
  if (!chosen) return SayNothingChosen(*this, host);
  for (const CatalogueRow& row : rows) {
    if (!page->isButtonChecked(row.radio)) continue;
    // A form not built yet opens nothing.
    if (const std::unique_ptr<Dialog> form = CreateDialog(row.className)) host.runModal(*form);
  }
}

void CAboutDlg::onInitDialog(DialogHost& host) {
  host.setItemText(kAboutLinkId, U16(VERTORA_WEB_ADDRESS));
}

}  // namespace vertora
