// Whole runs of the program with any bytes as the menu file, on the in-memory
// host: the menu file reader and loader, the save file and the menu on screens
// of 25, 43 and 50 rows. Each run ends with one of the program's exit codes,
// and the save file, new or old, holds 256 bytes, every one but the run's own
// as before.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "driver/program.h"
#include "fuzz_input.h"
#include "hosts/memory/memory_host.h"
#include "pc/pc_keys.h"

namespace taviron {
namespace {

constexpr std::size_t kSaveIndex = 7;

void RemoveRunDirectory();

// A folder of this process's own, removed when the process ends. Kept for the
// whole run (never destroyed), so that the removal at exit can still use it.
const std::filesystem::path& RunDirectory() {
  static const auto* directory = [] {
    auto* path =
        new std::filesystem::path(std::filesystem::temp_directory_path() /
                                  ("taviron-fuzz-menu-file-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*path);
    std::atexit(RemoveRunDirectory);
    return path;
  }();
  return *directory;
}

void RemoveRunDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(RunDirectory(), ignored);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every byte of the save file set, the run's own to a remembered entry that
// may or may not be on the menu.
std::string SaveFileBefore(std::size_t size) {
  std::string bytes(256, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 1);
  bytes[kSaveIndex] = static_cast<char>(size % 20);
  return bytes;
}

bool IsExitCode(int code) { return (code >= 0 && code <= 18) || code == 200 || code == 255; }

}  // namespace
}  // namespace taviron

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviron;
  const std::filesystem::path& directory = RunDirectory();
  WriteBytes(directory / "MENU.MNU", std::string(reinterpret_cast<const char*>(data), size));
  // Every seventh size starts without a save file, which the run creates.
  const bool fresh = size % 7 == 0;
  const std::string save_before = fresh ? std::string(256, '\0') : SaveFileBefore(size);
  std::filesystem::remove(directory / "MENU.SAV");
  if (!fresh) WriteBytes(directory / "MENU.SAV", save_before);

  MachineConfig config;
  constexpr std::uint8_t kRows[] = {25, 43, 50};
  config.rows = kRows[size % 3];
  config.adapter = size % 5 == 0 ? Adapter::kMda : Adapter::kVga;
  config.video_mode = config.adapter == Adapter::kMda ? 7 : 3;
  if (config.adapter == Adapter::kMda) config.rows = 25;
  config.arguments = {(directory / "TAVIRON").string(), "menu.mnu", "7", "MENU.SAV"};
  config.current_directory = directory.string();

  MemoryHost host;
  host.Press(kDownStroke)
      .Press(size % 2 ? kEscStroke : kEnterStroke)
      .Press(kEnterStroke)
      .Press(kEnterStroke);
  const int code = RunProgram(host, config);
  FuzzCheck(IsExitCode(code), "the run ends with one of the program's exit codes");

  if (!std::filesystem::exists(directory / "MENU.SAV")) {
    FuzzCheck(fresh && code == 255, "only a run that failed before its save file leaves none");
    return 0;
  }
  const std::string save_after = ReadBytes(directory / "MENU.SAV");
  FuzzCheck(save_after.size() == save_before.size(), "the save file keeps its size");
  for (std::size_t i = 0; i < save_after.size(); ++i) {
    if (i != kSaveIndex) FuzzCheck(save_after[i] == save_before[i], "other indexes survive");
  }
  const auto saved = static_cast<std::uint8_t>(save_after[kSaveIndex]);
  FuzzCheck(saved == static_cast<std::uint8_t>(save_before[kSaveIndex]) || saved == code,
            "the run stores nothing but its choice");
  return 0;
}
