// Which form each (tab, radio button) choice of the selector opens, and the
// registry of every form class by name.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "forms/calculator_form.h"
#include "forms/dialog.h"

namespace vertora {

struct CatalogueRow {
  int tab = 0;
  int radio = 0;
  int templateId = 0;
  std::string_view className;
};

// The rows in dispatch order (by tab, then ascending radio id).
std::span<const CatalogueRow> CalculatorCatalogue();
// The rows of one tab, in dispatch order.
std::vector<CatalogueRow> CatalogueRowsOfTab(int tab);

// Every calculator form: the catalogue's forms other than the mortgage mode
// menu, then the three forms of that menu.
std::span<const FormSpec* const> AllForms();
const FormSpec* FindForm(std::string_view className);

// A new window object for a class name; nullptr for a class not built.
std::unique_ptr<Dialog> CreateDialog(std::string_view className);

}  // namespace vertora
