/*
 * Turns an input's rule and a result's format into the words people read. RuleText starts from
 * RuleName and replaces that name wholly for choices, and for text inputs that carry a text rule
 * of their own. "may be empty" is added once, either by the choice branch or by the final check,
 * never by both.
 */
#include "forms/rule_text.h"

#include "forms/utf.h"

namespace vertora {

std::string_view RuleName(InputRule rule) {
  switch (rule) {
    case InputRule::Natural:
      return "natural";
    case InputRule::UnsignedReal:
      return "unsigned real";
    case InputRule::SignedReal:
      return "signed real";
    case InputRule::Choice:
      return "choice";
    case InputRule::Text:
      return "text";
  }
  // Only an enum value outside the listed cases leaves the switch and reaches this placeholder.
  return "?";
}

std::string_view FormatName(ResultFormat format) {
  switch (format) {
    case ResultFormat::TwoDecimals:
      return "%0.2lf";
    case ResultFormat::SixDecimals:
      return "%f";
    case ResultFormat::FourDecimals:
      return "%0.4lf";
    case ResultFormat::FiveDecimals:
      return "%0.5lf";
    case ResultFormat::Text:
      return "text";
  }
  return "?";
}

std::string RuleText(const Input& input) {
  std::string text(RuleName(input.rule));
  if (input.rule == InputRule::Choice) {
    // An empty text picks the first keyword, as a fresh window shows it.
    text = "one of";
    for (std::u16string_view choice : input.choices) {
      text += " " + Utf16ToUtf8(choice);
      // Which of the 30/360 rules: the worksheets count the US one.
      if (choice == u"30/360")
        text += " (the US rule: a 31st, and the last day of February, count as the 30th)";
    }
    if (!input.choices.empty()) {
      text += ", may be empty (empty means " + Utf16ToUtf8(input.choices.front()) + ")";
    }
  } else if (input.rule == InputRule::Text && input.textRule != nullptr) {
    text = std::string(input.textRule->name);
  }
  // Choices are left out here because their branch has already said it.
  if (input.whenEmpty && input.rule != InputRule::Choice) text += ", may be empty";
  return text;
}

}  // namespace vertora
