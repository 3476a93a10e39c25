#include "investment/investment_forms.h"

#include <vector>

namespace vertora {

std::span<const FormSpec> MortgageForms() {
  static const std::vector<FormSpec> forms = {};
  return forms;
}

std::unique_ptr<Dialog> CreateMortgageMenu() { return nullptr; }

}  // namespace vertora
