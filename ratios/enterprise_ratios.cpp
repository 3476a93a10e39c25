#include "ratios/ratio_forms.h"

#include <vector>

namespace vertora {
namespace {

constexpr auto U = InputRule::UnsignedReal;
constexpr auto S = InputRule::SignedReal;
constexpr auto Percent2 = ResultFormat::TwoDecimals;

const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"ROA_3_2",
       326,
       {{.inputs = {{1017, S, u"Net profit must be real number !!!"},
                    {1018, S, u"Total assets must be real number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1020, Percent2, [](Values v) { return v[0] / v[1] * 100; }}}}}},
  };
  return forms;
}

}  // namespace

std::span<const FormSpec> EnterpriseRatioForms() { return Forms(); }

}  // namespace vertora
