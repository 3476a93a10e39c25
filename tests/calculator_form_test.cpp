// The one section handler that every form runs, on a small two-section form.
#include "forms/calculator_form.h"

#include <gtest/gtest.h>

#include "forms/memory_host.h"

namespace vertora {
namespace {

using namespace rules;

// A quotient section on button 1 and a guarded section with a message on 3.
const FormSpec& TestForm() {
  static const FormSpec form{
      "TEST_FORM",
      "2. ROA (Return on Assets)",
      326,
      {{.button = 1,
        .inputs = {{10, "a", S, u"A must be real number !!!"},
                   {11, "b", U, u"B must be real possitive number !!!", u"_OTHER_"}},
        .guards = {{[](Values v) { return v[1] == 0; }}},
        .results =
            {{20, "quotient", ResultFormat::TwoDecimals, [](Values v) { return v[0] / v[1]; }},
             {21, "product", ResultFormat::SixDecimals, [](Values v) { return v[0] * v[1]; }}}},
       {.button = 3,
        .name = "ok_c",
        .inputs = {{12, "c", N, u"C must be possitive natural number !!!"}},
        .guards = {{[](Values v) { return v[0] > 10; }, u"C must not exceed 10 !!!"}},
        .results = {{22, "c_copy", ResultFormat::FourDecimals, [](Values v) { return v[0]; }}}}}};
  return form;
}

struct Press {
  std::vector<std::pair<int, std::u16string>> fields;
  std::vector<int> buttons;
  std::vector<ShownMessage> messages;
  std::vector<std::pair<int, std::u16string>> results;
};

class SectionHandlerTest : public testing::TestWithParam<Press> {};

TEST_P(SectionHandlerTest, ShowsMessagesInReadingOrderThenResults) {
  const Press& press = GetParam();
  CalculatorForm form(TestForm());
  MemoryHost host;
  for (const auto& [id, text] : press.fields) host.setItemText(id, text);

  for (int button : press.buttons) host.press(form, button);

  EXPECT_EQ(host.messages(), press.messages);
  for (const auto& [id, text] : press.results) {
    EXPECT_EQ(host.itemText(id), text) << "field " << id;
  }
  // A press never changes an input.
  for (const auto& [id, text] : press.fields) EXPECT_EQ(host.itemText(id), text);
}

const ShownMessage kBadA{u"A must be real number !!!", u"ERROR !!!"};
const ShownMessage kBadB{u"B must be real possitive number !!!", u"_OTHER_"};

INSTANTIATE_TEST_SUITE_P(
    Presses, SectionHandlerTest,
    testing::Values(
        // Every field empty: one box per input in reading order, then NaN everywhere.
        Press{{}, {1}, {kBadA, kBadB}, {{20, u"NaN"}, {21, u"NaN"}}},
        // One bad field among good ones: one box.
        Press{{{10, u"1"}, {11, u"-2"}}, {1}, {kBadB}, {{20, u"NaN"}}},
        Press{{{10, u"x"}, {11, u"2"}}, {1}, {kBadA}, {{20, u"NaN"}, {21, u"NaN"}}},
        // Good figures: every result with its format.
        Press{{{10, u"1"}, {11, u"8"}}, {1}, {}, {{20, u"0.13"}, {21, u"8.000000"}}},
        // A silent guard: "0", "0.0" and "00" alike.
        Press{{{10, u"1"}, {11, u"0.0"}}, {1}, {}, {{20, u"NaN"}, {21, u"NaN"}}},
        Press{{{10, u"1"}, {11, u"00"}}, {1}, {}, {{20, u"NaN"}}},
        // A guard with a message shows it captioned as an error.
        Press{{{12, u"11"}}, {3}, {{u"C must not exceed 10 !!!", u"ERROR !!!"}}, {{22, u"NaN"}}},
        // One section's press leaves the other's results as they were.
        Press{{{10, u"1"}, {11, u"8"}, {12, u"7"}}, {1, 3}, {}, {{20, u"0.13"}, {22, u"7.0000"}}},
        Press{{{12, u"7"}}, {3}, {}, {{20, u""}, {22, u"7.0000"}}},
        // Cancel ends the form; later presses do nothing.
        Press{{{10, u"1"}, {11, u"8"}}, {2, 1}, {}, {{20, u""}}}));

TEST(SectionHandlerTest, ASecondPressWithCorrectedFieldReplacesNaN) {
  CalculatorForm form(TestForm());
  MemoryHost host;
  host.setItemText(10, u"3");
  host.press(form, 1);
  EXPECT_EQ(host.itemText(20), u"NaN");
  host.setItemText(11, u"4");
  host.press(form, 1);
  EXPECT_EQ(host.itemText(20), u"0.75");
  host.press(form, 1);
  EXPECT_EQ(host.itemText(20), u"0.75");
}

// A third on button 1, into field 20, which button 3 reads and triples.
const FormSpec& ChainForm() {
  static const FormSpec form{
      "CHAIN_FORM",
      "2. ROA (Return on Assets)",
      326,
      {{.inputs = {{10, "a", S, u"A must be real number !!!"}},
        .results = {{20, "third", ResultFormat::TwoDecimals, [](Values v) { return v[0] / 3; }}}},
       {.button = 3,
        .name = "triple",
        .inputs = {{20, "third", S, u"Third must be real number !!!"}},
        .results = {{22, "whole", ResultFormat::SixDecimals, [](Values v) { return 3 * v[0]; }}}}}};
  return form;
}

// A figure a press wrote goes on at full precision while its text stands;
// a text typed into the field, even one typed back later, stands for itself.
TEST(SectionHandlerTest, AWrittenFigureIsReadAtFullPrecisionUntilTypedOver) {
  CalculatorForm form(ChainForm());
  MemoryHost host;
  host.setItemText(10, u"1");
  host.press(form, 1);
  host.press(form, 3);
  EXPECT_EQ(host.itemText(20), u"0.33");
  EXPECT_EQ(host.itemText(22), u"1.000000");
  host.setItemText(20, u"0.5");
  host.press(form, 3);
  EXPECT_EQ(host.itemText(22), u"1.500000");
  host.setItemText(20, u"0.33");
  host.press(form, 3);
  EXPECT_EQ(host.itemText(22), u"0.990000");
}

// Each lookup finds its own kind only: an input's name is no result's, and
// nameOf covers inputs, results and section buttons alike.
TEST(FormSpecTest, FindsControlsByName) {
  const FormSpec& form = TestForm();
  ASSERT_NE(form.inputNamed("b"), nullptr);
  EXPECT_EQ(form.inputNamed("b")->id, 11);
  EXPECT_EQ(form.inputNamed("c")->id, 12);
  ASSERT_NE(form.resultNamed("product"), nullptr);
  EXPECT_EQ(form.resultNamed("product")->id, 21);
  ASSERT_NE(form.sectionNamed("ok_c"), nullptr);
  EXPECT_EQ(form.sectionNamed("ok_c")->button, 3);
  EXPECT_EQ(form.sectionNamed("ok")->button, 1);

  EXPECT_EQ(form.inputNamed("quotient"), nullptr);
  EXPECT_EQ(form.resultNamed("a"), nullptr);
  EXPECT_EQ(form.sectionNamed("a"), nullptr);
  EXPECT_EQ(form.inputNamed(""), nullptr);
  EXPECT_EQ(form.inputNamed("A"), nullptr);

  EXPECT_EQ(form.nameOf(10), "a");
  EXPECT_EQ(form.nameOf(22), "c_copy");
  EXPECT_EQ(form.nameOf(1), "ok");
  EXPECT_EQ(form.nameOf(3), "ok_c");
  EXPECT_EQ(form.nameOf(2), "");  // Cancel is no section's button
  EXPECT_EQ(form.nameOf(99), "");
}

}  // namespace
}  // namespace vertora
