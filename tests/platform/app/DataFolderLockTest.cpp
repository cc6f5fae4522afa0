/*
 * Checks that a held DataFolderLock shuts out a second one on the same folder, that the hold ends
 * with the object or with its process, and that a refusal says why. The locked path lies inside a
 * fresh temporary folder and does not exist until a test makes it.
 */
#include "platform/app/DataFolderLock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace orbek {
namespace {

namespace fs = std::filesystem;

class DataFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orbek-lock-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so the pattern is copied to base_ only
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
  }
  void TearDown() override { fs::remove_all(base_); }
  fs::path folder() const { return base_ / "orbek"; }
  fs::path base_;
};

TEST_F(DataFolderLockTest, OneHolderAtATimeAndTheFolderIsFreeWhenItLetsGo) {
  {
    DataFolderLock first(folder());
    ASSERT_TRUE(first.held()) << first.problem();
    EXPECT_TRUE(fs::is_directory(folder()));  // made when missing
    DataFolderLock second(folder());
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.heldElsewhere());
    EXPECT_EQ(second.problem(), "another game is using the data folder " + folder().string());
  }
  DataFolderLock after(folder());
  EXPECT_TRUE(after.held()) << after.problem();
}

// A game that dies holding the folder does not keep it held.
TEST_F(DataFolderLockTest, AKilledHolderLeavesTheFolderFree) {
  const pid_t holder = ::fork();
  if (holder == 0) {
    DataFolderLock lock(folder());
    ::_exit(lock.held() ? 0 : 1);  // no destructor runs
  }
  int status = 0;
  // Waiting until the child is gone keeps the next lock from racing with a holder still alive.
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  DataFolderLock next(folder());
  EXPECT_TRUE(next.held()) << next.problem();
}

TEST_F(DataFolderLockTest, AFolderThatIsAFileIsNotHeldAndSaidSo) {
  std::ofstream(folder()) << "x";
  DataFolderLock lock(folder());
  EXPECT_FALSE(lock.held());
  // No other holder exists here, so this failure must stay distinct from a folder in use.
  EXPECT_FALSE(lock.heldElsewhere());
  EXPECT_EQ(lock.problem(), "the data folder " + folder().string() + " is a file, not a folder");
}

}  // namespace
}  // namespace orbek
