#include "ratios/ratio_forms.h"

#include <vector>

namespace vertora {

std::span<const FormSpec> ProfitabilityRatioForms() {
  static const std::vector<FormSpec> forms = {};
  return forms;
}

}  // namespace vertora
