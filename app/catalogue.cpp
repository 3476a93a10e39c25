/*
 * Holds the selector's fixed table, which maps each tab and radio button id to a dialog template
 * id and the class name of the form it opens. CalculatorCatalogue hands out the whole table, and
 * CatalogueRowsOfTab copies out the rows of one tab. The rows stay in the table's order, which the
 * registry and the manual use to order their forms.
 */
#include "app/catalogue.h"

#include "investment/investment_forms.h"

namespace vertora {
namespace {

// Keep rows grouped by tab with radio ids ascending inside each tab, because callers take this
// order as dispatch order. The tab 4 row names kMortgageMenuClass rather than a form, and
// CreateDialog builds the mode menu for that name. The radio ids are checked only within one tab,
// so 1010 occurs under tabs 0, 2, 3, 4 and 5.
constexpr CatalogueRow kRows[] = {
    {0, 1007, 325, "ALTMAN_Z_3"},
    {0, 1008, 326, "ROA_3_2"},
    {0, 1009, 328, "BSR_3_3"},
    {0, 1010, 329, "ABSOLIUTAUS_MOKUMO_KOEF_3_4"},
    {0, 1011, 327, "BTMK_3_5"},
    {0, 1012, 330, "ILGALAIKIU_SKOLU_KEOF_3_6"},
    {0, 1013, 331, "APYVARTINIO_KAPITALO_KOEF_3_7"},
    {0, 1014, 332, "APYVARTINIO_KAPITALO_APYV_3_8"},
    {1, 1004, 320, "DARBUOTOJU_TEKAMUMAS"},
    {1, 1005, 319, "DU_ADMINISTRACIJOS_DARBUOTOJAI"},
    {2, 1008, 333, "GRYN_PARD_PELNINGUMAS_4_1"},
    {2, 1009, 334, "GRYNOJO_VEIKL_RENTAB_ROD_4_2"},
    {2, 1010, 335, "NUOSAVO_KAPITALO_PELNINGUMAS_4_3"},
    {2, 1011, 336, "GRYNOJO_PINIGU_SRAUTO_GRI_IS_PARD_4_4"},
    {2, 1012, 337, "GRYN_PIN_SR_GRAZA_IS_TT_4_5"},
    {2, 1013, 338, "GRYN_PINIGU_SR_IR_PELNAS_4_6"},
    {2, 1014, 339, "PINIGU_SR_IR_ISLAIDU_ATITIKIMAS_4_7"},
    {2, 1015, 340, "VISU_ISIP_APM_PINIG_KOEF_4_8"},
    {3, 1009, 341, "LUZIO_TASKAS_5_1"},
    {3, 1010, 342, "LUZIO_TASKAS_VIENETAIS_5_2"},
    {3, 1011, 343, "RIBINIS_PELNAS_5_3"},
    {3, 1012, 344, "MASTO_EKONOMIJA_5_4"},
    {3, 1013, 350, "OPTIMALUS_SKOLINTO_KAPITALO_DYDIS_5_5"},
    {3, 1014, 351, "KINTAMOS_ISLAIDOS_MIN_MAX_5_6"},
    {3, 1015, 352, "KINTAMOS_ISLAIDOS_MAZIUSI_KVADRATAI_5_7"},
    {3, 1016, 353, "PASTOVIOS_ISLAIDOS_MAZIAUSI_KVADRATAI_5_8"},
    {3, 1018, 348, "NORIMAS_GAUTI_PELNAS_5_9"},
    {3, 1019, 349, "NORIMAS_GAUTI_PELNAS_PO_MOK_5_11"},
    {3, 1020, 354, "PINIGU_APYVARTOS_CIKLO_TRUKME_5_12"},
    {3, 1021, 359, "PPRODUKCIJOS_BUVIMO_SANDELIUOSE_L_DIEN_5_13"},
    {3, 1022, 355, "ATSARGU_APYVARTUMAS_KARTAIS_5_14"},
    {3, 1023, 356, "ATSARGU_APYVARTUMAS_DIENOMIS_5_15"},
    {3, 1024, 357, "vTURTO_APYVARTUMAS_KARTAIS_5_16"},
    {3, 1025, 358, "DEBITORINIO_ISISKOLINIMO_APYV_DIENOMIS_5_17"},
    {3, 1026, 346, "OPTIMALUS_UZSAKYMAS_5_18"},
    {3, 1027, 347, "INVESTICIJOS_I_ATSARGAS_ESANT_OUD_5_19"},
    {3, 1028, 345, "KAPITALO_KAINA_5_20"},
    {4, 1010, 360, "ROI_6_1"},
    {4, 1011, 361, "EVA_6_2"},
    {4, 1012, 362, "ROCE_6_3"},
    {4, 1013, 363, "ARR_6_4"},
    {4, 1014, 364, "DISCOUNTING_6_5"},
    {4, 1015, 365, "COMPOUNDING_6_6"},
    {4, 1016, 368, kMortgageMenuClass},
    {5, 1010, 371, "TVM"},
    {5, 1011, 372, "ICONV"},
    {5, 1012, 373, "CASH_FLOWS"},
    {5, 1013, 374, "DATED_CASH_FLOWS"},
    {5, 1014, 375, "LOAN_PLANNER"},
    {5, 1015, 376, "DEPRECIATION"},
    {5, 1016, 377, "BOND"},
    {5, 1017, 378, "DATE"},
    {5, 1018, 379, "STATISTICS"},
    {5, 1019, 380, "PROFIT_MARGIN"},
    {5, 1020, 381, "PERCENT_CHANGE"},
    {5, 1021, 382, "BREAK_EVEN"},
};

}  // namespace

// The span views the static array directly, so it stays valid for the whole run and costs no copy.
std::span<const CatalogueRow> CalculatorCatalogue() {
  return kRows;
}

// Copies the matching rows in table order with a linear scan. For example, tab 1 yields two rows
// (radios 1004 and 1005), and a tab with no rows yields an empty vector.
std::vector<CatalogueRow> CatalogueRowsOfTab(int tab) {
  std::vector<CatalogueRow> rows;
  for (const auto& row : kRows) {
    if (row.tab == tab) rows.push_back(row);
  }
  return rows;
}

}  // namespace vertora
