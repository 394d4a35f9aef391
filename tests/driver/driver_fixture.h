// Whole runs of the program for the driver tests: real files in a fresh
// temporary folder (the current directory of the run), the program itself in
// its "bin" folder below it, and keys scripted on the in-memory host.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "../run_screen.h"
#include "driver/driver_state.h"
#include "driver/program.h"
#include "hosts/memory/memory_host.h"
#include "menu/menu_definition.h"
#include "pc/pc_keys.h"
#include "pc/text_console.h"

namespace taviron {

// A message's text with a file name in it as the system the tests run on
// shows names: as typed on POSIX, whose file names tell the cases apart;
// upper-cased on Windows, as DOS shows them.
inline std::string ShownHere([[maybe_unused]] std::string posix,
                             [[maybe_unused]] std::string windows) {
#ifdef _WIN32
  return windows;
#else
  return posix;
#endif
}

// The in-memory host that also keeps the screen as it stood each time the
// program blocked for input, and can act on the world at that moment.
class RecordingHost : public MemoryHost {
 public:
  WaitResult Wait(Machine& machine, std::optional<std::uint64_t> deadline) override {
    if (!deadline) {
      screens.push_back(ScreenPicture(machine));
      std::string text;
      for (int row = 1; row <= machine.bios_rows_minus_one + 1; ++row) {
        text += ScreenRowUtf8(row, machine) + "\n";
      }
      texts.push_back(text);
      if (on_block) on_block(screens.size());
    }
    if (!deadline || *deadline > Now()) ++sleeps;
    if (deadline && *deadline > Now() && machine.waiting_for_input) {
      timed_screens.push_back({Now(), ScreenPicture(machine)});
    }
    return MemoryHost::Wait(machine, deadline);
  }

  void ReportFatalError(std::string_view title, std::string_view detail) override {
    fatal_reports.push_back(std::string(title) + " | " + std::string(detail));
  }

  // Keeps the driver's, the engine's and the text console's state as the run
  // ends, for tests that look at them once the run is gone.
  void Finish(const Machine& machine, int exit_code) override {
    MemoryHost::Finish(machine, exit_code);
    driver_at_end = Driver();
    engine_at_end = MenuEngine();
    text_console_at_end = TextConsole();
  }

  DriverState driver_at_end;
  MenuEngineState engine_at_end;
  TextConsoleState text_console_at_end;
  std::vector<std::string> screens;
  std::vector<std::string> texts;  // the same screens as UTF-8 text, by the run's font
  // The screen each time the program waited for input until a time, and when.
  struct TimedScreen {
    std::uint64_t at = 0;
    std::string picture;
  };
  std::vector<TimedScreen> timed_screens;
  int sleeps = 0;  // waits that could block: without a deadline or until a later time
  std::vector<std::string> fatal_reports;
  std::function<void(std::size_t)> on_block;  // called with the count of blocks so far
};

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("taviron-driver-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_ / "bin");
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path Path(const std::string& name) const { return directory_ / name; }
  std::string ProgramPath() const { return (directory_ / "bin" / "taviron").string(); }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(Path(name).parent_path());
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string FileBytes(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

  // A fresh host for the next run, on which a test scripts its keys.
  RecordingHost& NewHost() { return host_.emplace(); }
  RecordingHost& CurrentHost() { return host_ ? *host_ : NewHost(); }

  // Runs the program with these arguments on the host of NewHost; returns the
  // exit code.
  int Run(const std::vector<std::string>& arguments) {
    config_.arguments = {ProgramPath()};
    config_.arguments.insert(config_.arguments.end(), arguments.begin(), arguments.end());
    config_.current_directory = directory_.string();
    return RunProgram(CurrentHost(), config_, settings_);
  }

  // Runs a command line that must end on the error screen; answers it with
  // the spacebar and returns the exit code.
  int RunToError(const std::vector<std::string>& arguments) {
    NewHost().Press(kSpaceStroke);
    return Run(arguments);
  }
  // The error screen the run stopped on, its title bar and detail line, was
  // its only screen.
  struct Shown {
    std::string title;
    std::string detail;
  };
  // The error screen shows the title and the detail (UTF-8).
  bool ErrorShown(const Shown& shown) {
    const auto& screens = CurrentHost().texts;
    return screens.size() == 1 && screens[0].find(" " + shown.title + " ") != std::string::npos &&
           screens[0].find(shown.detail) != std::string::npos;
  }

  // The state the last run ended with.
  const Machine& EndedMachine() const { return host_->final_machine(); }
  const DriverState& EndedDriver() const { return host_->driver_at_end; }
  const MenuEngineState& EndedEngine() const { return host_->engine_at_end; }

  std::filesystem::path directory_;
  MachineConfig config_;
  RunSettings settings_;  // as options in front of the arguments would set them
  std::optional<RecordingHost> host_;
};

// "Heading\r\nEntry 1\r\n...Entry n\r\n".
inline std::string MenuWithEntries(int n) {
  std::string text = "Heading\r\n";
  for (int i = 1; i <= n; ++i) text += "Entry " + std::to_string(i) + "\r\n";
  return text;
}

// A save file of 256 bytes, all zero except the given byte.
inline std::string SaveBytes(std::initializer_list<std::pair<int, int>> values = {}) {
  std::string bytes(256, '\0');
  for (const auto& [index, value] : values)
    bytes[static_cast<std::size_t>(index)] = static_cast<char>(value);
  return bytes;
}

}  // namespace taviron
