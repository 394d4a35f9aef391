#include <sys/stat.h>

#include <cerrno>

#include "platform/native_files.h"

namespace taviron {

std::FILE* OpenHostFile(const std::filesystem::path& path, HostAccess access) {
  const wchar_t* mode = access == HostAccess::kReadText        ? L"rb"
                        : access == HostAccess::kUpdateRecords ? L"r+b"
                                                               : L"w+b";
  std::FILE* stream = _wfopen(path.c_str(), mode);
  if (stream == nullptr || access == HostAccess::kReadText) return stream;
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

}  // namespace taviron
