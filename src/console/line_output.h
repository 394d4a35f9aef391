// Line output for text screens: a cleared screen with a block of lines placed
// in its middle, each line written at the cursor either centred or at a left
// margin, in colours through the display policy. Every write uses the first 80
// characters of its text; a line is ended only when the cursor is not already
// at column 1, so a line can be built from several pieces.
#pragma once

#include <cstdint>

#include "common/short_string.h"

namespace taviron {

// Clears the screen and puts the cursor at the start of a block of `lines`
// lines (0: the whole screen, more than the screen holds counts as the whole
// screen) in the middle of the screen. Width 0 centres every line; otherwise
// lines start at the margin that centres `width` columns (above 80 counts as
// 80). Draws the one-shot frame when FrameColour was set.
void BeginTextScreen(std::uint8_t width, std::uint8_t lines);
void SetCentring(bool on);

// Writes the text at the cursor; at column 1 the cursor first moves to the
// line start (centred or at the margin). A text past column 80 wraps.
void WriteAligned(const ScreenText& text);
// Line end unless the cursor is at column 1; BlankLine adds one empty row.
void EndLine();
void BlankLine();

void WriteColoured(std::int16_t colour, const ScreenText& text);
void WriteColouredLine(std::int16_t colour, const ScreenText& text);
// Written on the background, after which the background is black again.
void WriteOnColour(std::int16_t foreground, std::int16_t background, const ScreenText& text);
void WriteOnColourLine(std::int16_t foreground, std::int16_t background, const ScreenText& text);
// As WriteOnColour, but the line from the cursor to column 80 is coloured first.
void WriteBar(std::int16_t foreground, std::int16_t background, const ScreenText& text);
void WriteBarLine(std::int16_t foreground, std::int16_t background, const ScreenText& text);

}  // namespace taviron
