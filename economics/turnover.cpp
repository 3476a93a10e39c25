#include "economics/economics_forms.h"

#include <vector>

namespace vertora {

std::span<const FormSpec> TurnoverForms() {
  static const std::vector<FormSpec> forms = {};
  return forms;
}

}  // namespace vertora
