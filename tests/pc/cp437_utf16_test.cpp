#include "pc/cp437_utf16.h"

#include <gtest/gtest.h>

namespace taviron {
namespace {

TEST(Cp437Utf16Test, WindowsTextBecomesCodePage437) {
  struct Case {
    std::u16string utf16;
    std::string cp437;
  };
  const Case cases[] = {
      {u"TAVIRON.MNU", "TAVIRON.MNU"},
      {u"C:\\Users\\Jos\u00E9\\MEN\u00DC.MNU", "C:\\Users\\Jos\x82\\MEN\x9A.MNU"},
      {u"\u2554\u2550\u2557\u2591", "\xC9\xCD\xBB\xB0"},
      {u"a\u20ACb", "a?b"},      // no euro sign in code page 437
      {u"x\U0001F600y", "x?y"},  // a surrogate pair is one character
      {u"tab\there", "tab\there"},
      {u"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437FromUtf16(c.utf16), c.cp437);
}

TEST(Cp437Utf16Test, EveryByteComesBackUnchanged) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::u16string units = Cp437ToUtf16(all);
  ASSERT_EQ(units.size(), all.size());
  EXPECT_EQ(units[0x82 - 1], u'\u00E9');
  EXPECT_EQ(units[0x7F - 1], u'\u2302');
  EXPECT_EQ(units['\n' - 1], u'\n');  // control codes stay codes, not pictures
  EXPECT_EQ(Cp437FromUtf16(units), all);
}

}  // namespace
}  // namespace taviron
