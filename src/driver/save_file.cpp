#include "driver/save_file.h"

#include "driver/driver_state.h"
#include "pc/dos_files.h"

namespace taviron {
namespace {

constexpr int kFileNotFound = 2;

// Creates the file with an empty record, all at once, so that a run killed
// meanwhile leaves no short file; reads the record back, as another run may
// have created the file first. True when the file can be used.
bool CreateSaveFile(DriverState& d) {
  d.SaveRecord.fill(0);
  CreateFilledRecords(d.SaveFile, SaveFileName(), d.SaveRecord);
  if (FileStatus() != 0) return false;
  ReadRecord(d.SaveFile, d.SaveRecord);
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
