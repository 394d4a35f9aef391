#include "driver/save_file.h"

#include "driver/driver_state.h"
#include "platform/dos_files.h"

namespace taviron {
namespace {

constexpr int kFileNotFound = 2;

// Creates the file and writes an empty record into it; true when both worked.
bool CreateSaveFile(DriverState& d) {
  CreateRecords(d.SaveFile, SaveFileName());
  if (FileStatus() != 0) return false;
  d.SaveRecord.fill(0);
  WriteRecord(d.SaveFile, d.SaveRecord);
  return FileStatus() == 0;
}

}  // namespace

void OpenSaveFile() {
  DriverState& d = Driver();
  OpenRecords(d.SaveFile, SaveFileName());
  const int result = FileStatus();
  if (result == 0) {
    ReadRecord(d.SaveFile, d.SaveRecord);
    d.SaveFileUsable = FileStatus() == 0;
  } else {
    d.SaveFileUsable = result == kFileNotFound && CreateSaveFile(d);
  }
  if (!d.SaveFileUsable) CloseFile(d.SaveFile);
}

void WriteBackChoice() {
  DriverState& d = Driver();
  const auto value = static_cast<std::uint8_t>(d.Choice);
  d.SaveRecord[d.SaveIndex] = value;
  OpenRecords(d.SaveFile, SaveFileName());
  WriteFileByte(d.SaveFile, d.SaveIndex, value);
  CloseFile(d.SaveFile);
  FileStatus();
}

}  // namespace taviron
