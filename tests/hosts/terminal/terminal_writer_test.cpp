/*
 * Checks that TooSmallText fits the given width: the leading word goes first, then everything but
 * the size, and finally the size itself is cut short.
 */
#include "hosts/terminal/terminal_writer.h"

#include <gtest/gtest.h>

namespace taviron {
namespace {

TEST(TerminalWriter, TheTooSmallLineFitsTheTerminalsWidth) {
  const struct {
    int columns, rows;
    const char* text;
  } kCases[] = {
      {30, 5, "terminal too small: 30x5"},
      {24, 5, "terminal too small: 24x5"},
      {23, 5, "too small: 23x5"},
      {12, 3, "too small"},
      {8, 3, "8x3"},
      {2, 30, "2x"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TooSmallText(c.columns, c.rows), c.text) << c.columns << "x" << c.rows;
  }
}

}  // namespace
}  // namespace taviron
