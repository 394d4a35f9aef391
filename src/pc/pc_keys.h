// The PC keyboard as the BIOS reports it: ordinary keys as their character,
// extended keys as character 0 with a scan code.
#pragma once

#include <cstdint>

namespace taviron {

struct KeyStroke {
  std::uint8_t character = 0;  // 0 for an extended key
  std::uint8_t scan = 0;
};

constexpr std::uint8_t kScanShiftTab = 0x0F;
constexpr std::uint8_t kScanAltX = 0x2D;
constexpr std::uint8_t kScanF1 = 0x3B;  // F1 to F10 are 3Bh to 44h
constexpr std::uint8_t kScanHome = 0x47;
constexpr std::uint8_t kScanUp = 0x48;
constexpr std::uint8_t kScanPageUp = 0x49;
constexpr std::uint8_t kScanLeft = 0x4B;
constexpr std::uint8_t kScanRight = 0x4D;
constexpr std::uint8_t kScanEnd = 0x4F;
constexpr std::uint8_t kScanDown = 0x50;
constexpr std::uint8_t kScanPageDown = 0x51;
constexpr std::uint8_t kScanInsert = 0x52;
constexpr std::uint8_t kScanDelete = 0x53;
constexpr std::uint8_t kScanF11 = 0x85;
constexpr std::uint8_t kScanF12 = 0x86;
constexpr std::uint8_t kScanCtrlPageUp = 0x84;

constexpr KeyStroke CharacterKey(std::uint8_t character) { return {character, 0}; }
constexpr KeyStroke ExtendedKey(std::uint8_t scan) { return {0, scan}; }
// F1 to F10 for n 1 to 10, F11 and F12 for 11 and 12.
constexpr KeyStroke FunctionKey(int n) {
  if (n >= 11) return ExtendedKey(static_cast<std::uint8_t>(kScanF11 + n - 11));
  return ExtendedKey(static_cast<std::uint8_t>(kScanF1 + n - 1));
}
// Alt and a letter: the scan code of the letter's key.
KeyStroke AltLetterKey(char letter);

constexpr KeyStroke kEnterStroke = CharacterKey(13);
constexpr KeyStroke kEscStroke = CharacterKey(27);
constexpr KeyStroke kSpaceStroke = CharacterKey(32);
constexpr KeyStroke kUpStroke = ExtendedKey(kScanUp);
constexpr KeyStroke kDownStroke = ExtendedKey(kScanDown);
constexpr KeyStroke kLeftStroke = ExtendedKey(kScanLeft);
constexpr KeyStroke kRightStroke = ExtendedKey(kScanRight);
constexpr KeyStroke kHomeStroke = ExtendedKey(kScanHome);
constexpr KeyStroke kEndStroke = ExtendedKey(kScanEnd);
constexpr KeyStroke kPageUpStroke = ExtendedKey(kScanPageUp);
constexpr KeyStroke kPageDownStroke = ExtendedKey(kScanPageDown);
constexpr KeyStroke kAltXStroke = ExtendedKey(kScanAltX);

}  // namespace taviron
