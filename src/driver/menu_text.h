// A menu file's text, read whole and then line by line. Lines end at a
// carriage return (with one line feed directly after it), and a line feed
// elsewhere is an ordinary character; a file without any carriage return is
// a Unix text file, whose lines end at line feeds. The text ends at the file's
// end or at its first Ctrl-Z; each line gives at most 80 cells and the rest of
// it is skipped.
//
// Characters: a file that is valid UTF-8 is read character by character, each
// as its code in the run's font (Utf8ToPcText): ASCII as itself, "é", "─",
// "░" ... as their code page 437 codes, other characters as codes the font
// gives them, wide ones in two cells; a byte order mark at the start is
// dropped. Any other file is read byte by byte as code page 437. The codes
// of the whole text are noted first, so that none is given to another
// character (NoteTextCodes).
#pragma once

#include <cstddef>
#include <string>

#include "common/short_string.h"
#include "pc/dos_files.h"

namespace taviron {

struct MenuText {
  std::string bytes;  // the file's bytes up to its first Ctrl-Z
  std::size_t position = 0;
  bool utf8 = false;
  char line_end = '\r';
};

// Reads the open text file to its end or its first Ctrl-Z, at most its first
// MiB, and closes it. A read error ends the text where it happened.
MenuText ReadMenuText(DosFile& file);

bool AtEnd(const MenuText& text);
ShortString<80> ReadLine(MenuText& text);

}  // namespace taviron
