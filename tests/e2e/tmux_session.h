// A real tmux server of the test's own (private socket, no configuration)
// with one detached pane, read back as tmux itself shows it: the pane's text
// (capture-pane) and its cursor. Programs run in the pane, GNU screen and
// mosh's client among them, so that the picture is a real terminal's.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace taviron {

// The text in single quotes for sh.
std::string ShellQuoted(const std::string& text);
// What sh -c prints on standard output and standard error.
std::string CommandOutput(const std::string& command);

struct PaneCursor {
  int column = -1;
  int row = -1;
  bool operator==(const PaneCursor&) const = default;
};

class TmuxSession {
 public:
  // Runs `command` (by sh) in a pane of this size, in `directory`, with the
  // locale C.UTF-8.
  TmuxSession(const std::string& command, int rows, int columns, const std::string& directory);
  ~TmuxSession();  // ends the server and everything in it
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The pane's rows, trailing blanks left out.
  std::vector<std::string> Rows() const;
  PaneCursor Cursor() const;
  // A key by tmux's name ("Down", "End", "Enter").
  void SendKey(const std::string& key) const;

 private:
  std::string Tmux(const std::string& arguments) const;

  std::string socket_;
};

// A mosh server on the loopback interface running `command` (by sh, locale
// C.UTF-8), and the client command that connects to it.
struct MoshServer {
  explicit MoshServer(const std::string& command);
  ~MoshServer();  // ends the server if it still runs
  MoshServer(const MoshServer&) = delete;
  MoshServer& operator=(const MoshServer&) = delete;

  std::string client_command;  // empty: the server did not start
  pid_t pid = -1;
  std::string output;  // what mosh-server said
};

}  // namespace taviron
