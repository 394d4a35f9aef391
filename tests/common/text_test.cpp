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
