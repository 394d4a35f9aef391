/*
 * Builds a queue of scripted inputs and hands them to the machine one per wait, on a virtual clock
 * that only moves forward. The builder methods append Steps, and Repeat folds a count into the
 * last one. Wait, DeliverBefore and TakeFront consume the front of the queue: pauses pass as clock
 * time, and the first other step goes through Deliver. A click leaves a pending release in
 * release_at_, which the next wait that reaches it settles first. When a wait without a deadline
 * finds the queue empty, the machine is kept and every later wait returns the exhausted end.
 */
#include "hosts/memory/memory_host.h"

#include <algorithm>
#include <array>

namespace taviron {

MemoryHost& MemoryHost::Press(KeyStroke key) {
  script_.push_back({.kind = Step::Kind::kKey, .key = key});
  return *this;
}

MemoryHost& MemoryHost::Type(std::string_view characters) {
  // Each character becomes its byte code, cast through uint8_t so bytes above 0x7F stay positive,
  // as one unrepeated key step.
  for (char c : characters) Press(KeyStroke{static_cast<std::uint8_t>(c), 0});
  return *this;
}

MemoryHost& MemoryHost::Break() {
  script_.push_back({.kind = Step::Kind::kBreak});
  return *this;
}

MemoryHost& MemoryHost::MoveMouseCells(int columns, int rows) {
  // Cells become pixels at 8 per cell: MoveMouseCells(2, -1) queues dx 16, dy -8.
  script_.push_back({.kind = Step::Kind::kMouseMove, .dx = columns * 8, .dy = rows * 8});
  return *this;
}

MemoryHost& MemoryHost::PointAt(int column, int row) {
  script_.push_back({.kind = Step::Kind::kPointAt, .column = column, .row = row});
  return *this;
}

MemoryHost& MemoryHost::Buttons(std::uint8_t buttons) {
  script_.push_back({.kind = Step::Kind::kButtons, .buttons = buttons});
  return *this;
}

MemoryHost& MemoryHost::Click(std::uint8_t buttons) {
  script_.push_back({.kind = Step::Kind::kClick, .buttons = buttons});
  return *this;
}

MemoryHost& MemoryHost::Pause(std::uint32_t milliseconds) {
  script_.push_back({.kind = Step::Kind::kPause, .milliseconds = milliseconds});
  return *this;
}

MemoryHost& MemoryHost::Repeat(std::uint32_t times) {
  // On an empty script there is no step to count, so the call does nothing.
  if (!script_.empty()) script_.back().times = times;
  return *this;
}

void MemoryHost::Finish(const Machine& machine, int exit_code) {
  exit_code_ = exit_code;
  // After exhaustion the machine was already kept as it waited in Wait, and that earlier copy
  // stays.
  if (!script_exhausted_) final_machine_ = KeepMachine(machine);
}

bool MemoryHost::ReleaseClick(Machine& machine, std::optional<std::uint64_t> deadline) {
  // A pending release happens only if the wait reaches it: with a deadline of 1050 and a release
  // due at 1100 nothing happens here.
  if (!release_at_ || (deadline && *deadline < *release_at_)) return false;
  // max keeps the clock from going back when it has already passed the release time.
  now_ = std::max(now_, *release_at_);
  release_at_.reset();
  SetMouseButtons(machine, 0);
  return true;
}

void MemoryHost::TakeFront() {
  // Callers only call this with a non-empty script; a step with times 3 is delivered three times
  // before it leaves the queue.
  if (--script_.front().times == 0) script_.pop_front();
}

void MemoryHost::Deliver(Machine& machine, const Step& step) {
  switch (step.kind) {
    case Step::Kind::kPause:
      break;
    case Step::Kind::kKey:
      PushKey(machine, step.key);
      break;
    case Step::Kind::kBreak:
      SignalBreak(machine);
      break;
    case Step::Kind::kMouseMove:
      MoveMouse(machine, step.dx, step.dy);
      break;
    case Step::Kind::kPointAt:
      // Script cells are 1-based; the machine's pointer takes 0-based ones.
      PointMouseAt(machine, step.column - 1, step.row - 1);
      break;
    case Step::Kind::kButtons:
      SetMouseButtons(machine, step.buttons);
      break;
    case Step::Kind::kClick:
      SetMouseButtons(machine, step.buttons);
      // The release is timed from the clock at delivery, so a Click delivered at now_ 500 is let
      // go at 600 by ReleaseClick.
      release_at_ = now_ + kClickMilliseconds;
      break;
  }
}

bool MemoryHost::DeliverBefore(Machine& machine, std::uint64_t deadline) {
  while (!script_.empty() && script_.front().kind == Step::Kind::kPause) {
    const Step pause = script_.front();
    TakeFront();
    // A pause that crosses the deadline is split: at now_ 1000 with a pause of 300 and a deadline
    // of 1200, 200 pass, a pause of 100 with count 1 goes back to the front, and the clock stops
    // at 1200.
    if (now_ + pause.milliseconds > deadline) {
      Step rest = pause;  // what is left of this one pause
      rest.times = 1;
      rest.milliseconds -= static_cast<std::uint32_t>(deadline - now_);
      script_.push_front(rest);
      now_ = deadline;
      return false;
    }
    now_ += pause.milliseconds;
  }
  // Only pauses were left and all of them passed, so the wait ends at its deadline.
  if (script_.empty()) return false;
  const Step step = script_.front();
  TakeFront();
  Deliver(machine, step);
  return true;
}

WaitResult MemoryHost::Wait(Machine& machine, std::optional<std::uint64_t> deadline) {
  if (script_exhausted_) return WaitResult::End(kScriptExhaustedExitCode);
  if (ReleaseClick(machine, deadline)) return WaitResult::Input();
  if (deadline) {
    // Inputs come only when the program waits for input and the deadline still lies ahead;
    // otherwise the clock just jumps to the deadline.
    if (WaitingForInput(machine) && *deadline > now_ && DeliverBefore(machine, *deadline)) {
      return WaitResult::Input();
    }
    if (*deadline > now_) now_ = *deadline;
    return WaitResult::Deadline();
  }
  // With no deadline, pauses only advance the clock, and the first other step is delivered.
  while (!script_.empty()) {
    const Step step = script_.front();
    TakeFront();
    if (step.kind == Step::Kind::kPause) {
      now_ += step.milliseconds;
      continue;
    }
    Deliver(machine, step);
    return WaitResult::Input();
  }
  // The machine is kept before the program reacts to the end, so final_machine shows the screen as
  // it waited.
  script_exhausted_ = true;
  final_machine_ = KeepMachine(machine);
  return WaitResult::End(kScriptExhaustedExitCode);
}

WaitResult MemoryHost::WaitForFile(Machine& machine, WaitableFile file) {
  // Any queued break, however far back, turns this into a loop of ordinary waits that each deliver
  // one step, until the machine sees the break or the script runs out.
  const bool break_ahead = std::ranges::any_of(
      script_, [](const Step& step) { return step.kind == Step::Kind::kBreak; });
  if (!break_ahead) return Host::WaitForFile(machine, file);
  while (!BreakPending(machine)) {
    const WaitResult result = Wait(machine, std::nullopt);
    if (result.kind == WaitResult::Kind::kEnd) return result;
  }
  return WaitResult::Input();
}

std::uint8_t ScreenChar(int column, int row, const Machine& machine) {
  // A displayed cell holds the character in its low byte and the attribute in its high byte.
  return static_cast<std::uint8_t>(DisplayedCell(machine, column - 1, row - 1));
}

std::uint8_t ScreenAttribute(int column, int row, const Machine& machine) {
  return static_cast<std::uint8_t>(DisplayedCell(machine, column - 1, row - 1) >> 8);
}

std::string ScreenSpan(int first_column, int last_column, int row, const Machine& machine) {
  std::string text;
  for (int column = first_column; column <= last_column; ++column) {
    text += static_cast<char>(ScreenChar(column, row, machine));
  }
  return text;
}

std::string ScreenRowText(int row, const Machine& machine) {
  return ScreenSpan(1, kScreenColumns, row, machine);
}

std::string ScreenRowUtf8(int row, const Machine& machine) {
  std::array<std::uint16_t, kScreenColumns> cells{};
  for (int column = 0; column < kScreenColumns; ++column) {
    // The whole row is gathered first so that ReplaceLoneHalves can see both neighbours of each
    // half.
    cells[static_cast<std::size_t>(column)] = DisplayedCell(machine, column, row - 1);
  }
  const FontTable& font = DisplayedFont(machine);
  ReplaceLoneHalves(font, cells);
  std::string codes;
  for (const std::uint16_t cell : cells) codes += static_cast<char>(cell & 0xFF);
  return FontText(font, codes);
}

std::string ScreenPicture(const Machine& machine) {
  std::string picture;
  const int rows = ScreenRowsOf(machine);
  for (int row = 1; row <= rows; ++row) picture += ScreenRowText(row, machine) + "\n";
  return picture;
}

}  // namespace taviron
