/*
 * Runs shell commands through popen, with standard output and error collected together. On that it
 * builds a tmux server reached by its own socket name, with a fixed UTF-8 locale and no
 * configuration file; the pane's text and cursor are read back by parsing what tmux prints.
 * MoshServer starts mosh-server the same way and takes the client command and the server's pid out
 * of its output.
 */
#include "tmux_session.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

namespace taviron {
namespace {

constexpr const char* kUtf8Locale = "LANG=C.UTF-8 LC_ALL= LC_CTYPE=";

std::string RightTrimmed(std::string text) {
  // When the text is all spaces, find_last_not_of gives npos and npos + 1 wraps to 0, so the
  // result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Each single quote ends the quoting, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string CommandOutput(const std::string& command) {
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  char chunk[4096];
  std::size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, count);
  pclose(pipe);
  return output;
}

TmuxSession::TmuxSession(const std::string& command, int rows, int columns,
                         const std::string& directory) {
  static int sessions = 0;
  // The process id and a per-process count give each session its own server name.
  socket_ = "taviron-test-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
  Tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
       ShellQuoted(directory) + " " + ShellQuoted(command));
}

TmuxSession::~TmuxSession() { Tmux("kill-server"); }

std::vector<std::string> TmuxSession::Rows() const {
  std::vector<std::string> rows;
  std::istringstream lines(Tmux("capture-pane -p"));
  for (std::string line; std::getline(lines, line);) rows.push_back(RightTrimmed(line));
  return rows;
}

PaneCursor TmuxSession::Cursor() const {
  PaneCursor cursor;
  // tmux prints x first, the column, then y, the row.
  std::istringstream(Tmux("display-message -p '#{cursor_x} #{cursor_y}'")) >> cursor.column >>
      cursor.row;
  return cursor;
}

void TmuxSession::SendKey(const std::string& key) const { Tmux("send-keys " + key); }

std::string TmuxSession::Tmux(const std::string& arguments) const {
  return CommandOutput(std::string("env ") + kUtf8Locale + " tmux -u -f /dev/null -L " + socket_ +
                       " " + arguments);
}

MoshServer::MoshServer(const std::string& command) {
  output = CommandOutput(std::string("env ") + kUtf8Locale +
                         " mosh-server new -i 127.0.0.1 -l LANG=C.UTF-8 -- sh -c " +
                         ShellQuoted(command));
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first, second, port, key;
    words >> first >> second >> port >> key;
    // A line MOSH CONNECT followed by port and key gives the client command; a later such line
    // replaces an earlier one.
    if (first == "MOSH" && second == "CONNECT") {
      client_command = "MOSH_KEY=" + key + " mosh-client 127.0.0.1 " + port;
    }
    const std::size_t at = line.find("detached, pid = ");
    // The pid follows the 16 characters of "detached, pid = ".
    if (at != std::string::npos) pid = std::stoi(line.substr(at + 16));
  }
}

MoshServer::~MoshServer() {
  // Only a pid found in the output is signalled.
  if (pid > 0) kill(pid, SIGTERM);
}

}  // namespace taviron
