/*
 * Tests ParseAmountList through two helpers. One returns the parsed amounts and turns any error
 * into a test failure; the other returns only the error message, or "(accepted)". The cases cover
 * the separators and the A*k repeat form. They also cover every error message with the 1-based
 * position of the bad entry, and other lists' own words and limits.
 */
#include "finance/amount_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/utf.h"

namespace vertora {
namespace {

std::vector<double> Amounts(std::u16string_view text) {
  auto parsed = ParseAmountList(text);
  // On an error the test fails with the parser's message, and the expectation then compares
  // against an empty list.
  if (auto* error = std::get_if<AmountListError>(&parsed)) {
    ADD_FAILURE() << Utf16ToUtf8(error->message);
    return {};
  }
  return std::get<std::vector<double>>(parsed);
}

// These defaults are passed explicitly, so the cases below rest on a limit of 10000 and a minimum
// of 2.
std::string Message(std::u16string_view text, const AmountListWords& words = {},
                    std::size_t maxCount = 10000, std::size_t minCount = 2) {
  auto parsed = ParseAmountList(text, words, maxCount, minCount);
  if (auto* error = std::get_if<AmountListError>(&parsed)) return Utf16ToUtf8(error->message);
  return "(accepted)";
}

TEST(AmountList, ReadsSeparatorsRepeatsAndSignedReals) {
  EXPECT_EQ(Amounts(u"-1000; 300*3; 450"), (std::vector<double>{-1000, 300, 300, 300, 450}));
  // CR LF, blank lines, tabs and a trailing ';' only separate; none of them makes an entry.
  EXPECT_EQ(Amounts(u"-1000\r\n300\n\n 450 \t0.5;"), (std::vector<double>{-1000, 300, 450, 0.5}));
  // Vector equality compares with ==, so -0.0 equals 0.0 here and the sign of zero is not checked.
  EXPECT_EQ(Amounts(u"  -.5 007.25*1 -0*2  "), (std::vector<double>{-0.5, 7.25, -0.0, -0.0}));
  EXPECT_EQ(Amounts(u"1;\n2;\n"), (std::vector<double>{1, 2}));
  // Exactly 10000 values is still within the limit; 10001 fails below.
  EXPECT_EQ(Amounts(u"5*10000").size(), 10000u);
}

TEST(AmountList, NamesTheFirstBadEntryByItsPosition) {
  struct Case {
    std::u16string text;
    std::string message;
  };
  // Positions count entries as written, not expanded values: "300*3" is one entry, so "12a" is
  // cash flow 3 in both forms. A bad entry is quoted, and a very long one is cut short with an
  // ellipsis.
  for (const Case& c : std::vector<Case>{
           {u"-1000; 300; 12a; x", "Cash flow 3 (\"12a\") is not a number"},
           {u"-1000; 300*3; 12a", "Cash flow 3 (\"12a\") is not a number"},
           {u"-1000 +500", "Cash flow 2 (\"+500\") is not a number"},
           {u"-1000 - 500", "Cash flow 2 (\"-\") is not a number"},
           {u"1e5 2", "Cash flow 1 (\"1e5\") is not a number"},
           {u"1,5 2", "Cash flow 1 (\"1,5\") is not a number"},
           {u"-1000 \uFF15", "Cash flow 2 (\"\uFF15\") is not a number"},
           {u"*3 1", "Cash flow 1 (\"*3\") is not a number"},
           {u"1 300*0",
            "Cash flow 2 (\"300*0\") has a bad repeat count: write A*k with k a whole "
            "number of at least 1"},
           {u"1 300*",
            "Cash flow 2 (\"300*\") has a bad repeat count: write A*k with k a whole "
            "number of at least 1"},
           {u"1 300*2.5",
            "Cash flow 2 (\"300*2.5\") has a bad repeat count: write A*k with k a "
            "whole number of at least 1"},
           {u"1 3*2*2",
            "Cash flow 2 (\"3*2*2\") has a bad repeat count: write A*k with k a "
            "whole number of at least 1"},
           {u"-1000;;300", "Cash flow 2 is empty (write 0 for an empty period)"},
           {u"; -1000; 300", "Cash flow 1 is empty (write 0 for an empty period)"},
           {u"", "The list of cash flows is empty"},
           {u" ;\r\n ", "The list of cash flows is empty"},
           {u"-1000", "Enter at least 2 cash flows; the list has 1"},
           {u"1*10001", "More than 10000 cash flows (A*k counts as k)"},
           {u"1 2*10000", "More than 10000 cash flows (A*k counts as k)"},
           {u"1*999999999999999999999999999999", "More than 10000 cash flows (A*k counts as k)"},
           {std::u16string(400, u'9'),
            "Cash flow 1 (\"999999999999999999999999\u2026\") is too "
            "large"},
       }) {
    // On failure the first 40 bytes of the input are printed, which keeps the 400-digit case
    // readable.
    EXPECT_EQ(Message(c.text), c.message) << Utf16ToUtf8(c.text).substr(0, 40);
  }
}

TEST(AmountList, ServesOtherListsWithTheirOwnWordsAndLimits) {
  const AmountListWords units{u"Units of year", u"yearly units"};
  // The words replace "Cash flow" in entry messages and "cash flows" in list messages, and 50 and
  // 1 replace the default limits.
  EXPECT_EQ(Message(u"10 20 12a", units, 50, 1), "Units of year 3 (\"12a\") is not a number");
  EXPECT_EQ(Message(u"10", units, 50, 1), "(accepted)");
  EXPECT_EQ(Message(u"", units, 50, 1), "The list of yearly units is empty");
  EXPECT_EQ(Message(u"1*51", units, 50, 1), "More than 50 yearly units (A*k counts as k)");
  EXPECT_EQ(Message(u"1 2 3", units, 50, 4), "Enter at least 4 yearly units; the list has 3");
}

}  // namespace
}  // namespace vertora
