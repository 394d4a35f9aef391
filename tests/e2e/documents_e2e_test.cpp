// The scripts the documents show, run as a user would: the manual page's and
// the README's example end, instead of showing the menu again and again,
// when there is no terminal; examples/demo.sh runs from a checkout without
// any change to PATH and keeps its save file out of the checkout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace taviron {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the manual page's example, between .nf and .fi after the
// EXAMPLES heading, with "\-" as the "-" it shows.
std::string ManualPageExample() {
  std::string script;
  bool in_examples = false;
  bool in_script = false;
  for (std::string line : Lines(fs::path(TAVIRON_SOURCE_DIR) / "doc" / "taviron.1")) {
    if (line.starts_with(".SH")) in_examples = line == ".SH EXAMPLES";
    if (in_examples && line == ".fi") break;
    if (in_script) {
      for (std::size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
      script += line + "\n";
    }
    in_script = in_script || (in_examples && line == ".nf");
  }
  return script;
}

// The README's shell script: the indented block that starts with "#!/bin/sh".
std::string ReadmeExample() {
  std::string script;
  for (const std::string& line : Lines(fs::path(TAVIRON_SOURCE_DIR) / "README.md")) {
    if (line == "    #!/bin/sh" || (!script.empty() && line.starts_with("    "))) {
      script += line.substr(4) + "\n";
    } else if (!script.empty()) {
      break;
    }
  }
  return script;
}

// A script run without a terminal, stopped after 5 s should it loop.
DetachedRun RunScript(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment) {
  std::vector<std::string> command = {"5", "/bin/sh"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunWithoutTerminal("/usr/bin/timeout", command, environment);
}

std::string ProgramFolderOnPath() {
  return "PATH=" + fs::path(TAVIRON_PROGRAM).parent_path().string() + ":/usr/bin:/bin";
}

TEST(DocumentsEndToEnd, ExampleScriptsEndAtOnceWithoutATerminal) {
  const struct {
    const char* document;
    std::string script;
  } kCases[] = {{"manual page", ManualPageExample()}, {"README", ReadmeExample()}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.document);
    ASSERT_NE(c.script.find("taviron "), std::string::npos) << c.script;
    const DetachedRun run = RunScript({"-c", c.script}, {ProgramFolderOnPath(), "TERM=xterm"});
    EXPECT_EQ(run.exit_code, 1) << run.standard_error;
    EXPECT_LT(run.milliseconds, 2000);
    // One line from taviron, one from the script, and no second round.
    EXPECT_EQ(std::count(run.standard_error.begin(), run.standard_error.end(), '\n'), 2)
        << run.standard_error;
    EXPECT_EQ(run.standard_error.rfind("taviron: ", 0), 0u) << run.standard_error;
    EXPECT_TRUE(run.standard_error.ends_with("\nno menu to show\n")) << run.standard_error;
  }
}

// A copy of the examples in a checkout whose only program is the one in
// build/, as after the README's test command.
struct Checkout {
  Checkout() : root(fs::temp_directory_path() / ("taviron-checkout-" + std::to_string(getpid()))) {
    fs::create_directories(root / "build");
    fs::create_directories(home);
    fs::copy(fs::path(TAVIRON_SOURCE_DIR) / "examples", root / "examples");
    fs::create_symlink(TAVIRON_PROGRAM, root / "build" / "taviron");
  }
  ~Checkout() { fs::remove_all(root); }
  fs::path root;
  fs::path home = root / "home";
};

TEST(DocumentsEndToEnd, DemoScriptFindsTheBuiltProgramAndKeepsItsSaveFileOutside) {
  Checkout checkout;
  PtyTerminal terminal;
  PtyOptions options;
  options.program = "/bin/sh";
  options.arguments = {(checkout.root / "examples" / "demo.sh").string()};
  options.environment = {"HOME=" + checkout.home.string()};
  StartInPty(terminal, options);
  ASSERT_TRUE(WaitForText(terminal, "The taviron demo menu")) << ScreenText(terminal);
  Type(terminal, "3");
  ASSERT_TRUE(WaitForText(terminal, "Press Enter for the menu.")) << ScreenText(terminal);
  Type(terminal, "\r");
  ASSERT_TRUE(WaitForText(terminal, "The taviron demo menu")) << ScreenText(terminal);
  PressKey(terminal, VTERM_KEY_ESCAPE);
  EXPECT_EQ(WaitForExit(terminal), 0);

  std::ifstream saved(checkout.home / ".local" / "state" / "taviron" / "demo.sav",
                      std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(saved), {}};
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(bytes[0], 3);
  for (const auto& entry : fs::directory_iterator(checkout.root / "examples")) {
    EXPECT_NE(entry.path().extension(), ".sav") << entry.path();
  }
}

TEST(DocumentsEndToEnd, DemoScriptEndsWithoutATerminal) {
  Checkout checkout;
  const DetachedRun run =
      RunScript({(checkout.root / "examples" / "demo.sh").string()},
                {"PATH=/usr/bin:/bin", "HOME=" + checkout.home.string(), "TERM=xterm"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_LT(run.milliseconds, 2000);
  EXPECT_NE(run.standard_error.find("demo.sh: taviron could not show the menu"), std::string::npos)
      << run.standard_error;
}

}  // namespace
}  // namespace taviron
