// A folder of its own for each test of the real program, removed afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace taviron {

// Each Folder is a new directory under the system temporary directory, named from the process id
// and a counter shared by all Folders of the process, so the second one in process 4242 is
// taviron-e2e-4242-2; the destructor removes it with its contents, and copying is deleted so one
// object owns it.
struct Folder {
  Folder()
      : path(std::filesystem::temp_directory_path() /
             ("taviron-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++count))) {
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path path;
  static inline int count = 0;
};

}  // namespace taviron
