#include "investment/investment_forms.h"

#include <vector>

namespace vertora {

std::span<const FormSpec> InvestmentReturnForms() {
  static const std::vector<FormSpec> forms = {};
  return forms;
}

}  // namespace vertora
