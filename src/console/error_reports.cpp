/*
 * Reports file and usage problems on the console. OpenTextFile and FileErrorText store the file
 * status in ConsoleServices().LastFileStatus, so LastFileErrorText can explain the last failure
 * later. CannotMessage builds the "Can not" line from a verb or a one-character verb code.
 * ErrorScreen lays out a framed screen through the line-output calls and ends in PressSpacebar,
 * whose WaitForKey first discards type-ahead.
 */
#include "console/error_reports.h"

#include "common/text.h"
#include "console/console_state.h"
#include "console/line_output.h"
#include "input/input.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/text_console.h"

namespace taviron {
namespace {

constexpr std::size_t kLongestFullMessage = 76;
// Each word is preceded by a blank, so searching for " " plus the argument matches only at a word
// start. For example, " H" is found in " HELP" and " /" in " /?".
constexpr std::string_view kHelpWords = " ? /? \\? -? HELP";

// The verb a code of 0 or 1 characters stands for.
std::string_view VerbForCode(std::string_view code) {
  // For an empty code the needle is just "/", which matches the list's first entry, "access". The
  // code "o" gives "/o", which matches "open".
  char needle[2] = {'/', code.empty() ? '\0' : code.front()};
  const std::size_t start = kVerbList.find(std::string_view(needle, 1 + code.size()));
  if (start == std::string_view::npos) return {};
  // The list ends in "/", so a closing slash is always found.
  const std::size_t end = kVerbList.find('/', start + 1);
  return kVerbList.substr(start + 1, end - start - 1);
}

ScreenText CannotText(std::string_view verb, std::string_view name) {
  // The verb is cut to 12 characters and the name to 80, and the whole text is cut to 80.
  return ScreenText("Can not " + ShortString<12>(verb) + " " + ShortString<80>(name));
}

// The words, the code in decimal, then the text after it.
ScreenText CodeText(std::string_view words, std::int16_t code, std::string_view after = {}) {
  return ScreenText(words + IntegerText(code) + after);
}

}  // namespace

bool OpenTextFile(DosFile& file, std::string_view name) {
  OpenTextRead(file, name);
  ConsoleServices().LastFileStatus = static_cast<std::int16_t>(FileStatus());
  return ConsoleServices().LastFileStatus == 0;
}

ScreenText CannotMessage(std::string_view verb, std::string_view name) {
  const ShortString<12> cut_verb(verb);
  const std::string_view used_verb =
      cut_verb.size() <= 1 ? VerbForCode(cut_verb.View()) : cut_verb.View();
  // Example: "open" with a 75-character path gives 13 + 75 = 88 characters, which is over 76. The
  // message is then rebuilt with only the file's name and extension.
  const ScreenText message = CannotText(used_verb, name);
  if (message.size() <= kLongestFullMessage) return message;
  return CannotText(used_verb, NameAndExtension(name).View());
}

ShortString<12> NameAndExtension(std::string_view path) {
  const PathParts parts = SplitPath(path);
  return ShortString<12>(ShortString<255>(parts.name) + parts.extension);
}

ScreenText FileErrorText(std::int16_t code) {
  // The code is stored even when it is passed in, so LastFileErrorText repeats it afterwards.
  ConsoleServices().LastFileStatus = code;
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid path or file name";
    case 4:
      return "Too many open files (try increasing FILES= in CONFIG.SYS)";
    case 5:
      return "File access denied";
    case 6:
      return "Invalid file handle";
    case 8:
      return "Insufficient memory";
    case 100:
      return "Attempt to read past end of file";
    case 101:
      return "Disk is full";
    case 102:
    case 103:
    case 104:
    case 105:
      // For example, 103 gives "File not prepared for operation (RC=103)", and an unlisted 999
      // gives "Return code = 999".
      return CodeText("File not prepared for operation (RC=", code, ")");
    case 160:
      return "Device not ready";
    default:
      return CodeText("Return code = ", code);
  }
}

ScreenText LastFileErrorText() { return FileErrorText(ConsoleServices().LastFileStatus); }

void ErrorScreen(const ScreenText& title, const ScreenText& detail) {
  ConsoleServicesState& s = ConsoleServices();
  // The frame colour is one-shot and is consumed by BeginTextScreen, so it must be set first.
  // DisplayColours maps red to grey on monochrome.
  s.FrameColour = s.DisplayColours[4];
  BeginTextScreen(0, 7);
  WriteOnColourLine(14, 4, " " + title + " ");
  BlankLine();
  WriteColouredLine(s.DisplayColours[15], detail);
  BlankLine();
  BlankLine();
  PressSpacebar();
}

void PressSpacebar() {
  BlankLine();
  // Two leading blanks are added while centring is on.
  ScreenText prompt = ConsoleServices().Centring ? "  " : "";
  prompt += "Press spacebar to continue ... ";
  WriteColoured(9, prompt);
  WaitForKey();
  SetCentring(false);
}

void WaitForKey() {
  ConsoleServicesState& s = ConsoleServices();
  while (ConsoleKeyWaiting()) s.LastKeyCode = ConsoleGetChar();
  const std::uint64_t deadline = MachineNow() + static_cast<std::uint64_t>(s.KeyWaitSeconds) * 1000;
  do {
    // NextKeyBefore is used only when KeyWaitSeconds is positive, and the deadline is in
    // milliseconds. Mouse movements repeat the wait.
    s.LastKeyCode = s.KeyWaitSeconds > 0 ? NextKeyBefore(deadline) : NextKey();
  } while (IsMouseMovement(s.LastKeyCode));
}

bool HelpRequested() {
  const std::string argument = Argument(1);
  if (argument.empty()) return false;
  // The argument is upper-cased before the search, so "help" and "He" both match.
  return kHelpWords.find((" " + UpperCaseText(argument)).View()) != std::string_view::npos;
}

}  // namespace taviron
