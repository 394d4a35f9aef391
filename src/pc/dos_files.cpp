#include "pc/dos_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "common/run_part.h"
#include "native/native_files.h"
#include "native/native_paths.h"
#include "pc/machine.h"
#include "pc/text_console.h"

namespace taviron {
namespace {

constexpr int kHandles = FileTable::kHandles;
using FileKind = FileTable::Kind;
using OpenFile = FileTable::OpenFile;

FileTable& Files() { return RunPart<FileTable>::Current(); }

void Fail(int code) { Files().status = code; }

// The DOS error code for the native reason of a failed open or creation.
int DosErrorCodeFor(int error, const std::filesystem::path& path) {
  switch (error) {
    case ENOENT: {
      std::error_code ignored;
      const auto parent = path.parent_path();
      return parent.empty() || std::filesystem::is_directory(parent, ignored) ? 2 : 3;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case ENOSPC:
      return 101;
    default:
      return 5;
  }
}

OpenFile& Handle(int handle) { return Files().handles[static_cast<std::size_t>(handle)]; }

OpenFile* Lookup(const DosFile& file) {
  if (file.handle < 0 || file.handle >= kHandles) return nullptr;
  OpenFile& open = Handle(file.handle);
  return open.stream ? &open : nullptr;
}

// Opens a native file: the stream and how it is used, no stream with
// errno set when it cannot be opened.
using NativeOpen = OpenFile (*)(const std::filesystem::path& path);

void Open(DosFile& file, std::string_view name, NativeOpen open_natively) {
  CloseFile(file);
  int slot = 0;
  while (slot < kHandles && Handle(slot).stream) ++slot;
  if (slot == kHandles) return Fail(4);
  const std::filesystem::path path = NativePath(name, Pc().config.current_directory);
  errno = 0;
  const OpenFile opened = open_natively(path);
  if (opened.stream == nullptr) return Fail(DosErrorCodeFor(errno, path));
  Handle(slot) = opened;
  file.handle = slot;
}

// The open record file, or nothing with the status set; switching between
// reading and writing needs a seek on a C stream.
std::FILE* RecordStream(DosFile& file, int wrong_kind_code) {
  OpenFile* open = Lookup(file);
  if (open == nullptr) {
    Fail(103);
    return nullptr;
  }
  if (open->kind != FileKind::kRecords) {
    Fail(wrong_kind_code);
    return nullptr;
  }
  std::fseek(open->stream, 0, SEEK_CUR);
  return open->stream;
}

const OpenFile* TextFile(DosFile& file) {
  OpenFile* open = Lookup(file);
  if (open == nullptr) {
    Fail(103);
    return nullptr;
  }
  if (open->kind != FileKind::kText) {
    Fail(104);
    return nullptr;
  }
  return open;
}

// Gives a finished temporary file the name, unless a file of that name
// exists; true when the name then holds a whole file.
bool PutInPlace(const std::filesystem::path& temporary, const std::filesystem::path& path) {
  std::error_code error;
  // A link never replaces a file; where links are not supported, a rename
  // still puts the whole file in place at once.
  std::filesystem::create_hard_link(temporary, path, error);
  if (error && error != std::errc::file_exists) std::filesystem::rename(temporary, path, error);
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  return !error || error == std::errc::file_exists;
}

// Where the system cannot make an unnamed file: the bytes are written under a
// temporary name beside the path, which goes again on every way out but a
// kill. Returns 0 or the errno value of the failure.
int WriteThroughTemporaryName(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temporary = path;
  temporary += ".new-" + std::to_string(std::random_device{}());
  errno = 0;
  std::FILE* stream = OpenNativeRecords(temporary, NativeAccess::kCreateRecords);
  if (stream == nullptr) return errno;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
                       std::fflush(stream) == 0;
  std::fclose(stream);
  if (written && PutInPlace(temporary, path)) return 0;
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  return ENOSPC;
}

}  // namespace

void OpenTextRead(DosFile& file, std::string_view name) {
  Open(file, name, [](const std::filesystem::path& path) {
    const NativeText text = OpenNativeText(path);
    return OpenFile{text.stream, FileKind::kText, text.source};
  });
}

std::size_t ReadBytes(DosFile& file, char* buffer, std::size_t count) {
  const OpenFile* open = TextFile(file);
  if (open == nullptr) return 0;
  const NativeText text{open->stream, open->source};
  std::size_t got = 0;
  while (got < count) {
    const std::optional<std::size_t> read = ReadNativeText(text, buffer + got, count - got);
    if (!read) {
      ConsoleWaitForFile(WaitableFileOf(text));
    } else if (*read == 0) {
      break;
    } else {
      got += *read;
    }
  }
  return got;
}

void OpenRecords(DosFile& file, std::string_view name) {
  Open(file, name, [](const std::filesystem::path& path) {
    return OpenFile{OpenNativeRecords(path, NativeAccess::kUpdateRecords), FileKind::kRecords};
  });
}

void CreateRecords(DosFile& file, std::string_view name) {
  Open(file, name, [](const std::filesystem::path& path) {
    return OpenFile{OpenNativeRecords(path, NativeAccess::kCreateRecords), FileKind::kRecords};
  });
}

void CreateFilledRecords(DosFile& file, std::string_view name, const Record& record) {
  CloseFile(file);
  const std::filesystem::path path = NativePath(name, Pc().config.current_directory);
  const std::string_view bytes(reinterpret_cast<const char*>(record.data()), record.size());
  const std::optional<int> linked = LinkUnnamedFile(path, bytes);
  const int error = linked ? *linked : WriteThroughTemporaryName(path, bytes);
  if (error != 0 && error != EEXIST) return Fail(DosErrorCodeFor(error, path));
  OpenRecords(file, name);
}

void ReadRecord(DosFile& file, Record& record) {
  std::FILE* stream = RecordStream(file, 104);
  if (stream && std::fread(record.data(), 1, record.size(), stream) != record.size()) Fail(100);
}

void WriteRecord(DosFile& file, const Record& record) {
  std::FILE* stream = RecordStream(file, 105);
  if (stream == nullptr) return;
  if (std::fwrite(record.data(), 1, record.size(), stream) != record.size() ||
      std::fflush(stream) != 0) {
    Fail(101);
  }
}

void WriteFileByte(DosFile& file, std::uint32_t position, std::uint8_t value) {
  std::FILE* stream = RecordStream(file, 105);
  if (stream == nullptr) return;
  if (std::fseek(stream, static_cast<long>(position), SEEK_SET) != 0 ||
      std::fputc(value, stream) == EOF || std::fflush(stream) != 0) {
    Fail(101);
  }
}

void CloseFile(DosFile& file) {
  if (OpenFile* open = Lookup(file)) {
    std::fclose(open->stream);
    *open = OpenFile{};
  }
  file.handle = -1;
}

int FileStatus() {
  const int status = Files().status;
  Files().status = 0;
  return status;
}

void CloseAllFiles() {
  for (OpenFile& open : Files().handles) {
    if (open.stream) std::fclose(open.stream);
    open = OpenFile{};
  }
  Files().status = 0;
}

FileTable::~FileTable() {
  for (OpenFile& open : handles) {
    if (open.stream) std::fclose(open.stream);
  }
}

PathParts SplitPath(std::string_view path) {
  const std::size_t last = path.find_last_of("\\/:");
  const std::size_t name_start = last == std::string_view::npos ? 0 : last + 1;
  const std::size_t dot = path.find('.', name_start);
  const std::size_t name_end = dot == std::string_view::npos ? path.size() : dot;
  return {path.substr(0, name_start), path.substr(name_start, name_end - name_start),
          path.substr(name_end)};
}

}  // namespace taviron
