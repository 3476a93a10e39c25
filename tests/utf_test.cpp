/*
 * Checks the conversions between UTF-8 and UTF-16: a mixed text survives both directions,
 * malformed UTF-8 gives no result, and a lone surrogate is written as the replacement character.
 */
#include "forms/utf.h"

#include <gtest/gtest.h>

namespace vertora {
namespace {

TEST(UtfTest, RoundTripsEveryPlane) {
  const std::string text = "a\xC4\x97\xE2\x80\xA2\xF0\x9F\x98\x80";  // a, ė, •, 😀
  const auto wide = Utf8ToUtf16(text);
  ASSERT_TRUE(wide);
  EXPECT_EQ(*wide, u"a\u0117\u2022\U0001F600");
  EXPECT_EQ(Utf16ToUtf8(*wide), text);
}

TEST(UtfTest, RejectsMalformedUtf8) {
  for (const char* bad :
       {"\xC0\xAF", "\xE2\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "\xFF"}) {
    // Streaming `bad` names the failing input in the test output.
    EXPECT_FALSE(Utf8ToUtf16(bad)) << bad;
  }
}

TEST(UtfTest, LoneSurrogateBecomesReplacementCharacter) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vertora
