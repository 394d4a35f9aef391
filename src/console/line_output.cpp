/*
 * Writes aligned, coloured lines on the text console. BeginTextScreen clears the screen, places
 * the cursor so a block of lines sits vertically centred, and chooses either per-line centring or
 * a fixed left margin. It draws a frame when FrameColour was set. Every writer then goes through
 * WriteAligned, which aligns text only at a line's start. EndLine and BlankLine control the line
 * breaks.
 */
#include "console/line_output.h"

#include <algorithm>

#include "console/console_state.h"
#include "console/display.h"
#include "pc/text_console.h"
#include "screen/boxes.h"
#include "screen/video.h"

namespace taviron {
namespace {

constexpr int kLineWidth = 80;
constexpr int kSingleFrame = 1;

}  // namespace

void BeginTextScreen(std::uint8_t width, std::uint8_t lines) {
  ConsoleServicesState& s = ConsoleServices();
  s.Centring = false;
  ClearTextScreen();
  const int rows = TextRowCount();
  // A line count of 0 means the full screen height; larger counts are capped at the row count.
  const int block = lines == 0 ? rows : std::min<int>(lines, rows);
  const int row = ConsoleRow();
  // Example: after the clear on 25 rows with 7 lines and the cursor on row 1, the block starts at
  // row 1 + (25 - 0 - 7)/2 = 10.
  ConsoleGoTo(1, row + (rows - (row - 1) - block) / 2);
  if (width == 0) {
    s.Centring = true;
  } else {
    // Example: a width of 60 gives a margin of 10. Widths over 80 give 0.
    s.LeftMargin = static_cast<std::uint8_t>((kLineWidth - std::min<int>(width, kLineWidth)) / 2);
  }
  if (s.FrameColour != -1) {
    DrawFrame(1, 1, kLineWidth, rows, s.FrameColour, 0, kSingleFrame);
    // Resetting the colour to -1 makes the frame one-shot: later screens stay unframed unless it
    // is set again.
    s.FrameColour = -1;
  }
}

void SetCentring(bool on) { ConsoleServices().Centring = on; }

void WriteAligned(const ScreenText& text) {
  const ConsoleServicesState& s = ConsoleServices();
  // Alignment applies only at column 1, so text continuing a line follows what is already there.
  // For example, 20 centred characters start at column 31.
  if (ConsoleColumn() == 1) {
    const int start = s.Centring ? (kLineWidth - static_cast<int>(text.size())) / 2 : s.LeftMargin;
    ConsoleGoTo(start + 1, ConsoleRow());
  }
  ConsoleWrite(text.View());
}

void EndLine() {
  // A break is added only mid-line, so repeated EndLine calls give no empty rows.
  if (ConsoleColumn() != 1) ConsoleNewLine();
}

void BlankLine() {
  EndLine();
  ConsoleNewLine();
}

void WriteColoured(std::int16_t colour, const ScreenText& text) {
  SetTextColour(colour);
  WriteAligned(text);
}

void WriteColouredLine(std::int16_t colour, const ScreenText& text) {
  WriteColoured(colour, text);
  EndLine();
}

void WriteOnColour(std::int16_t foreground, std::int16_t background, const ScreenText& text) {
  SetColours(foreground, background);
  WriteAligned(text);
  // The background goes back to black so that later text does not carry the background colour.
  SetColours(foreground, 0);
}

void WriteOnColourLine(std::int16_t foreground, std::int16_t background, const ScreenText& text) {
  WriteOnColour(foreground, background, text);
  EndLine();
}

void WriteBar(std::int16_t foreground, std::int16_t background, const ScreenText& text) {
  SetColours(foreground, background);
  // Clearing in the bar's colours first extends the bar from the cursor to the line's end.
  ConsoleClearLineEnd();
  WriteAligned(text);
  SetColours(foreground, 0);
}

void WriteBarLine(std::int16_t foreground, std::int16_t background, const ScreenText& text) {
  WriteBar(foreground, background, text);
  EndLine();
}

}  // namespace taviron
