#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "native/native_paths.h"
#include "native/safe_paths_posix.h"
#include "pc/cp437.h"
#include "pc/utf8.h"

namespace taviron {
namespace {

namespace fs = std::filesystem;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  return text;
}

fs::path Anchored(std::string_view name, const std::string& current_directory) {
  fs::path path{std::string(name)};
  if (path.is_relative() && !current_directory.empty()) return fs::path(current_directory) / path;
  return path;
}

std::vector<std::string> Parts(std::string_view name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (IsSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// A folder in which users other than its owner may make entries.
bool OthersMayWrite(const fs::path& directory) {
  struct stat status {};
  return stat(directory.c_str(), &status) != 0 || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool MadeByUserOrRoot(const fs::path& entry) {
  struct stat status {};
  return lstat(entry.c_str(), &status) == 0 && OwnedByUserOrRoot(status.st_uid);
}

// The entry of directory whose name matches part without regard to case. In
// a folder that others may write to, an entry another user made is no match:
// it could stand in for a name this user means to create.
fs::path MatchInDirectory(const fs::path& directory, const std::string& part) {
  std::error_code error;
  if (fs::exists(directory / part, error)) return directory / part;
  const bool shared = OthersMayWrite(directory);
  const std::string wanted = Upper(part);
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    if (Upper(entry.path().filename().string()) == wanted &&
        (!shared || MadeByUserOrRoot(entry.path()))) {
      return entry.path();
    }
  }
  return directory / part;
}

}  // namespace

fs::path NativePath(std::string_view name, const std::string& current_directory) {
  std::error_code error;
  const fs::path as_given = Anchored(name, current_directory);
  const std::vector<std::string> parts = Parts(name);
  if (parts.empty() || fs::exists(as_given, error)) return as_given;
  fs::path resolved = IsSeparator(name.front())   ? fs::path("/")
                      : current_directory.empty() ? fs::path(".")
                                                  : fs::path(current_directory);
  for (const std::string& part : parts) resolved = MatchInDirectory(resolved, part);
  return resolved;
}

std::string ShownName(std::string_view name, PcFont& font) {
  return NativeTextAsPcText(name, font);
}

std::string ReportedName(std::string_view name) {
  return IsUtf8(name) ? std::string(name) : VisibleText(name);
}

}  // namespace taviron
