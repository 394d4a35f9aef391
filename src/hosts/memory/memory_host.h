// The in-memory host: runs the machine without a terminal. Tests script keys,
// Ctrl-Break and mouse actions; each scripted input is delivered when the
// program waits for input (in a wait with a deadline when the pauses before
// it end before the deadline; a click's release in any wait that lasts until
// it), and waits cost no real time: the virtual clock jumps to the input or
// the deadline. A program that waits for input after the script ran out is asked
// to end with 255 (script_exhausted() tells), never left hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "seam/host.h"
#include "seam/host_side.h"

namespace taviron {

// The exit code of a program that waited for input after the script ended.
constexpr int kScriptExhaustedExitCode = 255;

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
  MemoryHost& Buttons(std::uint8_t buttons);      // held as given: bit 0 left, bit 1 right
  MemoryHost& Pause(std::uint32_t milliseconds);  // time passes before the next input
  // Presses the buttons and lets go of them kClickMilliseconds later, as a
  // mouse driver reports a click: the release is the input of the first wait
  // that lasts until then (any wait without a deadline does).
  MemoryHost& Click(std::uint8_t buttons);
  static constexpr std::uint32_t kClickMilliseconds = 100;
  // The input scripted last happens this many times in all, held as one
  // step with its count.
  MemoryHost& Repeat(std::uint32_t times);

  std::uint64_t Now() override { return now_; }
  void Present(const Machine&) override { ++presents_; }
  WaitResult Wait(Machine& machine, std::optional<std::uint64_t> deadline) override;
  // A wait for a file while the script holds a Ctrl-Break: the inputs up to
  // it arrive meanwhile, as typed on a terminal, and the break ends the wait.
  // Without one the file alone is waited for.
  WaitResult WaitForFile(Machine& machine, WaitableFile file) override;
  void Finish(const Machine& machine, int exit_code) override;

  std::optional<int> exit_code() const { return exit_code_; }
  // The machine as the program left it: at its end, or as it waited when
  // the script had run out (the screen then complete, before the end the
  // host asked for). A run's own machine goes with the run.
  const Machine& final_machine() const { return *final_machine_; }
  std::uint64_t presents() const { return presents_; }
  bool script_done() const { return script_.empty(); }
  // The program waited for input after the script ended, and was asked to end.
  bool script_exhausted() const { return script_exhausted_; }

 private:
  struct Step {
    enum class Kind : std::uint8_t {
      kKey,
      kBreak,
      kMouseMove,
      kPointAt,
      kButtons,
      kClick,
      kPause
    } kind;
    KeyStroke key{};
    int dx = 0, dy = 0;       // pixels
    int column = 0, row = 0;  // 1-based cell
    std::uint8_t buttons = 0;
    std::uint32_t milliseconds = 0;
    std::uint32_t times = 1;  // the step happens this often in a row
  };

  // Lets go of the clicked buttons when the wait lasts until the release is
  // due; true when it did.
  bool ReleaseClick(Machine& machine, std::optional<std::uint64_t> deadline);
  // The front step happened once more: gone when it happened as often as it
  // repeats.
  void TakeFront();
  void Deliver(Machine& machine, const Step& step);
  // A wait until the deadline: the pauses in front of the next input pass, as
  // far as the deadline; the input after them is delivered when they passed
  // before it. True when it was.
  bool DeliverBefore(Machine& machine, std::uint64_t deadline);

  std::deque<Step> script_;
  std::optional<std::uint64_t> release_at_;  // when the clicked buttons are let go
  std::uint64_t now_ = 0;
  std::uint64_t presents_ = 0;
  std::optional<int> exit_code_;
  std::shared_ptr<const Machine> final_machine_;
  bool script_exhausted_ = false;
};

// Read-back of a machine's displayed screen, 1-based columns and rows.
std::uint8_t ScreenChar(int column, int row, const Machine& machine);
std::uint8_t ScreenAttribute(int column, int row, const Machine& machine);
// The characters of a row (80 bytes) or of columns first..last of it.
std::string ScreenRowText(int row, const Machine& machine);
std::string ScreenSpan(int first_column, int last_column, int row, const Machine& machine);
// The characters of a row as UTF-8 text, as the run's font shows them: a
// wide character once for its two cells, a half without its other half
// beside it as "?".
std::string ScreenRowUtf8(int row, const Machine& machine);
// Every displayed row of the screen, one line each, trailing blanks kept.
std::string ScreenPicture(const Machine& machine);

}  // namespace taviron
