#include <sys/stat.h>

#include <cerrno>

#include "native/native_files.h"

namespace taviron {

// A read of a Windows file waits in the read itself, as it always did: no
// file is read without waiting, so none is ever waited on apart.
NativeText OpenNativeText(const std::filesystem::path& path) {
  return {_wfopen(path.c_str(), L"rb")};
}

std::optional<std::size_t> ReadNativeText(const NativeText& text, char* buffer, std::size_t count) {
  return std::fread(buffer, 1, count, text.stream);
}

WaitableFile WaitableFileOf(const NativeText& text) { return {_fileno(text.stream)}; }

void WaitForFileAlone(WaitableFile) {}

std::FILE* OpenNativeRecords(const std::filesystem::path& path, NativeAccess access) {
  std::FILE* stream =
      _wfopen(path.c_str(), access == NativeAccess::kUpdateRecords ? L"r+b" : L"w+b");
  if (stream == nullptr) return stream;
  // A device name such as CON opens too; a record file must be a disk file.
  struct _stat64 status {};
  if (_fstat64(_fileno(stream), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG) {
    return stream;
  }
  std::fclose(stream);
  errno = EACCES;
  return nullptr;
}

std::optional<int> LinkUnnamedFile(const std::filesystem::path&, std::string_view) {
  return std::nullopt;
}

void WriteStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace taviron
