// The financial ratio forms: message texts that match their input rules, the
// shared behaviour of the eight percentage forms, and layouts that show every
// text. Worked figures are in examples/ratios.jsonl.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue.h"
#include "forms/dialog_template.h"
#include "forms/headless_run.h"
#include "forms/utf.h"
#include "ratios/ratio_forms.h"

namespace vertora {
namespace {

// Gathers pointers to every form in the three ratio families, in the order enterprise,
// profitability, staff, so the tests below can walk all ratio forms as one list.
std::vector<const FormSpec*> RatioForms() {
  std::vector<const FormSpec*> forms;
  for (auto family : {EnterpriseRatioForms(), ProfitabilityRatioForms(), StaffRatioForms()}) {
    for (const FormSpec& form : family) forms.push_back(&form);
  }
  return forms;
}

// The size check comes first so that the substr position cannot go below zero: for "ab" and "xyz"
// it returns false without calling substr. An empty `end` always matches.
bool EndsWith(std::u16string_view text, std::u16string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A message that names the wrong rule sends the user after the wrong fault.
TEST(RatioFormsTest, EveryMessageStatesItsInputsRule) {
  const auto forms = RatioForms();
  // The three families hold 18 forms between them, so adding or removing a ratio form must change
  // this count.
  EXPECT_EQ(forms.size(), 18u);
  for (const FormSpec* form : forms) {
    // Only the first section of each form is checked, and only its inputs.
    for (const Input& input : form->sections.at(0).inputs) {
      SCOPED_TRACE(std::string(form->className) + " field " + std::to_string(input.id));
      // kErrorCaption marks the standard messages. Any other caption is accepted only as the
      // single ALTMAN_Z_3 input, which must still be an unsigned real.
      if (input.caption != kErrorCaption) {
        // The one message in Lithuanian, with its own caption.
        EXPECT_EQ(form->className, "ALTMAN_Z_3");
        EXPECT_EQ(input.rule, InputRule::UnsignedReal);
        continue;
      }
      // Only the end of each message is compared, so the field's own name in front may be
      // anything. A Natural input is accepted with either of the two tail wordings.
      switch (input.rule) {
        case InputRule::SignedReal:
          EXPECT_TRUE(EndsWith(input.message, u" must be real number !!!"));
          break;
        case InputRule::UnsignedReal:
          EXPECT_TRUE(EndsWith(input.message, u" must be real possitive number !!!"));
          break;
        case InputRule::Natural:
          EXPECT_TRUE(EndsWith(input.message, u" mus be natural possitive number !!!") ||
                      EndsWith(input.message, u" must be possitive natural number !!!"));
          break;
        case InputRule::Choice:
        case InputRule::Text:
          ADD_FAILURE() << "the ratio forms read numbers only";
          break;
      }
    }
  }
}

// --- The eight percentage forms -----------------------------------------------------------------

struct PercentageCase {
  // Used both to look up the form and as the name of the generated test.
  std::string_view className;
  // Whether the first input, the numerator, accepts a minus sign.
  bool signedNumerator;
  // Whether the second input, the denominator, accepts a minus sign.
  bool signedDenominator;
};

// gtest calls this to print a parameter in failure output, so a failing case shows its class name
// rather than raw bytes.
void PrintTo(const PercentageCase& c, std::ostream* out) {
  *out << c.className;
}

// Which amounts may be negative: profit and cash flow may, except in the cash coverage
// form; of the bases only equity and net profit may.
constexpr PercentageCase kPercentageCases[] = {
    {"GRYN_PARD_PELNINGUMAS_4_1", true, false},
    {"GRYNOJO_VEIKL_RENTAB_ROD_4_2", true, false},
    {"NUOSAVO_KAPITALO_PELNINGUMAS_4_3", true, true},
    {"GRYNOJO_PINIGU_SRAUTO_GRI_IS_PARD_4_4", true, false},
    {"GRYN_PIN_SR_GRAZA_IS_TT_4_5", true, false},
    {"GRYN_PINIGU_SR_IR_PELNAS_4_6", true, true},
    {"PINIGU_SR_IR_ISLAIDU_ATITIKIMAS_4_7", true, false},
    {"VISU_ISIP_APM_PINIG_KOEF_4_8", false, false},
};

// What one press leaves behind: how many messages were shown, and the single result text in UTF-8
// so it compares against narrow literals.
struct Shown {
  size_t messages = 0;
  std::string result;
};

class PercentageFormTest : public testing::TestWithParam<PercentageCase> {
 protected:
  // Looks up the form, fills input 0 with the numerator and input 1 with the denominator, runs the
  // form without a window, and reports what it showed. A missing form records a failure and
  // returns a default Shown (0 messages, empty result), so every later check in the test also
  // fails.
  Shown Press(std::u16string numerator, std::u16string denominator) {
    const FormSpec* form = FindForm(GetParam().className);
    if (form == nullptr) {
      ADD_FAILURE() << "no form " << GetParam().className;
      return {};
    }
    const Section& section = form->sections.at(0);
    // Input 0 is taken as the numerator and input 1 as the denominator, so both counts are checked
    // before the inputs are used.
    EXPECT_EQ(section.inputs.size(), 2u);
    EXPECT_EQ(section.results.size(), 1u);
    const HeadlessOutcome outcome =
        RunHeadless(*form, {.fields = {{section.inputs.at(0).id, std::move(numerator)},
                                       {section.inputs.at(1).id, std::move(denominator)}}});
    return {outcome.messages.size(), Utf16ToUtf8(outcome.results.at(0).second)};
  }
};

TEST_P(PercentageFormTest, ComputesNumeratorOverDenominatorInPercent) {
  // 50 / 200 = 0.25, shown as 25.00 percent with two decimals.
  const Shown shown = Press(u"50", u"200");
  EXPECT_EQ(shown.messages, 0u);
  EXPECT_EQ(shown.result, "25.00");
}

TEST_P(PercentageFormTest, ZeroDenominatorShowsNaNWithoutMessage) {
  // Three spellings of zero. Each must give NaN with no message, so a zero base is not treated as
  // an input error.
  for (const std::u16string zero : {u"0", u"0.0", u"00"}) {
    const Shown shown = Press(u"50", zero);
    EXPECT_EQ(shown.messages, 0u);
    EXPECT_EQ(shown.result, "NaN");
  }
}

// "-0" is zero where a sign is allowed and a rejected text where it is not.
TEST_P(PercentageFormTest, NegativeZeroDenominatorIsZeroOrRejected) {
  const Shown shown = Press(u"50", u"-0");
  EXPECT_EQ(shown.messages, GetParam().signedDenominator ? 0u : 1u);
  // Whether "-0" is accepted or refused, no percentage comes out of it.
  EXPECT_EQ(shown.result, "NaN");
}

TEST_P(PercentageFormTest, SignIsAcceptedOnlyWhereTheAmountMayBeNegative) {
  // -5 / 200 = -0.025, which shows as -2.50. A refused sign gives one message and a NaN result
  // instead.
  const Shown negativeNumerator = Press(u"-5", u"200");
  EXPECT_EQ(negativeNumerator.messages, GetParam().signedNumerator ? 0u : 1u);
  EXPECT_EQ(negativeNumerator.result, GetParam().signedNumerator ? "-2.50" : "NaN");

  // 50 / -200 gives -25.00 where a negative base is allowed.
  const Shown negativeDenominator = Press(u"50", u"-200");
  EXPECT_EQ(negativeDenominator.messages, GetParam().signedDenominator ? 0u : 1u);
  EXPECT_EQ(negativeDenominator.result, GetParam().signedDenominator ? "-25.00" : "NaN");
}

TEST_P(PercentageFormTest, VerySmallDenominatorIsComputedNotTakenForZero) {
  // 1 / 0.0000001 = 1e7, and times 100 that is 1e9. A zero test with a tolerance would wrongly
  // give NaN here.
  const Shown shown = Press(u"1", u"0.0000001");
  EXPECT_EQ(shown.messages, 0u);
  EXPECT_EQ(shown.result, "1000000000.00");
}

TEST_P(PercentageFormTest, BadNumeratorDoesNotStopTheDenominatorBeingChecked) {
  // "abc" breaks the numerator's rule and the empty text breaks the denominator's. Two messages
  // show that checking goes on after the first failure.
  const Shown shown = Press(u"abc", u"");
  EXPECT_EQ(shown.messages, 2u);
  EXPECT_EQ(shown.result, "NaN");
}

// Runs every test above once for each of the eight cases, with each test named after the form's
// class.
INSTANTIATE_TEST_SUITE_P(Ratios, PercentageFormTest, testing::ValuesIn(kPercentageCases),
                         [](const testing::TestParamInfo<PercentageCase>& info) {
                           return std::string(info.param.className);
                         });

// --- Layout ----------------------------------------------------------------------------------

// Arial 10 averages 4 dialog units a character; 4.5 leaves room for wide letters.
constexpr double kCharWidth = 4.5;
// Height of one text line in dialog units, used to count how many lines a control can hold.
constexpr int kLineHeight = 8;

// Lines that `text` needs when wrapped at word boundaries into `width`.
int WrappedLines(const std::string& text, int width) {
  // Characters that fit on one line, rounded down: a width of 100 gives 100 / 4.5 = 22.2, so 22.
  const auto perLine = static_cast<size_t>(width / kCharWidth);
  std::istringstream words(text);
  std::string word;
  size_t used = 0;
  // Starts at one line, so an empty text counts as one line.
  int lines = 1;
  while (words >> word) {
    // A word after the first on a line also needs a space. With perLine 22 and 18 already used,
    // "five" needs 18 + 1 + 4 = 23, so it goes to a new line.
    const size_t needed = used == 0 ? word.size() : used + 1 + word.size();
    if (needed <= perLine) {
      used = needed;
    } else {
      ++lines;
      used = word.size();
      // 99 is above any line count a control is allowed here, so the check that follows fails.
      if (word.size() > perLine) return 99;  // a word that no line holds is cut
    }
  }
  return lines;
}

// The comparisons are strict, so two rectangles that only share an edge do not overlap: a at x 0
// with width 10 and b at x 10 fail 10 < 10.
bool Overlap(const DialogRect& a, const DialogRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The comparisons are inclusive, so a control that touches the window's edge still counts as
// inside.
bool Contains(const DialogRect& outer, const DialogRect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Group boxes carry kNoControlId, so they are named by their caption instead.
std::string Describe(const ControlTemplate& control) {
  return control.id == kNoControlId ? "group \"" + control.text + "\""
                                    : "control " + std::to_string(control.id);
}

TEST(RatioTemplatesTest, NoTextIsCutAndNoControlsCollide) {
  for (const FormSpec* form : RatioForms()) {
    const DialogTemplate* dialog = FindDialogTemplate(form->templateId);
    ASSERT_NE(dialog, nullptr) << form->className;
    SCOPED_TRACE(dialog->id);
    const auto& controls = dialog->controls;
    for (size_t i = 0; i < controls.size(); ++i) {
      const ControlTemplate& control = controls[i];
      EXPECT_TRUE(Contains({0, 0, dialog->width, dialog->height}, control.rect))
          << Describe(control) << " lies outside the window";
      if (control.kind == ControlKind::GroupBox) {
        // A group box title must fit on one line within a width 10 dialog units less than the box.
        EXPECT_EQ(WrappedLines(control.text, control.rect.width - 10), 1) << Describe(control);
      } else if (!control.text.empty()) {
        // Lines a control holds is its height divided by 8, with at least one: height 14 holds 1
        // line and height 20 holds 2.
        const int lines = std::max(1, control.rect.height / kLineHeight);
        EXPECT_LE(WrappedLines(control.text, control.rect.width), lines)
            << Describe(control) << " cuts \"" << control.text << "\"";
      }
      // Starting at i + 1 checks each pair once.
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const ControlTemplate& other = controls[j];
        if (!Overlap(control.rect, other.rect)) continue;
        // An overlap is allowed only when one of the two is a group box that fully contains the
        // other. Two group boxes that cross fail.
        const bool framed =
            (control.kind == ControlKind::GroupBox && Contains(control.rect, other.rect)) ||
            (other.kind == ControlKind::GroupBox && Contains(other.rect, control.rect));
        EXPECT_TRUE(framed) << Describe(control) << " overlaps " << Describe(other);
      }
    }
  }
}

}  // namespace
}  // namespace vertora
