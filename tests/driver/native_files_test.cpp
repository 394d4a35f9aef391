// Menu and save files that are links, pipes, devices or terminals on a POSIX
// host, and save files reached through links that other users made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "driver/driver_state.h"
#include "driver_fixture.h"
#include "pc/pc_keys.h"

namespace taviron {
namespace {

namespace fs = std::filesystem;

class NativeFilesTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    WriteFile("MENU.MNU", MenuWithEntries(5));
  }
};

TEST_F(NativeFilesTest, MenuFileThatIsALinkToItselfIsAnInvalidPath) {
  fs::create_symlink("loop.mnu", Path("loop.mnu"));
  EXPECT_EQ(RunToError({"loop.mnu"}), 255);
  EXPECT_TRUE(ErrorShown({"Can not open loop.mnu", "Invalid path or file name"}));
}

TEST_F(NativeFilesTest, MenuFileThatCannotBeReadIsAccessDenied) {
  WriteFile("SECRET.MNU", MenuWithEntries(3));
  fs::permissions(Path("SECRET.MNU"), fs::perms::none);
  if (std::ifstream(Path("SECRET.MNU"))) GTEST_SKIP() << "this user may read any file (root)";
  EXPECT_EQ(RunToError({"SECRET.MNU"}), 255);
  EXPECT_TRUE(ErrorShown({"Can not open SECRET.MNU", "File access denied"}));
}

// Names arrive in UTF-8: they open as given and show as typed.
TEST_F(NativeFilesTest, Utf8NamesShowAsTyped) {
  WriteFile("caf\u00e9.mnu", MenuWithEntries(3));
  NewHost().Press(kEndStroke).Press(kEnterStroke);
  EXPECT_EQ(Run({"caf\u00e9.mnu"}), 3);
  EXPECT_EQ(EndedDriver().MenuFileName.Str(), "caf\x82.mnu");

  const struct {
    std::vector<std::string> arguments;
    Shown shown;
  } cases[] = {
      {{"caf\u00e9-none.mnu"}, {"Can not open caf\u00e9-none.mnu", "File not found"}},
      {{"\u65e5\u672c \u2500\u2592.mnu"},
       {"Can not open \u65e5\u672c \u2500\u2592.mnu", "File not found"}},
      // Not UTF-8: the bytes are code page 437 (E9h is a theta).
      {{"latin1-caf\xe9.mnu"}, {"Can not open latin1-caf\u0398.mnu", "File not found"}},
      {{"\u0142\u00f3d\u017a.mnu"}, {"Can not open \u0142\u00f3d\u017a.mnu", "File not found"}},
      {{"MENU.MNU", "\u00bd"}, {"Invalid \"nnn\" value", "\u00bd"}},
      {{"MENU.MNU", "\u0436"}, {"Invalid \"nnn\" value", "\u0436"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunToError(c.arguments), 255) << c.shown.title;
    EXPECT_TRUE(ErrorShown(c.shown)) << c.shown.title << "\n" << CurrentHost().texts.at(0);
  }
}

// The report in UTF-8 keeps what the screen cannot show.
TEST_F(NativeFilesTest, Utf8NamesAreReportedAsTyped) {
  const struct {
    std::string argument;
    std::string report;
  } cases[] = {
      {"/tmp/Some/Menu.mnu", "Can not open /tmp/Some/Menu.mnu | Invalid path or file name"},
      {"caf\u00e9.mnu", "Can not open caf\u00e9.mnu | File not found"},
      {"\u65e5\u672c \u2500\u2592.mnu",
       "Can not open \u65e5\u672c \u2500\u2592.mnu | File not found"},
      {"latin1-caf\xe9.mnu", "Can not open latin1-caf\u0398.mnu | File not found"},
      {"esc\x1b[1m.mnu", "Can not open esc\x1b[1m.mnu | File not found"},
      // A long path: screen and report show the name alone, as the screen has it.
      {std::string(70, 'x') + "/\u65e5.mnu", "Can not open \u65e5.mnu | Invalid path or file name"},
      {"\u0436.mnu", "Can not open \u0436.mnu | File not found"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunToError({c.argument}), 255);
    EXPECT_EQ(CurrentHost().fatal_reports, std::vector<std::string>{c.report}) << c.argument;
  }
  WriteFile("EMPTY.MNU", "");
  EXPECT_EQ(RunToError({"Empty.mnu"}), 255);
  EXPECT_EQ(CurrentHost().fatal_reports,
            std::vector<std::string>{"Can not use Empty.mnu | Missing text"});
}

// What the shell's <(...) gives, and /dev/stdin on a pipe.
TEST_F(NativeFilesTest, MenuFileMayBeAPipe) {
  ASSERT_EQ(::mkfifo(Path("menu.pipe").c_str(), 0600), 0);
  std::thread writer([this] { std::ofstream(Path("menu.pipe")) << MenuWithEntries(4); });
  NewHost().Press(kEndStroke).Press(kEnterStroke);
  EXPECT_EQ(Run({Path("menu.pipe").string()}), 4);
  writer.join();
}

// Nothing but a regular file is used as the save file: the menu runs,
// nothing waits for input from it and nothing is written to it.
TEST_F(NativeFilesTest, SaveFileThatIsNoRegularFileIsNotUsed) {
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  ASSERT_EQ(::mkfifo(Path("fifo.sav").c_str(), 0600), 0);
  fs::create_directories(Path("dir.sav"));
  const struct {
    const char* what;
    std::string name;
  } cases[] = {
      {"pipe", "fifo.sav"},
      {"device", "/dev/zero"},
      {"terminal", ::ptsname(terminal)},
      {"directory", "dir.sav"},
  };
  for (const auto& c : cases) {
    NewHost().Press(FunctionKey(2));
    EXPECT_EQ(Run({"MENU.MNU", "3", c.name}), 2) << c.what;
    EXPECT_FALSE(EndedDriver().SaveFileUsable) << c.what;
  }
  char written = 0;
  ::fcntl(terminal, F_SETFL, O_NONBLOCK);
  EXPECT_LT(::read(terminal, &written, 1), 1) << "nothing reaches the terminal";
  ::close(terminal);
}

// A save file link is followed only when it belongs to the user running the
// program or to root: otherwise another user could make a run by root
// overwrite one byte of any of root's files. Each run starts on the entry
// saved at index 3 (4 when the file is read) and chooses it.
class SaveFileLinkTest : public NativeFilesTest {
 protected:
  void SetUp() override {
    NativeFilesTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "making another user's link needs root";
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user \"nobody\" to act as another user";
    other_uid_ = nobody->pw_uid;
    other_gid_ = nobody->pw_gid;
  }

  // A folder with the mode, a save file of the owner in this folder and a
  // link to it in that folder, made by the link's owner.
  void MakeLink(const std::string& folder, fs::perms mode, uid_t file_owner, uid_t link_owner) {
    fs::create_directories(Path(folder));
    fs::permissions(Path(folder), mode);
    WriteFile("target.sav", SaveBytes({{3, 4}}));
    ASSERT_EQ(::chown(Path("target.sav").c_str(), file_owner, other_gid_), 0);
    fs::create_symlink(Path("target.sav"), Path(folder + "/link.sav"));
    ASSERT_EQ(::lchown(Path(folder + "/link.sav").c_str(), link_owner, other_gid_), 0);
  }

  // Runs with the keys of NewHost, as root or as the other user.
  int RunAs(uid_t user, const std::string& save_file) {
    if (user == 0) return Run({"MENU.MNU", "3", save_file});
    const pid_t child = ::fork();
    if (child == 0) {
      const bool switched = ::setgid(other_gid_) == 0 && ::setuid(user) == 0;
      ::_exit(switched ? Run({"MENU.MNU", "3", save_file}) : 99);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  uid_t other_uid_ = 0;
  gid_t other_gid_ = 0;
};

TEST_F(SaveFileLinkTest, LinkIsFollowedOnlyWhenTheUserOrRootMadeIt) {
  constexpr fs::perms kShared = fs::perms::all | fs::perms::sticky_bit;  // as /tmp
  constexpr fs::perms kGroupWritable =
      fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read | fs::perms::others_exec;
  constexpr fs::perms kPrivate = fs::perms::owner_all | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec;
  const uid_t other = other_uid_;
  const struct {
    const char* what;
    fs::perms folder;
    uid_t link_owner;
    uid_t runner;
    bool followed;
  } cases[] = {
      {"another user's link in /tmp, run by root", kShared, other, 0, false},
      {"another user's link in a group-writable folder", kGroupWritable, other, 0, false},
      {"root's own link in /tmp", kShared, 0, 0, true},
      {"another user's link in root's own folder", kPrivate, other, 0, false},
      {"root's link in /tmp, run by the other user", kShared, 0, other, true},
      {"the other user's own link in /tmp", kShared, other, other, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Path("links"));
    MakeLink("links", c.folder, c.runner == 0 ? 0 : other, c.link_owner);
    NewHost().Press(kEnterStroke);
    EXPECT_EQ(RunAs(c.runner, Path("links/link.sav").string()), c.followed ? 4 : 1);
    EXPECT_EQ(FileBytes("target.sav"), SaveBytes({{3, 4}}));
    if (!c.followed) continue;
    NewHost().Press(kUpStroke).Press(kEnterStroke);
    ASSERT_EQ(RunAs(c.runner, Path("links/link.sav").string()), 3);
    EXPECT_EQ(FileBytes("target.sav"), SaveBytes({{3, 3}})) << "written through the link";
  }
}

// The attacks of another user on the save file's path, and the cases that
// must keep working, run once by root and once by an ordinary user (the
// victim): the victim's save file private/target.sav (index 3 holds 4) lies
// in a folder only the victim may enter; shared/ is a folder everyone may
// write to, as /tmp. Each run goes up two entries and chooses: from the
// fourth to the second where the save file is the target, else from the
// first (round the last) to the fourth. A row that is not followed must
// leave every file unchanged.
class SavePathAttackTest : public SaveFileLinkTest {
 protected:
  static constexpr uid_t kAttacker = 4321;  // a user with no rights of the victim's
  static constexpr fs::perms kShared = fs::perms::all | fs::perms::sticky_bit;
  static constexpr fs::perms kOpen = fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec;

  // Makes a folder, file or link below the test folder, owned by the user.
  void Folder(const std::string& name, uid_t owner, fs::perms mode) {
    fs::create_directories(Path(name));
    fs::permissions(Path(name), mode);
    ASSERT_EQ(::chown(Path(name).c_str(), owner, other_gid_), 0);
  }
  void File(const std::string& name, uid_t owner, const std::string& bytes) {
    WriteFile(name, bytes);
    fs::permissions(Path(name), fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::group_write |
                                    fs::perms::others_read | fs::perms::others_write);
    ASSERT_EQ(::chown(Path(name).c_str(), owner, other_gid_), 0);
  }
  void Link(const std::string& name, const fs::path& target, uid_t owner) {
    fs::create_symlink(target, Path(name));
    ASSERT_EQ(::lchown(Path(name).c_str(), owner, other_gid_), 0);
  }
};

TEST_F(SavePathAttackTest, OnlyTheUsersAndRootsLinksAndEntriesAreUsed) {
  struct Scene {
    uid_t victim;
    uid_t attacker;
  };
  const struct {
    const char* what;
    std::function<void(const Scene&)> make;
    std::string save_file;
    bool followed;
    const char* created;  // made by the run under the name as typed, when not followed
  } cases[] = {
      {"another user's link in a folder that user owns",
       [this](const Scene& s) {
         Folder("home_a", s.attacker, kOpen);
         Link("home_a/menu.sav", Path("private/target.sav"), s.attacker);
       },
       "home_a/menu.sav", false, nullptr},
      {"another user's file of another case in a shared folder",
       [this](const Scene& s) {
         File("shared/VSAVE.SAV", s.attacker, SaveBytes({{3, 4}}));
       },
       "shared/vsave.sav", false, "shared/vsave.sav"},
      {"another user's folder of another case in a shared folder",
       [this](const Scene& s) {
         Folder("shared/MYDIR", s.attacker, fs::perms::all);
         Link("shared/MYDIR/SAVE.SAV", Path("private/target.sav"), s.attacker);
       },
       "shared/mydir/save.sav", false, nullptr},
      {"another user's link to a folder of the victim's",
       [this](const Scene& s) { Link("shared/attlink", Path("private"), s.attacker); },
       "shared/attlink/target.sav", false, nullptr},
      {"the victim's link to another user's link",
       [this](const Scene& s) {
         Link("mine/save.sav", Path("shared/back.sav"), s.victim);
         Link("shared/back.sav", Path("private/target.sav"), s.attacker);
       },
       "mine/save.sav", false, nullptr},
      {"the victim's own link in a shared folder",
       [this](const Scene& s) { Link("shared/own.sav", Path("private/target.sav"), s.victim); },
       "shared/own.sav", true, nullptr},
      {"root's link in a shared folder",
       [this](const Scene&) { Link("shared/root.sav", Path("private/target.sav"), 0); },
       "shared/root.sav", true, nullptr},
      {"the victim's own link to a folder, in a shared folder",
       [this](const Scene& s) { Link("shared/mylink", Path("private"), s.victim); },
       "shared/mylink/target.sav", true, nullptr},
      {"another case of the victim's own file in the victim's own folder", [](const Scene&) {},
       "private/TARGET.SAV", true, nullptr},
  };
  const passwd* nobody = ::getpwnam("nobody");
  for (const uid_t victim : {uid_t{0}, nobody->pw_uid}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (victim == 0 ? ", run by root" : ", run by a user"));
      for (const char* folder : {"private", "shared", "mine"}) fs::remove_all(Path(folder));
      fs::remove_all(Path("home_a"));
      const Scene scene{victim, kAttacker};
      Folder("private", victim, fs::perms::owner_all);
      File("private/target.sav", victim, SaveBytes({{3, 4}}));
      Folder("shared", 0, kShared);
      Folder("mine", victim, kOpen);
      c.make(scene);
      const std::string attacker_file = FileBytes("shared/VSAVE.SAV");
      NewHost().Press(kUpStroke).Press(kUpStroke).Press(kEnterStroke);
      EXPECT_EQ(RunAs(victim, Path(c.save_file).string()), c.followed ? 2 : 4);
      EXPECT_EQ(FileBytes("private/target.sav"), SaveBytes({{3, c.followed ? 2 : 4}}));
      EXPECT_EQ(FileBytes("shared/VSAVE.SAV"), attacker_file);
      if (c.created == nullptr) continue;
      struct stat created {};
      ASSERT_EQ(::stat(Path(c.created).c_str(), &created), 0);
      EXPECT_EQ(created.st_uid, victim);
      EXPECT_EQ(FileBytes(c.created), SaveBytes({{3, 4}}));
    }
  }
}

}  // namespace
}  // namespace taviron
