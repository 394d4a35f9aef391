/*
 * Tests WholeNumber, which reads the save index argument, against a table of texts, then checks in
 * whole runs which byte of the save file a parsed number selects.
 */
#include "driver/save_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "driver/driver_state.h"
#include "driver_fixture.h"
#include "pc/pc_keys.h"

namespace taviron {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Spaces may surround the number, but a tab may not. A sign may come before an optional $ for
// hexadecimal, and leading zeros are allowed. Hexadecimal up to 32 bits wraps into the signed
// range, so $FFFFFFFF is -1. Anything out of range or malformed gives no value.
TEST(WholeNumberTest, ReadsDecimalAndHexadecimalIntegers) {
  const struct {
    std::string text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"7", 7},
      {"0", 0},
      {"256", 256},
      {"-1", -1},
      {"+5", 5},
      {"   12", 12},
      {"7 ", 7},
      {"  $1f  ", 31},
      {"007", 7},
      {"2147483647", kMax},
      {"-2147483648", kMin},
      {"$1F", 31},
      {"$1f", 31},
      {"$0", 0},
      {"-$10", -16},
      {"+$ff", 255},
      {"$FFFFFFFF", -1},
      {"$80000000", kMin},
      {"$000000000001", 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$100000000", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"-$", std::nullopt},
      {"7a", std::nullopt},
      {"7 a", std::nullopt},
      {"7\t", std::nullopt},
      {"$ 1", std::nullopt},
      {"1e3", std::nullopt},
      {"0x1F", std::nullopt},
      {"$1G", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
      {"$-1", std::nullopt},
      {"- 1", std::nullopt},
      {"\t7", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WholeNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

// The save index is the low 8 bits of the number: the choice lands in that
// byte of the save file.
TEST_F(DriverTest, SaveIndexIsTheLowByteOfTheNumber) {
  const struct {
    std::string argument;
    int slot;
  } cases[] = {{"7", 7}, {"256", 0}, {"-1", 255}, {"$1F", 31}, {"511", 255}, {"-256", 0}};
  WriteFile("MENU.MNU", MenuWithEntries(5));
  for (const auto& c : cases) {
    // Each case starts without a save file, so only its own byte is set.
    std::filesystem::remove(Path("TAVIRON.SAV"));
    // Down then Enter chooses entry 2, which is not the last, so it is written back.
    NewHost().Press(kDownStroke).Press(kEnterStroke);
    EXPECT_EQ(Run({"MENU.MNU", c.argument}), 2) << c.argument;
    EXPECT_EQ(FileBytes("TAVIRON.SAV"), SaveBytes({{c.slot, 2}})) << c.argument;
    EXPECT_EQ(EndedDriver().SaveIndex, c.slot) << c.argument;
  }
}

}  // namespace
}  // namespace taviron
