// The in-memory host: runs the machine without a terminal. Tests script keys,
// Ctrl-Break and mouse actions; each scripted input is delivered when the
// program waits for input, and waits with a deadline cost no real time: the
// virtual clock jumps to the deadline. A program that waits for input after
// the script ran out is stopped with ScriptExhausted, never left hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/machine.h"

namespace taviron {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the program waits for input after the script ended") {}
};

class MemoryHost : public Host {
 public:
  // Script, in the order the program will see it.
  MemoryHost& Press(KeyStroke key);
  MemoryHost& Type(std::string_view characters);      // one ordinary key per character
  MemoryHost& Break();                                // Ctrl-Break
  MemoryHost& MoveMouseCells(int columns, int rows);  // 8 pixels per cell
  // The pointer on the 1-based cell, as a host that knows the cell the user
  // points at puts it (MachineConfig::mouse_points_at_cells).
  MemoryHost& PointAt(int column, int row);
  MemoryHost& Buttons(std::uint8_t buttons);      // bit 0 left, bit 1 right
  MemoryHost& Pause(std::uint32_t milliseconds);  // time passes before the next input

  std::uint64_t Now() override { return now_; }
  void Present(const Machine&) override { ++presents_; }
  WaitResult Wait(Machine& machine, std::optional<std::uint64_t> deadline) override;
  void Finish(const Machine& machine, int exit_code) override;

  std::optional<int> exit_code() const { return exit_code_; }
  // The machine as the program left it, kept when the program ended or
  // waited after the script ran out: a run's own machine goes with the run.
  const Machine& final_machine() const { return *final_machine_; }
  std::uint64_t presents() const { return presents_; }
  bool script_done() const { return script_.empty(); }

 private:
  struct Step {
    enum class Kind : std::uint8_t { kKey, kBreak, kMouseMove, kPointAt, kButtons, kPause } kind;
    KeyStroke key{};
    int dx = 0, dy = 0;
    std::uint8_t buttons = 0;
    std::uint32_t milliseconds = 0;
  };

  std::deque<Step> script_;
  std::uint64_t now_ = 0;
  std::uint64_t presents_ = 0;
  std::optional<int> exit_code_;
  std::optional<Machine> final_machine_;
};

// Read-back of a machine's displayed screen, 1-based columns and rows; by
// default of the run in progress.
std::uint8_t ScreenChar(int column, int row, const Machine& machine = Pc());
std::uint8_t ScreenAttribute(int column, int row, const Machine& machine = Pc());
// The characters of a row (80 bytes) or of columns first..last of it.
std::string ScreenRowText(int row, const Machine& machine = Pc());
std::string ScreenSpan(int first_column, int last_column, int row, const Machine& machine = Pc());
// Every displayed row of the screen, one line each, trailing blanks kept.
std::string ScreenPicture(const Machine& machine = Pc());

}  // namespace taviron
