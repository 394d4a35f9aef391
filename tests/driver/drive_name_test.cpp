// A colon marks a drive, so a name with one is tried once, as given, even
// where the file system lets a file's own name hold a colon (POSIX only).
#include <gtest/gtest.h>

#include <string>

#include "driver_fixture.h"
#include "pc/pc_keys.h"

namespace taviron {
namespace {

TEST_F(DriverTest, NameWithADriveIsNotLookedForInTheProgramDirectory) {
  WriteFile("bin/c:none.mnu", MenuWithEntries(3));
  NewHost().Press(kSpaceStroke);
  EXPECT_EQ(Run({"c:none.mnu"}), 255);
  ASSERT_EQ(CurrentHost().screens.size(), 1u);
  EXPECT_NE(CurrentHost().screens[0].find(" Can not open c:none.mnu "), std::string::npos);
  EXPECT_NE(CurrentHost().screens[0].find("File not found"), std::string::npos);
}

}  // namespace
}  // namespace taviron
