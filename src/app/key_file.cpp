/*
 * Takes one line of a key file per run, counting the lines taken in PATH.taken, and appends screen
 * records. TakeKeyLine locks the key file, reads it and the count, and picks line number `count`
 * (0-based). It writes count + 1 back before it returns the line, so a run that fails afterwards
 * has still used its line up.
 */
#include "app/key_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace taviron {
namespace {

// Closes the descriptor, and so lets go of its lock, however the take ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads errno, so it must be called straight after the failing system call, before anything else
// can change it.
std::string Failure(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Reads to end of file, retrying a read interrupted by a signal; true only when end of file was
// reached without another error.
bool ReadAll(int fd, std::string& text) {
  char chunk[4096];
  for (;;) {
    const ssize_t count = read(fd, chunk, sizeof chunk);
    if (count == 0) return true;
    if (count < 0 && errno != EINTR) return false;
    if (count > 0) text.append(chunk, static_cast<std::size_t>(count));
  }
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t count = write(fd, text.data(), text.size());
    if (count < 0 && errno != EINTR) return false;
    if (count > 0) text.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// True when a is strictly after b, seconds compared first, then nanoseconds; equal times are not
// later, so a key file stamped the same instant as the count keeps the count.
bool Later(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The lines taken so far: 0 without a count, or when the key file was
// modified after the count.
int TakenCount(const std::string& taken_path, const struct stat& key_file) {
  const Descriptor taken(open(taken_path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  std::string text;
  if (taken.get() < 0 || fstat(taken.get(), &status) != 0 || !ReadAll(taken.get(), text) ||
      Later(key_file.st_mtim, status.st_mtim)) {
    return 0;
  }
  int count = 0;
  // Text that does not start with digits leaves count at 0; "3\n" gives 3, so the fourth line is
  // taken next.
  std::from_chars(text.data(), text.data() + text.size(), count);
  return count > 0 ? count : 0;
}

// Line `index` (0-based) of the text without its line end; false when the
// text has fewer lines.
bool LineAt(std::string_view text, int index, std::string& line) {
  // Skips `index` line ends: index 1 of "a\n\nc" gives the empty line, so a blank line in the
  // middle is a line that can be taken, and index 2 gives "c".
  for (int i = 0; i < index; ++i) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    text.remove_prefix(end + 1);
  }
  // Nothing after the last line end is no line, so "a\nb\n" has two lines, not three.
  if (text.empty()) return false;
  line = std::string(text.substr(0, text.find('\n')));
  if (line.ends_with('\r')) line.pop_back();
  return true;
}

// Replaces the count as a whole: a new file renamed over the old one.
std::string WriteCount(const std::string& taken_path, int count) {
  const std::string new_path = taken_path + ".new";
  {
    const Descriptor file(open(new_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0 || !WriteAll(file.get(), std::to_string(count) + "\n")) {
      return Failure("cannot write", new_path);
    }
  }
  if (rename(new_path.c_str(), taken_path.c_str()) != 0)
    return Failure("cannot replace", taken_path);
  return {};
}

}  // namespace

KeyLine TakeKeyLine(const std::string& path) {
  KeyLine taken;
  const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return {.error = Failure("TAVIRON_KEYFILE: cannot open", path)};
  // The lock lasts until `file` is destroyed at return, covering the read of the count and its
  // replacement.
  while (flock(file.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return {.error = Failure("TAVIRON_KEYFILE: cannot lock", path)};
  }
  struct stat status {};
  std::string text;
  if (fstat(file.get(), &status) != 0 || !ReadAll(file.get(), text)) {
    return {.error = Failure("TAVIRON_KEYFILE: cannot read", path)};
  }
  const std::string taken_path = path + ".taken";
  const int count = TakenCount(taken_path, status);
  if (!LineAt(text, count, taken.keys)) {
    return {.error = "TAVIRON_KEYFILE: no key line left in " + path + " (" + std::to_string(count) +
                     " taken)"};
  }
  const std::string error = WriteCount(taken_path, count + 1);
  if (!error.empty()) return {.error = "TAVIRON_KEYFILE: " + error};
  taken.number = count + 1;
  return taken;
}

void AppendScreenRecord(const std::string& path, const std::string& heading,
                        const std::string& screen) {
  const Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (file.get() >= 0) WriteAll(file.get(), heading + "\n" + screen);
}

}  // namespace taviron
