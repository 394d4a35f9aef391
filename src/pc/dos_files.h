// DOS files: text files read as bytes and files of 256-byte records.
// No operation stops the program: each failure leaves a status code that
// FileStatus reports once (2 file not found, 3 path not found, 4 too many
// open files, 5 access denied, 100 short read, 101 short write, 103 file not
// open, 104 not open for input, 105 not open for output).
//
// Names are found as DOS finds them, without regard to case, and are never
// cut: a file is opened by the name as given, else by a case-insensitive match
// of each part of its path. "/" and "\" both separate directories. A text file
// may be anything that reads but a directory; a record file is only ever a
// regular file (native/native_files.h), else access is denied.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "native/native_files.h"

namespace taviron {

constexpr std::size_t kRecordSize = 256;
using Record = std::array<std::uint8_t, kRecordSize>;

// A DOS file variable: an index into the process's handle table.
struct DosFile {
  int handle = -1;
};

void OpenTextRead(DosFile& file, std::string_view name);
// Up to count bytes of a text file as they stand; returns how many were read
// (0 at the physical end). A pipe or a device is waited on in the host until
// it delivers them or ends (ConsoleWaitForFile). The menu loader applies the
// line rules itself.
std::size_t ReadBytes(DosFile& file, char* buffer, std::size_t count);

// An existing file opened for reading and writing, at record 0; an open file
// variable is closed first.
void OpenRecords(DosFile& file, std::string_view name);
// A file created or emptied, open for reading and writing.
void CreateRecords(DosFile& file, std::string_view name);
// A new file holding the record, open for reading and writing at record 0.
// The file appears whole or not at all: the record is written to a file
// without a name that is then linked to the name (where the system cannot, under
// a temporary name), so a program killed meanwhile never leaves a short file,
// nor any other. A file that another program created under the name meanwhile
// is kept and opened as it is.
void CreateFilledRecords(DosFile& file, std::string_view name, const Record& record);
void ReadRecord(DosFile& file, Record& record);
void WriteRecord(DosFile& file, const Record& record);
// Writes one byte at a position of the file and leaves every other byte as it
// is, so that runs sharing a file do not overwrite each other's bytes.
void WriteFileByte(DosFile& file, std::uint32_t position, std::uint8_t value);
void CloseFile(DosFile& file);

// The code of the last failed operation, 0 if none; reading it resets it.
int FileStatus();

// Closes every open handle, as DOS does when a program ends.
void CloseAllFiles();

// The process's handle table for one run; what a run leaves open is closed
// when its table goes.
struct FileTable {
  static constexpr int kHandles = 15;  // FILES=20 less the five standard handles
  enum class Kind : std::uint8_t { kText, kRecords };
  struct OpenFile {
    std::FILE* stream = nullptr;
    Kind kind = Kind::kText;
    TextSource source = TextSource::kFile;  // of a text file
  };

  FileTable() = default;
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  std::array<OpenFile, kHandles> handles{};
  int status = 0;
};

// The three parts of a path: the directory through the last "\", "/" or ":",
// the name up to the next ".", and the rest (the extension with its dot).
struct PathParts {
  std::string_view directory;
  std::string_view name;
  std::string_view extension;
};
PathParts SplitPath(std::string_view path);

}  // namespace taviron
