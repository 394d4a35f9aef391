// Error reports: the framed error screen with its spacebar prompt and key
// wait, the texts that name a failed file operation and explain a file status
// code, the text-file opener that keeps that code, and the help-request test
// of the first argument. Texts are cut to 80 characters.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/short_string.h"
#include "pc/dos_files.h"

namespace taviron {

// The slash-separated verbs that a one-character verb code picks from.
constexpr std::string_view kVerbList = "/access/build/close/init/make/open/read/seek/use/write to/";

// Opens the text file for reading under the name as given (never cut) and
// keeps the file status in LastFileStatus; true when the file is open.
bool OpenTextFile(DosFile& file, std::string_view name);

// "Can not <verb> <name>". A verb of 0 or 1 characters is a code looked up in
// kVerbList (case-sensitive; empty is "access", an unknown code gives an empty
// verb). A message longer than 76 characters names the file without its
// directory instead; that name is taken from the whole path, however long.
ScreenText CannotMessage(std::string_view verb, std::string_view name);
// The file name and extension of a path (the whole path is split, so a path
// longer than 80 characters still gives its own file name), cut to 12.
ShortString<12> NameAndExtension(std::string_view path);
// Explains a file status code and keeps it in LastFileStatus.
ScreenText FileErrorText(std::int16_t code);
ScreenText LastFileErrorText();

// Shows the title in a bar and the detail line on a framed, cleared screen,
// then waits for the spacebar prompt to be answered.
void ErrorScreen(const ScreenText& title, const ScreenText& detail);
// Writes the prompt below an empty row and waits for a key; ends centring.
void PressSpacebar();
// Discards keys typed before the call, then waits for a key or a mouse button;
// mouse movements do not answer it. With KeyWaitSeconds it goes on by itself
// after that long (LastKeyCode 0).
void WaitForKey();

// True when argument 1 is "?", "/?", "\?", "-?" or "HELP", or a start of one
// of those ("/", "H", "HE" ...), in any letter case.
bool HelpRequested();

}  // namespace taviron
