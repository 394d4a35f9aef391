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
#include "test_folder.h"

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

// A code block of a document: the README's indented blocks, the manual
// page's .nf/.fi blocks with their escapes as the page shows them.
struct DocumentBlock {
  std::string document;
  std::string text;
};

std::string Unescaped(std::string line) {
  const std::pair<std::string, std::string> kEscapes[] = {
      {"\\-", "-"}, {"\\e", "\\"}, {"\\(aq", "'"}, {"\\(dq", "\""}};
  for (const auto& [escape, shown] : kEscapes) {
    for (std::size_t at = 0; (at = line.find(escape, at)) != std::string::npos;) {
      line.replace(at, escape.size(), shown);
      at += shown.size();
    }
  }
  return line;
}

std::vector<DocumentBlock> CodeBlocks() {
  std::vector<DocumentBlock> blocks;
  bool open = false;
  std::size_t indent = 0;
  for (const std::string& line : Lines(fs::path(TAVIRON_SOURCE_DIR) / "README.md")) {
    const std::size_t text_start = line.find_first_not_of(' ');
    const bool code = text_start != std::string::npos && text_start >= 4;
    if (code && !open) {
      blocks.push_back({"README", ""});
      indent = text_start;
    }
    if (code) blocks.back().text += line.substr(indent) + "\n";
    open = code;
  }
  open = false;
  for (const std::string& line : Lines(fs::path(TAVIRON_SOURCE_DIR) / "doc" / "taviron.1")) {
    if (line == ".fi") open = false;
    if (open) blocks.back().text += Unescaped(line) + "\n";
    if (line == ".nf") {
      blocks.push_back({"manual page", ""});
      open = true;
    }
  }
  return blocks;
}

// The blocks that run taviron from a shell script: every one that names it
// as a command, the usage synopsis aside.
std::vector<DocumentBlock> ShellExamples() {
  std::vector<DocumentBlock> examples;
  for (const DocumentBlock& block : CodeBlocks()) {
    const bool runs_taviron = block.text.find("taviron ") != std::string::npos;
    if (runs_taviron && !block.text.starts_with("taviron MENUFILE")) examples.push_back(block);
  }
  return examples;
}

std::vector<std::string> StrictBash(const std::string& script) {
  return {"-euo", "pipefail", "-c", script};
}

std::string ProgramAndBinOnPath(const Folder& folder) {
  return "PATH=" + (folder.path / "bin").string() + ":" +
         fs::path(TAVIRON_PROGRAM).parent_path().string() + ":/usr/bin:/bin";
}

// The menu loop on a terminal: the first entry runs make (a stand-in that
// logs its call), the menu comes back, Quit ends the script with status 0.
void RunMenuLoop(const std::string& script) {
  Folder folder;
  folder.Write("tools.mnu", "Tools\nBuild\nTest\nQuit\n");
  fs::create_directory(folder.path / "bin");
  folder.Write("bin/make", "#!/bin/sh\necho \"make $*\" >>make.log\n");
  fs::permissions(folder.path / "bin" / "make", fs::perms::owner_all);
  PtyTerminal terminal;
  StartInPty(terminal, {.program = "/bin/bash",
                        .arguments = StrictBash(script),
                        .environment = {ProgramAndBinOnPath(folder)},
                        .directory = folder.path.string()});
  ASSERT_TRUE(WaitForText(terminal, "Build")) << ScreenText(terminal);
  Type(terminal, "1");
  ASSERT_TRUE(PumpUntil(
      terminal, [&] { return !folder.Read("make.log").empty(); }, 5000));
  Type(terminal, "3");  // typed ahead of the second menu, which takes it
  EXPECT_EQ(WaitForExit(terminal), 0);
  EXPECT_EQ(folder.Read("make.log"), "make \n");
  EXPECT_EQ(folder.Read("tools.sav")[3], 1) << "the first run's choice is remembered";
}

// The CI check without a terminal: quiet and status 0 where the menu has the
// entries it tests, a message and status 1 where the third one is missing.
void RunCiCheck(const std::string& script) {
  const struct {
    const char* menu;
    int exit_code;
    const char* error;
  } kCases[] = {
      {"Tools\nBuild\nTest\nQuit\n", 0, ""},
      {"Tools\nBuild\nQuit\n", 1, "Down Down does not highlight the third entry\n"},
  };
  for (const auto& c : kCases) {
    Folder folder;
    folder.Write("tools.mnu", c.menu);
    const DetachedRun run =
        RunWithoutTerminal("/bin/bash", StrictBash("cd '" + folder.path.string() + "'\n" + script),
                           {ProgramFolderOnPath(), "TERM=xterm"});
    EXPECT_EQ(run.exit_code, c.exit_code) << c.menu;
    EXPECT_EQ(run.standard_error, c.error) << c.menu;
  }
}

// A menu from ls in a folder of 20 files: a name that starts with ";" is an
// entry, the 18th entry is the last, and each choice names its file.
void RunGeneratedMenu(const std::string& script) {
  Folder folder;
  const fs::path listed = folder.path / "listed";
  fs::create_directory(listed);
  std::ofstream(listed / ";notes").put('\n');
  for (int i = 1; i <= 19; ++i) std::ofstream(listed / ((i < 10 ? "f0" : "f") + std::to_string(i)));
  const struct {
    VTermKey key;
    const char* chosen;
  } kChoices[] = {{VTERM_KEY_HOME, "chose ;notes\n"}, {VTERM_KEY_END, "chose f17\n"}};
  for (const auto& c : kChoices) {
    PtyTerminal terminal;
    StartInPty(terminal, {.program = "/bin/bash",
                          .arguments = StrictBash(script),
                          .environment = {ProgramFolderOnPath()},
                          .directory = listed.string(),
                          .stdout_file = (folder.path / "chosen").string()});
    // The highlighted first entry is the last part of the frame to arrive.
    ASSERT_TRUE(WaitForText(terminal, ";notes")) << ScreenText(terminal);
    EXPECT_EQ(ScreenText(terminal).find("f18"), std::string::npos) << ScreenText(terminal);
    PressKey(terminal, c.key);
    PressKey(terminal, VTERM_KEY_ENTER);
    EXPECT_EQ(WaitForExit(terminal), 0);
    EXPECT_EQ(folder.Read("chosen"), c.chosen);
  }
}

// The boot menu, unattended: an empty key line lets the countdown choose the
// default entry, which the save file in the home folder then remembers.
void RunBootMenu(const std::string& script) {
  Folder folder;
  folder.Write("boot.mnu", "Boot\nLinux\nWindows\nFirmware setup\n");
  folder.Write("keys", "\n");
  const DetachedRun run =
      RunWithoutTerminal("/bin/bash", StrictBash("cd '" + folder.path.string() + "'\n" + script),
                         {ProgramFolderOnPath(), "HOME=" + folder.path.string(),
                          "TAVIRON_KEYFILE=" + (folder.path / "keys").string()});
  EXPECT_EQ(run.exit_code, 0) << run.standard_error;
  EXPECT_EQ(folder.Read(".boot.sav").substr(0, 1), "\x01");
}

// Each shell example of README and manual page, run by bash under
// set -euo pipefail as a careful script author would run it.
TEST(DocumentsEndToEnd, EveryShellExampleWorksUnderStrictBash) {
  const struct {
    const char* first_line;
    void (*run)(const std::string& script);
  } kRuns[] = {{"#!/bin/sh\n", RunMenuLoop},
               {"tmp=$(mktemp -d)", RunCiCheck},
               {"mapfile -t files", RunGeneratedMenu},
               {"rc=0; taviron --timeout=10", RunBootMenu}};
  std::vector<int> times_run(std::size(kRuns));
  for (const DocumentBlock& example : ShellExamples()) {
    SCOPED_TRACE(example.document + ":\n" + example.text);
    const auto run = std::find_if(std::begin(kRuns), std::end(kRuns), [&](const auto& r) {
      return example.text.starts_with(r.first_line);
    });
    ASSERT_NE(run, std::end(kRuns)) << "an example that no case here runs";
    run->run(example.text);
    ++times_run[static_cast<std::size_t>(run - std::begin(kRuns))];
  }
  // README has each example; the manual page the loop, the generated menu
  // and the boot menu.
  EXPECT_EQ(times_run, (std::vector<int>{2, 1, 2, 2}));
}

}  // namespace
}  // namespace taviron
