/*
 * Tests ShortString<N>, which holds at most N bytes. Construction, assignment and appending cut
 * the text at the capacity rather than failing, and the sum of two of them is capped at 255 bytes.
 */
#include "common/short_string.h"

#include <gtest/gtest.h>

#include <string>

namespace taviron {
namespace {

TEST(ShortStringTest, CutsToItsCapacityLikeAStringOfN) {
  EXPECT_EQ(ShortString<5>("abcdefgh"), "abcde");
  EXPECT_EQ(ShortString<80>(std::string(100, 'x')).size(), 80u);
  EXPECT_EQ(ShortString<255>(std::string(300, 'x')).size(), 255u);
}

TEST(ShortStringTest, AssigningALongerStringCutsIt) {
  const ShortString<12> long_text("a much longer text than twelve");
  const ShortString<4> short_text = long_text;
  EXPECT_EQ(short_text, "a mu");
}

TEST(ShortStringTest, AppendingStopsAtTheCapacity) {
  ShortString<6> text("abc");
  text += "defgh";
  EXPECT_EQ(text, "abcdef");
  text += 'z';
  EXPECT_EQ(text, "abcdef");
}

// 200 + 200 bytes are cut to 255 from the end: byte 199 is still the last 'a' and byte 200 the
// first 'b'.
TEST(ShortStringTest, ConcatenationGivesAString255) {
  const ShortString<200> a(std::string(200, 'a'));
  const ShortString<200> b(std::string(200, 'b'));
  const auto sum = a + b;
  EXPECT_EQ(sum.size(), 255u);
  EXPECT_EQ(sum.Byte(199), 'a');
  EXPECT_EQ(sum.Byte(200), 'b');
  EXPECT_EQ(ShortString<5>("ab") + "cd", "abcd");
}

// Bytes compare as unsigned values, and a zero byte stays inside the text.
TEST(ShortStringTest, KeepsBytesAbove127AndZero) {
  const std::string bytes{'\xB0', '\0', '\xFF'};
  const ShortString<10> text(bytes);
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(text[0], 0xB0);
  EXPECT_EQ(text[1], 0x00);
  EXPECT_EQ(text[2], 0xFF);
}

}  // namespace
}  // namespace taviron
