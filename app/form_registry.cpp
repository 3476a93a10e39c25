// The registry of forms: each family of forms is built the first time one
// of its forms is asked for, so that a run that uses one form builds one
// family, and only a list of them all builds every family.
#include <algorithm>
#include <vector>

#include "app/catalogue.h"
#include "economics/economics_forms.h"
#include "finance/financial_forms.h"
#include "investment/investment_forms.h"
#include "ratios/ratio_forms.h"

namespace vertora {
namespace {

using FormFamily = std::span<const FormSpec> (*)();

// Names the family function to call for one class name, so that FindForm can build only the family
// that holds that form.
struct FormHome {
  std::string_view className;
  FormFamily family;
};

// Which family describes each form, families in the order they are listed.
constexpr FormHome kHomes[] = {
    {"ALTMAN_Z_3", EnterpriseRatioForms},
    {"ROA_3_2", EnterpriseRatioForms},
    {"BSR_3_3", EnterpriseRatioForms},
    {"ABSOLIUTAUS_MOKUMO_KOEF_3_4", EnterpriseRatioForms},
    {"BTMK_3_5", EnterpriseRatioForms},
    {"ILGALAIKIU_SKOLU_KEOF_3_6", EnterpriseRatioForms},
    {"APYVARTINIO_KAPITALO_KOEF_3_7", EnterpriseRatioForms},
    {"APYVARTINIO_KAPITALO_APYV_3_8", EnterpriseRatioForms},
    {"GRYN_PARD_PELNINGUMAS_4_1", ProfitabilityRatioForms},
    {"GRYNOJO_VEIKL_RENTAB_ROD_4_2", ProfitabilityRatioForms},
    {"NUOSAVO_KAPITALO_PELNINGUMAS_4_3", ProfitabilityRatioForms},
    {"GRYNOJO_PINIGU_SRAUTO_GRI_IS_PARD_4_4", ProfitabilityRatioForms},
    {"GRYN_PIN_SR_GRAZA_IS_TT_4_5", ProfitabilityRatioForms},
    {"GRYN_PINIGU_SR_IR_PELNAS_4_6", ProfitabilityRatioForms},
    {"PINIGU_SR_IR_ISLAIDU_ATITIKIMAS_4_7", ProfitabilityRatioForms},
    {"VISU_ISIP_APM_PINIG_KOEF_4_8", ProfitabilityRatioForms},
    {"DARBUOTOJU_TEKAMUMAS", StaffRatioForms},
    {"DU_ADMINISTRACIJOS_DARBUOTOJAI", StaffRatioForms},
    {"LUZIO_TASKAS_5_1", BreakEvenForms},
    {"LUZIO_TASKAS_VIENETAIS_5_2", BreakEvenForms},
    {"RIBINIS_PELNAS_5_3", BreakEvenForms},
    {"MASTO_EKONOMIJA_5_4", BreakEvenForms},
    {"KINTAMOS_ISLAIDOS_MIN_MAX_5_6", CostBehaviourForms},
    {"KINTAMOS_ISLAIDOS_MAZIUSI_KVADRATAI_5_7", CostBehaviourForms},
    {"PASTOVIOS_ISLAIDOS_MAZIAUSI_KVADRATAI_5_8", CostBehaviourForms},
    {"NORIMAS_GAUTI_PELNAS_5_9", TargetProfitForms},
    {"NORIMAS_GAUTI_PELNAS_PO_MOK_5_11", TargetProfitForms},
    {"OPTIMALUS_SKOLINTO_KAPITALO_DYDIS_5_5", CapitalStructureForms},
    {"KAPITALO_KAINA_5_20", CapitalStructureForms},
    {"PINIGU_APYVARTOS_CIKLO_TRUKME_5_12", TurnoverForms},
    {"PPRODUKCIJOS_BUVIMO_SANDELIUOSE_L_DIEN_5_13", TurnoverForms},
    {"ATSARGU_APYVARTUMAS_KARTAIS_5_14", TurnoverForms},
    {"ATSARGU_APYVARTUMAS_DIENOMIS_5_15", TurnoverForms},
    {"vTURTO_APYVARTUMAS_KARTAIS_5_16", TurnoverForms},
    {"DEBITORINIO_ISISKOLINIMO_APYV_DIENOMIS_5_17", TurnoverForms},
    {"OPTIMALUS_UZSAKYMAS_5_18", TurnoverForms},
    {"INVESTICIJOS_I_ATSARGAS_ESANT_OUD_5_19", TurnoverForms},
    {"ROI_6_1", InvestmentReturnForms},
    {"EVA_6_2", InvestmentReturnForms},
    {"ROCE_6_3", InvestmentReturnForms},
    {"ARR_6_4", InvestmentReturnForms},
    {"DISCOUNTING_6_5", InvestmentReturnForms},
    {"COMPOUNDING_6_6", InvestmentReturnForms},
    {"PASKOLOS_6_7", MortgageForms},
    {"PASKOLOS_GRAF_6_7", MortgageForms},
    {"PASKOLOS_DALINAI_APMOKETOS_6_7", MortgageForms},
    {"TVM", TimeValueForms},
    {"ICONV", TimeValueForms},
    {"CASH_FLOWS", CashFlowForms},
    {"DATED_CASH_FLOWS", CashFlowForms},
    {"LOAN_PLANNER", LoanPlannerForms},
    {"DEPRECIATION", DepreciationForms},
    {"BOND", BondForms},
    {"DATE", DateForms},
    {"STATISTICS", StatisticsForms},
    {"PROFIT_MARGIN", SolveKeyForms},
    {"PERCENT_CHANGE", SolveKeyForms},
    {"BREAK_EVEN", SolveKeyForms},
};

// Calls the family function on every lookup and searches its forms linearly. It returns nullptr
// when kHomes points a name at a family that has no such form.
const FormSpec* FindInFamily(FormFamily family, std::string_view className) {
  for (const FormSpec& form : family()) {
    if (form.className == className) return &form;
  }
  return nullptr;
}

// Builds the ordered list that AllForms caches. Families are taken in the order they first appear
// in kHomes, and all their forms are gathered. Those forms are then arranged into catalogue order,
// and the rest follow in family order.
std::vector<const FormSpec*> CollectForms() {
  std::vector<FormFamily> families;
  for (const FormHome& home : kHomes) {
    // Each family appears once per form in kHomes, for example EnterpriseRatioForms eight times.
    // Removing duplicates here means each family is called and listed only once, so its forms are
    // not duplicated.
    if (std::find(families.begin(), families.end(), home.family) == families.end()) {
      families.push_back(home.family);
    }
  }
  std::vector<const FormSpec*> byFamily;
  for (const FormFamily family : families) {
    for (const FormSpec& form : family()) byFamily.push_back(&form);
  }
  // Catalogue order first, then the forms that only the mode menu opens.
  std::vector<const FormSpec*> ordered;
  // Each catalogue row adds the form with the same class name. A row that names no form, such as
  // the mortgage menu row, adds nothing.
  for (const CatalogueRow& row : CalculatorCatalogue()) {
    for (const FormSpec* form : byFamily) {
      if (form->className == row.className) ordered.push_back(form);
    }
  }
  // Appends every form the catalogue did not place, for example the three PASKOLOS_ forms of the
  // mortgage menu, in their family order. The linear find keeps a form from appearing twice.
  for (const FormSpec* form : byFamily) {
    if (std::find(ordered.begin(), ordered.end(), form) == ordered.end()) ordered.push_back(form);
  }
  return ordered;
}

}  // namespace

// The first call builds every family. Later calls return the cached list.
std::span<const FormSpec* const> AllForms() {
  static const std::vector<const FormSpec*> forms = CollectForms();
  return forms;
}

// The name is looked up in kHomes first, so only the one family that holds it is built. A name
// missing from kHomes gives nullptr even if some family holds a form by that name.
const FormSpec* FindForm(std::string_view className) {
  for (const FormHome& home : kHomes) {
    if (home.className == className) return FindInFamily(home.family, className);
  }
  return nullptr;
}

std::unique_ptr<Dialog> CreateDialog(std::string_view className) {
  // The menu name is tested first because it opens the mode menu window rather than a
  // CalculatorForm.
  if (className == kMortgageMenuClass) return CreateMortgageMenu();
  // A name with no form, per FindForm, falls through to nullptr.
  if (const FormSpec* form = FindForm(className)) return std::make_unique<CalculatorForm>(*form);
  return nullptr;
}

}  // namespace vertora
