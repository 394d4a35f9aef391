/*
 * Tests TranslateKeyRecord and TranslateMouseRecord, which turn console key and mouse records into
 * PC keystrokes, breaks and mouse readings. Key tests build records with Down and compare the
 * resulting kind, character, scan code and repeat count with an expected KeyStroke. Mouse tests
 * pass a record with a ScreenPlacement and check the screen cell, the buttons and the wheel key.
 * Every test calls the translators directly and shares no state, so the tests can run in any
 * order.
 */
#include "hosts/win32/win32_events.h"

#include <gtest/gtest.h>

#include <optional>

#include "pc/pc_keys.h"

namespace taviron {
namespace {

constexpr std::uint32_t kCtrl = kLeftCtrlFlag;
constexpr std::uint32_t kAlt = kLeftAltFlag;
// Covers the whole 80x25 screen, for tests where only the buttons or the wheel matter.
constexpr ScreenPlacement kWholeScreen = {.rows = 25, .columns = 80};
// AltGr arrives as right Alt together with left Ctrl; the last key case expects it to type the
// console's character rather than an Alt code.
constexpr std::uint32_t kAltGr = kRightAltFlag | kLeftCtrlFlag;

// Only the key, character and modifiers are set; the released cases set key_down to false
// themselves, so a record from Down is taken as a pressed key.
Win32KeyRecord Down(std::uint16_t virtual_key, char16_t character, std::uint32_t control = 0) {
  return {.virtual_key = virtual_key, .character = character, .control_keys = control};
}

struct KeyCase {
  const char* name;
  Win32KeyRecord record;
  KeyStroke expected;
};

TEST(Win32KeyTest, EachKeyGivesItsCharacterOrBiosCode) {
  const KeyCase cases[] = {
      // Keys the menu acts on.
      {"Enter", Down(0x0D, u'\r'), kEnterStroke},
      {"Enter with Ctrl (line feed)", Down(0x0D, u'\n', kCtrl), kEnterStroke},
      {"Esc", Down(0x1B, 0x1B), kEscStroke},
      {"Esc without a character", Down(0x1B, 0), kEscStroke},
      {"space", Down(0x20, u' '), kSpaceStroke},
      {"digit", Down('7', u'7'), CharacterKey('7')},
      {"keypad digit", Down(0x67, u'7'), CharacterKey('7')},
      {"small letter", Down('Q', u'q'), CharacterKey('q')},
      {"capital letter", Down('Q', u'Q', kShiftFlag), CharacterKey('Q')},
      {"Up", Down(0x26, 0), kUpStroke},
      {"Down", Down(0x28, 0), kDownStroke},
      {"Left", Down(0x25, 0), kLeftStroke},
      {"Right", Down(0x27, 0), kRightStroke},
      {"Home", Down(0x24, 0), kHomeStroke},
      {"End", Down(0x23, 0), kEndStroke},
      {"Page Up", Down(0x21, 0), kPageUpStroke},
      {"Page Down", Down(0x22, 0), kPageDownStroke},
      {"F1", Down(0x70, 0), FunctionKey(1)},
      {"F10", Down(0x79, 0), FunctionKey(10)},
      {"F11", Down(0x7A, 0), FunctionKey(11)},
      {"F12", Down(0x7B, 0), FunctionKey(12)},
      {"Alt-X", Down('X', 0, kAlt), kAltXStroke},
      {"Alt-X with the right Alt", Down('X', 0, kRightAltFlag), kAltXStroke},
      {"Alt-Shift-X", Down('X', 0, kAlt | kShiftFlag), kAltXStroke},
      // Other keys and modified keys: their BIOS codes.
      {"Shift-Tab", Down(0x09, u'\t', kShiftFlag), ExtendedKey(kScanShiftTab)},
      {"Tab", Down(0x09, u'\t'), CharacterKey(9)},
      {"Shift-F1", Down(0x70, 0, kShiftFlag), ExtendedKey(0x54)},
      {"Ctrl-F10", Down(0x79, 0, kCtrl), ExtendedKey(0x67)},
      {"Alt-F1", Down(0x70, 0, kAlt), ExtendedKey(0x68)},
      {"Alt-F12", Down(0x7B, 0, kAlt), ExtendedKey(0x8C)},
      {"Shift-F12", Down(0x7B, 0, kShiftFlag), ExtendedKey(0x88)},
      {"Ctrl-Page Up", Down(0x21, 0, kCtrl), ExtendedKey(kScanCtrlPageUp)},
      {"Ctrl-Home", Down(0x24, 0, kCtrl), ExtendedKey(0x77)},
      {"Insert", Down(0x2D, 0), ExtendedKey(kScanInsert)},
      {"Delete", Down(0x2E, 0), ExtendedKey(kScanDelete)},
      {"Alt-1", Down('1', 0, kAlt), ExtendedKey(0x78)},
      {"Alt-0", Down('0', 0, kAlt), ExtendedKey(0x81)},
      {"Alt-Q", Down('Q', 0, kAlt), AltLetterKey('Q')},
      {"Alt-M", Down('M', 0, kAlt), AltLetterKey('M')},
      {"Ctrl-A", Down('A', 1, kCtrl), CharacterKey(1)},
      {"Backspace", Down(0x08, 8), CharacterKey(8)},
      {"AltGr types its character", Down('Q', u'@', kAltGr), CharacterKey('@')},
  };
  // Every case must give exactly one keystroke of kind kKey; SCOPED_TRACE names the case that
  // fails.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PcKeyInput input = TranslateKeyRecord(c.record);
    EXPECT_EQ(input.kind, PcKeyInput::Kind::kKey);
    EXPECT_EQ(input.key.character, c.expected.character);
    EXPECT_EQ(input.key.scan, c.expected.scan);
    EXPECT_EQ(input.count, 1);
  }
}

// Ctrl-C gives a break whether or not the console sends character 3, with the right Ctrl too, and
// so does a bare character 3 or virtual key 0x03 with Ctrl; a plain 'c' stays an ordinary key.
TEST(Win32KeyTest, CtrlCAndCtrlBreakAreBreaks) {
  const Win32KeyRecord records[] = {Down('C', 3, kCtrl), Down('C', 0, kRightCtrlFlag),
                                    Down(0x03, 0, kCtrl), Down(0, 3)};
  for (const Win32KeyRecord& record : records) {
    EXPECT_EQ(TranslateKeyRecord(record).kind, PcKeyInput::Kind::kBreak) << record.virtual_key;
  }
  EXPECT_EQ(TranslateKeyRecord(Down('C', u'c')).kind, PcKeyInput::Kind::kKey);
}

// Key releases, lone modifiers, Caps Lock, unnamed keys and characters that have no safe
// single-byte form must all give kNone, not a key.
TEST(Win32KeyTest, RecordsThatAreNoKey) {
  Win32KeyRecord released = Down('A', u'a');
  released.key_down = false;
  const Win32KeyRecord records[] = {
      released, Down(0x10, 0, kShiftFlag),  // Shift alone
      Down(0x11, 0, kCtrl),                 // Ctrl alone
      Down(0x12, 0, kAlt),                  // Alt alone
      Down(0x14, 0),                        // Caps Lock
      Down(0, 0),                           // a key the console could not name
      Down(0, u'\u20AC'),                   // a character code page 437 lacks
      // Characters beyond ASCII, whose code page 437 bytes would read as
      // mouse actions and extended keys (a, a, e, inverted !, a box glyph).
      Down(0, u'\u00E4'), Down(0, u'\u00E0'), Down(0, u'\u00E9'), Down(0, u'\u00A1'),
      Down(0, u'\u2554'),
      Down(0x2F, 0, kAlt),  // Alt with a key that has no Alt code and no character
  };
  for (const Win32KeyRecord& record : records) {
    EXPECT_EQ(TranslateKeyRecord(record).kind, PcKeyInput::Kind::kNone) << record.virtual_key;
  }
}

TEST(Win32KeyTest, AutoRepeatTypesTheKeyAsOftenAsTheBufferHolds) {
  Win32KeyRecord record = Down(0x28, 0);
  // A repeat count of 0 still types the key once, and counts are capped at 15, so 500 gives 15.
  for (const auto& [repeat, expected] : {std::pair{0, 1}, {1, 1}, {4, 4}, {15, 15}, {500, 15}}) {
    record.repeat_count = static_cast<std::uint16_t>(repeat);
    EXPECT_EQ(TranslateKeyRecord(record).count, expected) << repeat;
  }
}

// With Alt and the keypad, the character comes on the record that releases Alt (virtual key 0x12);
// only an ASCII character gives a key, and one beyond ASCII or zero gives nothing.
TEST(Win32KeyTest, CharacterTypedWithAltAndKeypadArrivesWithAltReleased) {
  Win32KeyRecord release = Down(0x12, u'@');
  release.key_down = false;
  const PcKeyInput input = TranslateKeyRecord(release);
  EXPECT_EQ(input.kind, PcKeyInput::Kind::kKey);
  EXPECT_EQ(input.key.character, '@');
  release.character = u'\u00C7';  // beyond ASCII: nothing
  EXPECT_EQ(TranslateKeyRecord(release).kind, PcKeyInput::Kind::kNone);
  release.character = 0;
  EXPECT_EQ(TranslateKeyRecord(release).kind, PcKeyInput::Kind::kNone);
}

// The pointer goes to the screen cell the window shows under the mouse: the
// same cell in an 80x25 window, the centred screen's in a larger one, the
// followed view's in a smaller one, and none beside the screen.
TEST(Win32MouseTest, ThePointerIsTheScreenCellUnderTheMouse) {
  // The view shows rows 5 to 24 and columns 10 to 69 of the screen at the window's top-left, so
  // window cell (30,12) is screen cell (40,17), and window column 60 is past the 60 columns shown.
  const ScreenPlacement followed = {
      .first_row = 5, .first_column = 10, .rows = 20, .columns = 60, .top = 0, .left = 0};
  // In a 120x30 window the 80x25 screen is offset by (120-80)/2 = 20 columns and (30-25)/2 = 2
  // rows, rounded down, so column 19 lies left of it and row 27 lies below its last row, 26.
  const struct {
    int column, row;  // in the console window
    ScreenPlacement place;
    std::optional<ScreenCell> cell;
  } kCases[] = {
      {40, 12, PlaceScreen(25, 25, 80), ScreenCell{40, 12}},
      {0, 0, PlaceScreen(25, 25, 80), ScreenCell{0, 0}},
      {60, 14, PlaceScreen(25, 30, 120), ScreenCell{40, 12}},  // 120x30: 20 columns, 2 rows off
      {19, 14, PlaceScreen(25, 30, 120), std::nullopt},
      {60, 27, PlaceScreen(25, 30, 120), std::nullopt},
      {30, 12, followed, ScreenCell{40, 17}},
      {60, 12, followed, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
    // No buttons are held and this is not a wheel record, so only the cell is checked and no wheel
    // key may appear.
    const PcMouseInput input = TranslateMouseRecord({c.column, c.row, 0, 1}, c.place);
    ASSERT_EQ(input.cell.has_value(), c.cell.has_value());
    if (c.cell) {
      EXPECT_EQ(input.cell->column, c.cell->column);
      EXPECT_EQ(input.cell->row, c.cell->row);
    }
    EXPECT_FALSE(input.wheel_key.has_value());
  }
}

// Only the two lowest button bits are kept: 4 gives 0 and 5 gives 1.
TEST(Win32MouseTest, ButtonsAreLeftAndRightOnly) {
  for (const auto& [console_buttons, pc_buttons] :
       {std::pair<std::uint32_t, int>{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 1}}) {
    EXPECT_EQ(TranslateMouseRecord({5, 5, console_buttons, 0}, kWholeScreen).buttons, pc_buttons)
        << console_buttons;
  }
}

// The wheel turn is the high word of the button field, read as signed: 120 gives Up, and 0xFF88,
// which is -120, gives Down.
TEST(Win32MouseTest, WheelTurnsAreUpAndDown) {
  const PcMouseInput away =
      TranslateMouseRecord({30, 20, 120u << 16, kMouseWheeledFlag}, kWholeScreen);
  ASSERT_TRUE(away.wheel_key.has_value());
  EXPECT_EQ(away.wheel_key->scan, kScanUp);
  const PcMouseInput toward =
      TranslateMouseRecord({30, 20, 0xFF88u << 16, kMouseWheeledFlag}, kWholeScreen);
  ASSERT_TRUE(toward.wheel_key.has_value());
  EXPECT_EQ(toward.wheel_key->scan, kScanDown);
}

}  // namespace
}  // namespace taviron
