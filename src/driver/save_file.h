// The save file: one 256-byte record, byte k the entry last chosen for save
// index k (0 when nothing is recorded). Neither operation shows a message or
// stops the program; a save file that cannot be used is simply not used.
#pragma once

namespace taviron {

// Opens the save file, or creates it with 256 zero bytes when it does not
// exist, and reads its record into SaveRecord. SaveFileUsable tells whether
// that worked; a file that exists but cannot be read whole (shorter than 256
// bytes, read-only, ...) is left as it is and not used.
void OpenSaveFile();

// Stores the low 8 bits of Choice at SaveIndex, in SaveRecord and in the file.
// Only that one byte of the file is written, so what other runs stored for
// other indexes meanwhile survives. Failures are ignored.
void WriteBackChoice();

}  // namespace taviron
