#include "hosts/memory/memory_host.h"

namespace taviron {
namespace {

std::uint16_t DisplayedOffset(int column, int row) {
  return static_cast<std::uint16_t>(((row - 1) * kScreenColumns + (column - 1)) * 2);
}

std::uint8_t DisplayedByte(int column, int row, int which) {
  std::uint8_t cell[2];
  CopyFromVideo(DisplayedSegment(), DisplayedOffset(column, row), cell, 2);
  return cell[which];
}

}  // namespace

MemoryHost& MemoryHost::Press(KeyStroke key) {
  script_.push_back({.kind = Step::Kind::kKey, .key = key});
  return *this;
}

MemoryHost& MemoryHost::Type(std::string_view characters) {
  for (char c : characters) Press(KeyStroke{static_cast<std::uint8_t>(c), 0});
  return *this;
}

MemoryHost& MemoryHost::Break() {
  script_.push_back({.kind = Step::Kind::kBreak});
  return *this;
}

MemoryHost& MemoryHost::MoveMouseCells(int columns, int rows) {
  script_.push_back({.kind = Step::Kind::kMouseMove, .dx = columns * 8, .dy = rows * 8});
  return *this;
}

MemoryHost& MemoryHost::Buttons(std::uint8_t buttons) {
  script_.push_back({.kind = Step::Kind::kButtons, .buttons = buttons});
  return *this;
}

MemoryHost& MemoryHost::Pause(std::uint32_t milliseconds) {
  script_.push_back({.kind = Step::Kind::kPause, .milliseconds = milliseconds});
  return *this;
}

void MemoryHost::Wait(Machine&, std::optional<std::uint64_t> deadline) {
  if (deadline) {
    if (*deadline > now_) now_ = *deadline;
    return;
  }
  while (!script_.empty()) {
    const Step step = script_.front();
    script_.pop_front();
    switch (step.kind) {
      case Step::Kind::kPause:
        now_ += step.milliseconds;
        continue;
      case Step::Kind::kKey:
        PushKey(step.key);
        return;
      case Step::Kind::kBreak:
        SignalBreak();
        return;
      case Step::Kind::kMouseMove:
        MoveMouse(step.dx, step.dy);
        return;
      case Step::Kind::kButtons:
        SetMouseButtons(step.buttons);
        return;
    }
  }
  throw ScriptExhausted();
}

std::uint8_t ScreenChar(int column, int row) { return DisplayedByte(column, row, 0); }
std::uint8_t ScreenAttribute(int column, int row) { return DisplayedByte(column, row, 1); }

std::string ScreenSpan(int first_column, int last_column, int row) {
  std::string text;
  for (int column = first_column; column <= last_column; ++column) {
    text += static_cast<char>(ScreenChar(column, row));
  }
  return text;
}

std::string ScreenRowText(int row) { return ScreenSpan(1, kScreenColumns, row); }

std::string ScreenPicture() {
  std::string picture;
  const int rows = Pc().bios_rows_minus_one + 1;
  for (int row = 1; row <= rows; ++row) picture += ScreenRowText(row) + "\n";
  return picture;
}

}  // namespace taviron
