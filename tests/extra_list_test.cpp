// Extra repayment lists as people type them, and the messages for the ones that cannot be read.
#include "finance/extra_list.h"

#include <gtest/gtest.h>

#include "forms/utf.h"

namespace vertora {
namespace {

// Returns the parsed list, or records a failure naming the input and its message; the empty list
// it then returns could match an empty expectation, but the recorded failure still fails the test.
std::vector<ExtraRepayment> Parsed(std::u16string_view text, int payments) {
  auto parsed = ParseExtraList(text, payments);
  if (const auto* message = std::get_if<std::u16string>(&parsed)) {
    ADD_FAILURE() << Utf16ToUtf8(text) << ": " << Utf16ToUtf8(*message);
    return {};
  }
  return std::get<std::vector<ExtraRepayment>>(parsed);
}

// The inverse of Parsed: returns the rejection message, and fails the test if the text was
// accepted.
std::u16string Message(std::u16string_view text, int payments) {
  auto parsed = ParseExtraList(text, payments);
  if (const auto* message = std::get_if<std::u16string>(&parsed)) return *message;
  ADD_FAILURE() << Utf16ToUtf8(text) << " was accepted";
  return {};
}

TEST(ExtraList, ReadsEntriesSeparatedByLinesOrSemicolons) {
  using List = std::vector<ExtraRepayment>;
  // Blank text, and entries that are only spaces, semicolons or line breaks, give no entries
  // rather than an error.
  EXPECT_EQ(Parsed(u"", 360), List{});
  EXPECT_EQ(Parsed(u" ;\r\n ; ", 360), List{});
  // Amounts are held in cents: 10000 becomes 1000000, and a single payment k becomes the range k
  // to k.
  EXPECT_EQ(Parsed(u"12:10000", 360), (List{{12, 12, 1000000}}));
  // 0.005 becomes 1 cent, so half a cent rounds up; spaces around the dash and colon are allowed,
  // as are a trailing newline and both line-break styles.
  EXPECT_EQ(Parsed(u"1-360:0.005;  24 - 36 : 150.5\r\n360:1\n", 360),
            (List{{1, 360, 1}, {24, 36, 15050}, {360, 360, 100}}));
  // Leading zeros are read as decimal, so 007 is payment 7, which is still within 7 payments.
  EXPECT_EQ(Parsed(u"007-007:1", 7), (List{{7, 7, 100}}));
  // Overlaps stay as typed; the schedule adds them up.
  EXPECT_EQ(Parsed(u"1-5:1;3:2", 5), (List{{1, 5, 100}, {3, 3, 200}}));
}

TEST(ExtraList, WritesTheFormItReads) {
  const std::vector<ExtraRepayment> extras = {{12, 12, 1000000}, {24, 36, 15050}};
  // Written amounts always carry two decimals, and entries are joined with "; ".
  EXPECT_EQ(ExtraListText(extras), "12:10000.00; 24-36:150.50");
  const std::string text = ExtraListText(extras);
  // The written text is ASCII, so widening each char to a char16_t is enough to feed it back to
  // the parser.
  EXPECT_EQ(Parsed(std::u16string(text.begin(), text.end()), 36), extras);
  EXPECT_EQ(ExtraListText({}), "");
}

TEST(ExtraList, NamesTheFirstBadEntryInPlainWords) {
  const std::u16string shape =
      u" is not of the form k:amount (with payment k) or k-m:amount "
      u"(with each of the payments k to m).";
  struct Case {
    std::u16string_view text;
    std::u16string message;
  };
  for (const Case& c : {
           // Shape errors quote the whole entry that failed, and only the first bad entry is
           // named, even after a good one.
           Case{u"12", u"Extra repayments: \"12\"" + shape},
           Case{u"12:100; x:5", u"Extra repayments: \"x:5\"" + shape},
           Case{u"12:", u"Extra repayments: \"12:\"" + shape},
           Case{u":100", u"Extra repayments: \":100\"" + shape},
           Case{u"3-:100", u"Extra repayments: \"3-:100\"" + shape},
           Case{u"-3:100", u"Extra repayments: \"-3:100\"" + shape},
           Case{u"1-2-3:100", u"Extra repayments: \"1-2-3:100\"" + shape},
           Case{u"+3:100", u"Extra repayments: \"+3:100\"" + shape},
           Case{u"0:100",
                u"Extra repayments: in \"0:100\", payment 0 does not exist: the "
                u"payments are numbered from 1 to 360."},
           Case{u"5-361:100",
                u"Extra repayments: in \"5-361:100\", payment 361 does not "
                u"exist: the payments are numbered from 1 to 360."},
           Case{u"99999999999999999999:1",
                u"Extra repayments: in \"99999999999999999999:1\", payment "
                u"99999999999999999999 does not exist: the payments are numbered from 1 to 360."},
           Case{u"12-5:100",
                u"Extra repayments: in \"12-5:100\", the first payment 12 comes "
                u"after the last one, 5."},
           Case{u"12:1,5",
                u"Extra repayments: in \"12:1,5\", the amount \"1,5\" is not a "
                u"number such as 2500 or 2500.50."},
           Case{u"12:-5",
                u"Extra repayments: in \"12:-5\", the amount \"-5\" is not a number "
                u"such as 2500 or 2500.50."},
           Case{u"12:1:2",
                u"Extra repayments: in \"12:1:2\", the amount \"1:2\" is not a "
                u"number such as 2500 or 2500.50."},
           Case{u"12:100000000000000000",
                u"Extra repayments: in \"12:100000000000000000\", the amount is too large."},
       }) {
    // The entry text is attached so a failing case shows which input it came from.
    EXPECT_EQ(Utf16ToUtf8(Message(c.text, 360)), Utf16ToUtf8(c.message)) << Utf16ToUtf8(c.text);
  }
  // A long entry is cut in the message, which still says what is wrong.
  const std::u16string longEntry = u"12:" + std::u16string(1000, u'x');
  // The quoted entry and the quoted amount are each cut to 40 characters plus an ellipsis, and the
  // amount starts after the 3 characters of "12:".
  EXPECT_EQ(Utf16ToUtf8(Message(longEntry, 360)),
            Utf16ToUtf8(u"Extra repayments: in \"" + longEntry.substr(0, 40) +
                        u"\u2026\", the amount \"" + longEntry.substr(3, 40) +
                        u"\u2026\" is not a number such as 2500 or 2500.50."));
}

}  // namespace
}  // namespace vertora
