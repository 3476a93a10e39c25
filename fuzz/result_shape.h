// What a result field may hold: "NaN", nothing yet, or FormatResult's text
// in the field's format (finite: optional '-', digits, '.', exactly the
// format's decimals; otherwise one of the runtime's "1.#INF" renderings), or
// a figure too large to show to its decimals, to 15 significant digits.
// Shared by the fuzz targets and the GUI monkey test.
#pragma once

#include <array>
#include <string_view>

#include "forms/number_text.h"

namespace vertora {

// The texts FormatResult writes for infinities and not-a-number values, without the minus sign.
inline std::array<std::u16string_view, 3> NonFiniteTexts(ResultFormat format) {
  switch (format) {
    case ResultFormat::TwoDecimals:
      return {u"1.#J", u"1.#R", u"1.#J"};
    case ResultFormat::SixDecimals:
      return {u"1.#INF00", u"1.#IND00", u"1.#QNAN0"};
    case ResultFormat::FourDecimals:
      return {u"1.#INF", u"1.#IND", u"1.#QNB"};
    case ResultFormat::FiveDecimals:
      return {u"1.#INF0", u"1.#IND0", u"1.#QNAN"};
    case ResultFormat::Text:
      break;
  }
  return {};
}

inline bool IsNonFiniteResultText(ResultFormat format, std::u16string_view text) {
  if (text.starts_with(u'-')) text.remove_prefix(1);
  for (std::u16string_view rendering : NonFiniteTexts(format)) {
    if (text == rendering) return true;
  }
  return false;
}

inline bool IsFiniteResultText(ResultFormat format, std::u16string_view text) {
  if (text.starts_with(u'-')) text.remove_prefix(1);
  const size_t point = text.find(u'.');
  if (point == 0 || point == std::u16string_view::npos) return false;
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  for (size_t i = 0; i < text.size(); ++i) {
    if (i != point && !isDigit(text[i])) return false;
  }
  return text.size() - point - 1 == static_cast<size_t>(DecimalsOf(format));
}

// A figure of doubles at 10^15 or more: a whole number to 15 significant
// digits, "2670033591960350000000000000000000000000000".
inline bool IsLargeFigureText(std::u16string_view text) {
  if (text.starts_with(u'-')) text.remove_prefix(1);
  if (text.size() < 16 || text.front() == u'0') return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9' || (i >= 15 && text[i] != u'0')) return false;
  }
  return true;
}

inline bool IsFormatResultText(ResultFormat format, std::u16string_view text) {
  return IsFiniteResultText(format, text) || IsNonFiniteResultText(format, text) ||
         IsLargeFigureText(text);
}

// Any text a press may leave in a result field; "" until the first press.
// A text result may hold any text its worksheet writes.
inline bool IsResultFieldText(ResultFormat format, std::u16string_view text) {
  if (format == ResultFormat::Text) return true;
  return text.empty() || text == u"NaN" || IsFormatResultText(format, text);
}

}  // namespace vertora
