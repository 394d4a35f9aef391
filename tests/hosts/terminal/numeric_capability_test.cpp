/*
 * Checks NumericCapability, which is built from a terminfo-style string and an optional leading
 * character, against ExpandCapability: the formatted text, Length and ShortestLength must agree
 * with it. When a character is given, the reference takes that character as the first parameter
 * and the first number as the second. It then drops the character's byte, so only the bytes after
 * the character are compared. A second test covers capabilities that count as absent.
 */
#include "hosts/terminal/numeric_capability.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/terminal/terminal_database.h"

namespace taviron {
namespace {

// Whatever form a capability has, the formatted text and its length are
// tiparm's (and tputs') for every value the encoder uses.
TEST(NumericCapability, FormatsAsTiparmDoes) {
  // first_character '\0' means both numbers go to %p1 and %p2; otherwise %p1 is that character and
  // only the first number is used.
  const struct {
    const char* name;
    std::string capability;
    char first_character;
  } kCases[] = {
      {"cup, both parameters plus one", "\x1b[%i%p1%d;%p2%dH", '\0'},
      {"hpa", "\x1b[%i%p1%dG", '\0'},
      {"cub", "\x1b[%p1%dD", '\0'},
      {"number after a literal digit", "\x1b[3%p1%dm", '\0'},
      {"parameters in the other order", "\x1b[%i%p2%d;%p1%dH", '\0'},
      {"%i after the first push", "\x1b[%p1%i%d;%p2%dH", '\0'},
      {"a constant added, subtracted, written", "\x1b[%p1%{10}%+%d;%p2%{2}%-%d;%{7}%dx", '\0'},
      {"a literal percent sign", "%%%p1%d%%", '\0'},
      {"a character code (tiparm each time)", "\x1bY%p1%{32}%+%c%p2%{32}%+%c", '\0'},
      {"hexadecimal (tiparm each time)", "\x1b[%p1%x;%p2%dH", '\0'},
      {"a width (tiparm each time)", "\x1b[%p1%03dH", '\0'},
      {"rep, its character left out", "%p1%c\x1b[%p2%{1}%-%db", 'X'},
      {"rep with a condition (tiparm each time)", "%p1%c%?%p2%{1}%>%t\x1b[%p2%{1}%-%db%;", 'X'},
      {"a condition on the value (tiparm each time)",
       "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", '\0'},
      {"padding (through tputs each time)", "\x1b[%i%p1%d;%p2%dH$<5>", '\0'},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const NumericCapability numeric(c.capability, c.first_character);
    ASSERT_TRUE(numeric.present());
    // The pairs span one to four digits, so lengths that change with the number of digits are
    // covered.
    for (const auto& [first, second] :
         {std::pair{0, 0}, {1, 2}, {7, 15}, {9, 10}, {24, 79}, {99, 100}, {131, 255}, {1000, 1}}) {
      // Example for rep with 'X' and first 7: the reference gives "X\x1b[6b", and erasing the 'X'
      // leaves "\x1b[6b" as expected.
      std::string expected = c.first_character == '\0'
                                 ? ExpandCapability(c.capability, first, second)
                                 : ExpandCapability(c.capability, c.first_character, first);
      if (c.first_character != '\0') expected.erase(0, 1);
      std::string formatted;
      numeric.Append(formatted, first, second);
      EXPECT_EQ(formatted, expected) << first << "," << second;
      // Length must be the exact byte count of what Append writes.
      EXPECT_EQ(numeric.Length(first, second), expected.size()) << first << "," << second;
      // ShortestLength is only a lower bound, never above any formatted length.
      EXPECT_LE(numeric.ShortestLength(), expected.size()) << first << "," << second;
    }
  }
}

TEST(NumericCapability, AbsentOrNotStartingWithItsCharacterIsNotThere) {
  EXPECT_FALSE(NumericCapability("").present());
  // The rep form is absent when its string does not begin by writing the given character.
  EXPECT_FALSE(NumericCapability("\x1b[%p2%db", 'X').present());
}

}  // namespace
}  // namespace taviron
