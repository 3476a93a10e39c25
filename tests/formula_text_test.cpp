// The formula a form shows is the formula it computes: every result's text,
// evaluated over seeded inputs, equals its compiled formula bit for bit, and
// every guard's text holds exactly where the guard does.
#include "forms/formula_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/form_formulas.h"
#include "economics/economics_forms.h"
#include "forms/number_text.h"
#include "forms/utf.h"
#include "investment/investment_forms.h"
#include "ratios/ratio_forms.h"

namespace vertora {
namespace {

// The 46 calculator forms of the ratios, economics and investment pages.
std::vector<const FormSpec*> CalculatorForms() {
  std::vector<const FormSpec*> forms;
  for (auto family : {EnterpriseRatioForms, ProfitabilityRatioForms, StaffRatioForms,
                      BreakEvenForms, CostBehaviourForms, TargetProfitForms, CapitalStructureForms,
                      TurnoverForms, InvestmentReturnForms, MortgageForms}) {
    for (const FormSpec& form : family()) forms.push_back(&form);
  }
  return forms;
}

bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A text the input's rule accepts: zero, small and round figures shared
// between inputs (so that differences and guards meet zero), decimals over
// many magnitudes, and now and then a figure near or past a double's range.
std::string InputText(InputRule rule, std::mt19937_64& random) {
  const auto pick = [&](int below) { return static_cast<int>(random() % below); };
  std::string text;
  switch (pick(10)) {
    case 0:
      text = "0";
      break;
    case 1:
    case 2:
      text = std::to_string(std::vector<int>{1, 2, 3, 5, 10, 12, 100}[pick(7)]);
      break;
    case 3: {  // past or near a double's range
      text = "1" + std::string(static_cast<std::size_t>(100 + pick(240)), '0');
      break;
    }
    default: {
      const int digits = 1 + pick(15);
      for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + pick(10));
      if (rule != InputRule::Natural && pick(2) == 0) {
        const int point = pick(digits);
        text.insert(text.begin() + point, '.');
        if (point == 0) text.insert(text.begin(), '0');
      }
    }
  }
  if (rule == InputRule::SignedReal && pick(2) == 0) text.insert(text.begin(), '-');
  return text;
}

TEST(FormulaTextTest, EveryCalculatorResultAndGuardHasItsText) {
  const auto forms = CalculatorForms();
  EXPECT_EQ(forms.size(), 46u);
  std::size_t results = 0;
  for (const FormSpec* form : forms) {
    SCOPED_TRACE(form->className);
    const FormFormulas* texts = FormulasOf(*form);
    ASSERT_NE(texts, nullptr) << "no formula texts";
    for (const Section& section : form->sections) {
      // Throws when a result or guard has no text or a text names what the section lacks.
      EXPECT_NO_THROW(SectionFormulas(*form, *texts, section));
      results += section.results.size();
    }
    // No text for a result the form no longer has.
    for (const FormulaLine& line : texts->results) {
      EXPECT_NE(form->resultNamed(line.name), nullptr) << line.name;
      EXPECT_FALSE(line.title.empty()) << line.name;
    }
  }
  EXPECT_GE(results, 50u);
  EXPECT_EQ(AllFormulas().size(), forms.size());
}

TEST(FormulaTextTest, TheFormulaShownIsTheFormulaComputed) {
  std::mt19937_64 random(20261218);
  constexpr int kCasesPerSection = 300;
  int compared = 0;
  int guarded = 0;
  for (const FormSpec* form : CalculatorForms()) {
    const FormFormulas* texts = FormulasOf(*form);
    ASSERT_NE(texts, nullptr) << form->className;
    for (const Section& section : form->sections) {
      const SectionFormulas formulas(*form, *texts, section);
      std::vector<double> numbers(section.inputs.size());
      for (int c = 0; c < kCasesPerSection; ++c) {
        std::string typed;
        for (std::size_t i = 0; i < section.inputs.size(); ++i) {
          const std::string text = InputText(section.inputs[i].rule, random);
          ASSERT_FALSE(Rejects(section.inputs[i], U16(text))) << text;
          numbers[i] = ParseNumber(text);
          typed += " " + std::string(section.inputs[i].name) + "=" + text;
        }
        SCOPED_TRACE(std::string(form->className) + typed);
        const Values values(numbers);
        bool anyHolds = false;
        for (std::size_t g = 0; g < section.guards.size(); ++g) {
          const bool holds = section.guards[g].holds(values);
          EXPECT_EQ(formulas.guardHolds(g, values), holds) << formulas.shownGuard(g);
          anyHolds = anyHolds || holds;
        }
        if (anyHolds) {
          ++guarded;  // the form shows NaN and the explanation names the guard
          continue;
        }
        for (std::size_t r = 0; r < section.results.size(); ++r) {
          const double computed = section.results[r].formula(values);
          const double shown = formulas.result(r, values);
          ++compared;
          if (!SameDouble(computed, shown)) {
            ADD_FAILURE() << section.results[r].name << ": computed " << computed << ", text "
                          << formulas.resultLine(r).formula << " gives " << shown;
          }
        }
      }
    }
  }
  // Enough of both kinds that neither path goes untested.
  EXPECT_GT(compared, 10000);
  EXPECT_GT(guarded, 500);
}

// A form whose result lost its text, or whose text names a field it lacks,
// fails the sweep's fixture rather than showing nothing.
TEST(FormulaTextTest, MissingOrWrongTextsAreFaults) {
  const FormSpec form = {"TWO",
                         "",
                         0,
                         {{.inputs = {{1, "a", rules::S, u"a"}, {2, "b", rules::S, u"b"}},
                           .guards = {{[](Values v) { return v[1] == 0; }}},
                           .results = {{3, "ratio", ResultFormat::TwoDecimals,
                                        [](Values v) { return v[0] / v[1]; }}}}}};
  const std::vector<std::pair<FormFormulas, std::string>> faults = {
      {{"TWO", {}, {"b == 0"}}, "result ratio has no formula text"},
      {{"TWO", {{"ratio", "Ratio", "a / c"}}, {"b == 0"}}, "no input or term c"},
      {{"TWO", {{"ratio", "Ratio", "a / b"}}, {}}, "1 guards, 0 guard texts"},
      {{"TWO", {{"ratio", "Ratio", "a / (b"}}, {"b == 0"}}, ") expected"},
      {{"TWO", {{"ratio", "Ratio", "a / b +"}}, {"b == 0"}}, "a number, name or ( expected"},
      {{"TWO", {{"ratio", "Ratio", "cbrt(a)"}}, {"b == 0"}}, "no function cbrt"},
      {{"TWO", {{"ratio", "Ratio", "t"}}, {"b == 0"}, {{"t", "T", "t + a"}}}, "term t loops"},
  };
  for (const auto& [texts, why] : faults) {
    try {
      SectionFormulas(form, texts, form.sections[0]);
      ADD_FAILURE() << "accepted: " << why;
    } catch (const FormulaError& fault) {
      EXPECT_NE(std::string(fault.what()).find(why), std::string::npos) << fault.what();
    }
  }
}

// Written out for people: the operators they read, negative numbers in
// brackets where they follow an operator, only the branch an `if` takes.
TEST(FormulaTextTest, ShownByNameAndWithNumbers) {
  const FormSpec form = {
      "SHOWN",
      "",
      0,
      {{.inputs = {{1, "net_profit", rules::S, u"p"}, {2, "total_assets", rules::S, u"t"}}}}};
  const FormFormulas texts = {"SHOWN", {}, {}, {{"half", "half of it", "net_profit * 0.5"}}};
  const SectionFormulas formulas(form, texts, form.sections[0]);
  const std::vector<double> numbers = {-15, 300};
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"net_profit / total_assets * 100", "net profit / total assets \u00d7 100",
       "\u221215 / 300 \u00d7 100"},
      {"total_assets - net_profit", "total assets \u2212 net profit", "300 \u2212 (\u221215)"},
      {"-(half) ^ 2", "\u2212(half of it)^2", "\u2212(\u22127.5)^2"},
      {"if(net_profit < 0, 0, total_assets) + sqrt(total_assets)",
       "if(net profit is below 0, 0, total assets) + sqrt(total assets)", "0 + sqrt(300)"},
  };
  for (const auto& [text, byName, withNumbers] : cases) {
    const Formula formula(text);
    EXPECT_EQ(formulas.shownByName(formula), byName);
    EXPECT_EQ(formulas.shownWithNumbers(formula, numbers), withNumbers);
  }
  EXPECT_EQ(ShownNumber(1.0 / 3), "0.3333333333333333");
  EXPECT_EQ(ShownNumber(-0.05), "\u22120.05");
}

}  // namespace
}  // namespace vertora
