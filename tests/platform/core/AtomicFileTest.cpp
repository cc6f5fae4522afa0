/*
 * Runs AtomicFile::write and AtomicFile::read against real processes, links, pipes and devices.
 * The fixture gives each test a fresh temporary folder, so listing it shows what a save left
 * behind. A write result that tests true is a failure and carries its message, so EXPECT_FALSE on
 * it means the save worked. Helper children leave through _exit and are waited for through
 * exitCodeOf.
 */
#include "platform/core/AtomicFile.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orbek {
namespace {

namespace fs = std::filesystem;

// A data folder of its own, as two game processes would share it.
class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable string; folder_ takes the finished
    // name afterwards.
    std::string pattern = (fs::temp_directory_path() / "orbek-atomic-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path file() const { return folder_ / "preferences.json"; }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_))
      names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so names are sorted before a test compares them.
    std::sort(names.begin(), names.end());
    return names;
  }
  void touch(const std::string& name) const { std::ofstream(folder_ / name) << "{\"half"; }

  fs::path folder_;
};

// What one writer saves: large enough that a torn write would show.
std::string contentOf(char writer) {
  // Both writers' contents have the same length, so a mixed file shows only when the bytes are
  // compared.
  return "{\"writer\": \"" + std::string(1, writer) + "\", \"pad\": \"" +
         std::string(64 * 1024, writer) + "\"}";
}

// A child process saving its own content `saves` times; its exit code is its failure count.
pid_t startWriter(const fs::path& file, char writer, int saves) {
  const pid_t pid = ::fork();
  // The child must end in _exit: returning would run the rest of the test a second time. An exit
  // status keeps only 8 bits, so 256 failures would read as 0 without the cap at 255.
  if (pid == 0) {
    int failures = 0;
    const std::string content = contentOf(writer);
    for (int i = 0; i < saves; ++i)
      if (AtomicFile::write(file, content))
        ++failures;
    ::_exit(failures > 255 ? 255 : failures);
  }
  return pid;
}

// Blocks until the child ends and reaps it. A child killed by a signal gives -1, so a crash is
// never taken for zero failures.
int exitCodeOf(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(AtomicFileTest, TwoProcessesSavingTogetherNeverFailAndReadersSeeOnlyWholeFiles) {
  constexpr int kSaves = 150;
  constexpr int kReads = 300;
  // Saved once before the fork, because the read loop counts a missing file as torn.
  ASSERT_FALSE(AtomicFile::write(file(), contentOf('a')));
  const pid_t first = startWriter(file(), 'a', kSaves);
  const pid_t second = startWriter(file(), 'b', kSaves);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  int torn = 0;
  for (int i = 0; i < kReads; ++i) {
    const auto seen = AtomicFile::read(file());
    if (!seen || (*seen != contentOf('a') && *seen != contentOf('b')))
      ++torn;
  }
  // Both writers must have ended before the last read and the listing, or a temporary file still
  // in use could appear among the entries.
  EXPECT_EQ(exitCodeOf(first), 0) << "failed saves of the first writer";
  EXPECT_EQ(exitCodeOf(second), 0) << "failed saves of the second writer";
  EXPECT_EQ(torn, 0) << "reads that saw a missing or partial file";
  const auto last = AtomicFile::read(file());
  ASSERT_TRUE(last);
  EXPECT_TRUE(*last == contentOf('a') || *last == contentOf('b'));
  EXPECT_EQ(entries(), std::vector<std::string>{"preferences.json"});
}

TEST_F(AtomicFileTest, LeftoversOfDeadWritersGoThoseOfLiveOnesStay) {
  const pid_t dead = ::fork();
  if (dead == 0)
    ::_exit(0);
  ASSERT_EQ(exitCodeOf(dead), 0);  // reaped: no such process any more
  // The live child blocks on this pipe. It closes its own copy of the write end first, since read
  // reports end of file only when no write end is open anywhere.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  const pid_t live = ::fork();
  if (live == 0) {
    char byte;
    ::close(gate[1]);
    (void)::read(gate[0], &byte, 1);  // until the test closes its end
    ::_exit(0);
  }
  ::close(gate[0]);

  // Only deadName has both the saved file's name and the pid of a finished process. The other
  // three each miss one condition: a running pid, another file's name, or no pid at all.
  const std::string deadName = "preferences.json." + std::to_string(dead) + ".Ab12Cd.tmp";
  const std::string liveName = "preferences.json." + std::to_string(live) + ".Ef34Gh.tmp";
  const std::string otherFile = "settings.json." + std::to_string(dead) + ".Ab12Cd.tmp";
  const std::string notOurs = "preferences.json.backup.tmp";
  for (const std::string& name : {deadName, liveName, otherFile, notOurs})
    touch(name);

  // The save itself does the clearing, so deadName is gone from the listing and preferences.json
  // is new.
  EXPECT_FALSE(AtomicFile::write(file(), "{}"));
  std::vector<std::string> expected = {liveName, notOurs, "preferences.json", otherFile};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries(), expected);

  ::close(gate[1]);
  EXPECT_EQ(exitCodeOf(live), 0);
}

std::string contentAt(const fs::path& file) {
  return AtomicFile::read(file).value_or("<unreadable>");
}

TEST_F(AtomicFileTest, ASymbolicLinkToAFileStaysALinkAndTheFileItLeadsToIsReplaced) {
  // The real file sits in a subfolder, so a temporary file made beside it can be told from one
  // made beside the link.
  const fs::path real = folder_ / "real" / "preferences.json";
  fs::create_directories(real.parent_path());
  ASSERT_FALSE(AtomicFile::write(real, "old"));
  fs::create_symlink(real, file());

  ASSERT_FALSE(AtomicFile::write(file(), "new"));
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(contentAt(real), "new");
  EXPECT_EQ(contentAt(file()), "new");
  // The temporary file was made beside the real file, and is gone.
  EXPECT_EQ(fs::directory_iterator(real.parent_path())->path(), real);
}

// What is at the path and whether this process can make it (devices need root).
struct NotAFile {
  const char* name;
  const char* said;
  // Returns false when the object could not be made, which the test accepts only without root.
  bool (*make)(const fs::path& at, const fs::path& folder);
};

const NotAFile kNotFiles[] = {
    {"named pipe", "a named pipe (FIFO)",
     [](const fs::path& at, const fs::path&) { return ::mkfifo(at.c_str(), 0644) == 0; }},
    {"folder", "a folder",
     [](const fs::path& at, const fs::path&) { return fs::create_directory(at); }},
    // As /dev/full or /dev/null: a rename over it would replace the device node itself.
    {"device", "a device",
     [](const fs::path& at, const fs::path&) {
       return ::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
     }},
    {"link to a pipe", "a symbolic link to",
     [](const fs::path& at, const fs::path& folder) {
       // create_symlink returns nothing and throws on failure, so the comma expression supplies
       // the true.
       return ::mkfifo((folder / "pipe").c_str(), 0644) == 0 &&
              (fs::create_symlink(folder / "pipe", at), true);
     }},
    {"link to nothing", "a symbolic link to nothing",
     [](const fs::path& at, const fs::path& folder) {
       return (fs::create_symlink(folder / "gone", at), true);
     }},
};

TEST_F(AtomicFileTest, WhatIsNotARegularFileIsRefusedNamedAndLeftAsItWas) {
  for (const NotAFile& kind : kNotFiles) {
    SCOPED_TRACE(kind.name);
    // Every kind is made at the same path, so what the previous round left there has to go first.
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    if (!kind.make(file(), folder_)) {
      ASSERT_NE(::geteuid(), 0u) << "cannot make a " << kind.name << " as root";
      continue;  // only root makes devices; CI runs as root
    }
    // symlink_status looks at the link and not its target, so a link replaced by a regular file
    // would be noticed.
    const auto before = fs::symlink_status(file()).type();

    const auto failure = AtomicFile::write(file(), "{}");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find(file().string()), std::string::npos) << *failure;
    EXPECT_NE(failure->find(kind.said), std::string::npos) << *failure;
    EXPECT_EQ(failure->find('\n'), std::string::npos) << *failure;
    EXPECT_EQ(fs::symlink_status(file()).type(), before);
    for (const auto& e : fs::directory_iterator(folder_))
      EXPECT_FALSE(e.path().string().ends_with(".tmp")) << e.path();
  }
}

}  // namespace
}  // namespace orbek
