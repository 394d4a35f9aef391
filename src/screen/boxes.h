// Boxes and fills: runs of one character, blank and filled rectangles, frames
// in five line styles or any single character, panels, coloured and centred
// texts. Everything is written straight into the screen buffer through the
// video primitives, row by row; nothing moves the cursor or changes the text
// console's colour. Corners, colours and styles are 16-bit integers: only the
// low 16 bits of an int count, and only the low byte reaches the primitives.
// Upper-left corner first, corners inclusive; x2 above 80 is cut to 80 by
// BlankRect only; rows run from y1 to y2, none when y1 > y2.
#pragma once

#include "common/short_string.h"

namespace taviron {

// count copies of the character; a count (low byte) of 0 or above 80 gives one.
ScreenText CharRun(int count, int character);

// Fills the rectangle with blanks in the colours.
void BlankRect(int x1, int y1, int x2, int y2, int foreground, int background);
// Draws the outline: style 0 blank, 1 single, 2 double, 3 double vertical and
// single horizontal, 4 single vertical and double horizontal, any other value
// that character (its low byte) on all sides; 256 is the character 0. The
// right corners are written after their edges, so a frame two columns wide
// shows only corners; the bottom row is written last.
void DrawFrame(int x1, int y1, int x2, int y2, int foreground, int background, int style);
// DrawFrame, then a blank interior in the same colours.
void DrawPanel(int x1, int y1, int x2, int y2, int foreground, int background, int style);
// PutText with the attribute made of the two colours.
void PutColoured(int column, int row, int foreground, int background, const ShortString<255>& text);
// Writes the text centred between the two columns (both included), an odd
// surplus leaving the extra blank on the right; a text at least as wide starts
// at the left column and is not cut.
void PutCentred(int left, int right, int row, int foreground, int background,
                const ShortString<255>& text);
// Sets the attribute of every cell of the rectangle; characters stay.
void RecolourRect(int x1, int y1, int x2, int y2, int foreground, int background);
// RecolourRect, then the character into every cell: attributes first.
void FillRect(int x1, int y1, int x2, int y2, int foreground, int background, int character);

}  // namespace taviron
