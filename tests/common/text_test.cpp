#include "common/text.h"

#include <gtest/gtest.h>

#include <climits>

namespace taviron {
namespace {

TEST(UpperCaseTextTest, OnlyAsciiLettersChange) {
  EXPECT_EQ(UpperCaseText("menu.mnu"), "MENU.MNU");
  EXPECT_EQ(UpperCaseText("C:\\Tools\\x1"), "C:\\TOOLS\\X1");
  EXPECT_EQ(UpperCaseText("\x82t\xE9"), "\x82T\xE9");  // code page 437 accents stay
  EXPECT_EQ(UpperCaseText(""), "");
}

TEST(UpperCaseNameTest, LettersWithACapitalInCodePage437Change) {
  EXPECT_EQ(UpperCaseName("C:\\Tools\\x1"), "C:\\TOOLS\\X1");
  EXPECT_EQ(UpperCaseName("caf\x82 \x87\x81\x84\x86\x91\x94\xA4\xE5\xED"),
            "CAF\x90 \x80\x9A\x8E\x8F\x92\x99\xA5\xE4\xE8");
  // Without a capital in code page 437 (â à ê ß α), or a capital already.
  EXPECT_EQ(UpperCaseName("\x83\x85\x88\xE1\xE0\x90\x80"), "\x83\x85\x88\xE1\xE0\x90\x80");
  EXPECT_EQ(UpperCaseName(""), "");
}

TEST(IntegerTextTest, DecimalWithoutPadding) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"}, {18, "18"}, {-5, "-5"}, {104, "104"}, {INT32_MAX, "2147483647"},
      {INT32_MIN, "-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntegerText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace taviron
