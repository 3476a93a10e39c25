#include <vector>

#include "economics/economics_forms.h"

namespace vertora {
namespace {

using namespace rules;
constexpr auto Money = ResultFormat::TwoDecimals;
constexpr auto Percent4 = ResultFormat::FourDecimals;

constexpr int kSecondOkButton = 3;

const std::vector<FormSpec>& Forms() {
  static const std::vector<FormSpec> forms = {
      {"LUZIO_TASKAS_5_1",
       341,
       {// v, Q, F: the unit price that covers all costs at the planned quantity.
        {.inputs = {{1113, U, u"Variable cost must be real possitive number !!!"},
                    {1114, N, u"Production quantity in units must be possitive natural number !!!"},
                    {1115, U, u"Fixed cost must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] == 0; }}},
         .results = {{1116, Money, [](Values v) { return v[2] / v[1] + v[0]; }}}},
        // p, v, F: break-even sales in money, the break-even quantity times the price.
        {.button = kSecondOkButton,
         .inputs = {{1119, U, u"Unit cost must be real possitive number !!!"},
                    {1121, U, u"Unit variable cost must be real possitive number !!!"},
                    {1124, U, u"Fixed cost must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[0] - v[1] == 0; }}},
         .results = {{1122, Money, [](Values v) { return v[2] / (v[0] - v[1]) * v[0]; }}}}}},

      {"LUZIO_TASKAS_VIENETAIS_5_2",
       342,
       {// v, F, p: the break-even quantity from unit figures.
        {.inputs = {{1122, U, u"Variable cost must be real possitive number !!!"},
                    {1123, U, u"Fixed cost must be real possitive number !!!"},
                    {1124, U, u"Unit price must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[2] - v[0] == 0; }}},
         .results = {{1125, Money, [](Values v) { return v[1] / (v[2] - v[0]); }}}},
        // R, VC, F, Q: the break-even quantity from totals; (R - VC) / Q is the unit margin.
        {.button = kSecondOkButton,
         .inputs = {{1128, U, u"Pardavimų pajamos must be real possitive number !!!"},
                    {1130, U, u"Variable cost must be real possitive number !!!"},
                    {1133, U, u"Fixed cost must be real possitive number !!!"},
                    {1135, N, u"Production in units must be possitive natural number !!!"}},
         .guards = {{[](Values v) { return v[3] == 0; }},
                    {[](Values v) { return v[0] - v[1] == 0; }}},
         .results = {{1131, Money, [](Values v) { return v[2] / ((v[0] - v[1]) / v[3]); }}}}}},

      {"RIBINIS_PELNAS_5_3",
       343,
       {{.inputs = {{1130, S, u"Sales revenue must be real number !!!"},
                    {1131, U, u"Variable cost must be real possitive number !!!"}},
         .guards = {},
         .results = {{1132, Money, [](Values v) { return v[0] - v[1]; }}}}}},

      {"MASTO_EKONOMIJA_5_4",
       344,
       // E1, Q1, E2, Q2. Only equal amounts are guarded: a zero amount at
       // point 1 or zero figures at point 2 divide as doubles do.
       {{.inputs = {{1138, U,
                     u"Total production expences at point No.1 must be real possitive number !!!"},
                    {1139, U,
                     u"Total production ammount at point No.1 must be real possitive number !!!"},
                    {1140, U,
                     u"Total production expences at point No.2 must be real possitive number !!!"},
                    {1143, U,
                     u"Total production ammount at point No.2 must be real possitive number !!!"}},
         .guards = {{[](Values v) { return v[1] - v[3] == 0; }}},
         .results = {{1141, Percent4,
                      [](Values v) { return ((v[0] / v[1]) / (v[2] / v[3]) - 1) * 100; }}}}}},
  };
  return forms;
}

}  // namespace

std::span<const FormSpec> BreakEvenForms() {
  return Forms();
}

}  // namespace vertora
