// A game killed while saving its preferences, alone or while a second game saves too: the
// file is always the previous save or one of the new ones, never a broken one.
//
// Each saving game is a forked child under ptrace, stepped from one system call stop to the
// next and killed after a chosen number of them, so every point where the save touches the
// file system is reached by counting, without any clock.
#include <sys/ptrace.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/app/Preferences.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ClassState.h"

namespace orbek {
namespace {

namespace fs = std::filesystem;

// Random kill points tried with two games saving at once.
constexpr int kTwoProcessTrials = 80;
constexpr unsigned kSeed = 1225;

// A game process stopped before its save of `value` under every key, traced by this one.
class SavingChild {
 public:
  explicit SavingChild(int value) {
    pid_ = ::fork();
    if (pid_ == 0) {
      Preferences::setInt("Language", value);
      Preferences::setInt("Volume", value);
      ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
      ::raise(SIGSTOP);
      ::_exit(Preferences::save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    running_ = WIFSTOPPED(status);
  }
  ~SavingChild() {
    if (running_)
      kill();
  }
  SavingChild(const SavingChild&) = delete;
  SavingChild& operator=(const SavingChild&) = delete;

  bool running() const { return running_; }
  bool savedCleanly() const { return exitedCleanly_; }

  // Runs the child to its next system call entry or exit; false once it has ended.
  bool step() {
    if (!running_)
      return false;
    ::ptrace(PTRACE_SYSCALL, pid_, nullptr, reinterpret_cast<void*>(intptr_t{pendingSignal_}));
    pendingSignal_ = 0;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      running_ = false;
      exitedCleanly_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      return false;
    }
    // Signals other than the tracer's own stops go on to the child.
    if (WSTOPSIG(status) != SIGTRAP)
      pendingSignal_ = WSTOPSIG(status);
    return true;
  }

  void kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    running_ = false;
  }

 private:
  pid_t pid_ = -1;
  bool running_ = false;
  bool exitedCleanly_ = false;
  int pendingSignal_ = 0;
};

class PreferencesKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orbek-prefs-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    ClassState::resetAll();
    fs::remove_all(folder_);
  }

  // Starts from a saved file holding `value` under every key, as a finished earlier run left.
  void saveAll(int value) const {
    ClassState::resetAll();
    Application::setDataFolder(folder_);
    Preferences::setInt("Language", value);
    Preferences::setInt("Volume", value);
    ASSERT_TRUE(Preferences::save());
  }

  // The one value under every key of the file, or nullopt when it is not a whole save.
  std::optional<int> storedValue() const {
    const auto text = AtomicFile::read(folder_ / Preferences::kFileName);
    if (!text)
      return std::nullopt;
    const auto document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object() || document.size() != 2 || !document.contains("Language") ||
        document["Language"] != document["Volume"] || !document["Language"].is_number_integer())
      return std::nullopt;
    return document["Language"].get<int>();
  }

  // The temporary files beside the preferences file.
  size_t temporaryFiles() const {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder_))
      count += entry.path().extension() == ".tmp";
    return count;
  }

  fs::path folder_;
};

constexpr int kPrevious = 1;
constexpr int kFirst = 2;
constexpr int kSecond = 3;

TEST_F(PreferencesKillTest, AKillAtEveryStepOfASaveLeavesThePreviousOrTheNewFile) {
  saveAll(kPrevious);
  int stepsOfASave = 0;
  {
    SavingChild whole(kFirst);
    while (whole.step())
      ++stepsOfASave;
    ASSERT_TRUE(whole.savedCleanly());
  }
  ASSERT_GT(stepsOfASave, 4);

  for (int killAt = 0; killAt <= stepsOfASave; ++killAt) {
    SCOPED_TRACE("killed after " + std::to_string(killAt) + " of " + std::to_string(stepsOfASave) +
                 " steps");
    saveAll(kPrevious);
    SavingChild child(kFirst);
    ASSERT_TRUE(child.running());
    for (int i = 0; i < killAt && child.step(); ++i) {
    }
    child.kill();
    const auto stored = storedValue();
    ASSERT_TRUE(stored.has_value()) << "a broken file";
    EXPECT_TRUE(*stored == kPrevious || *stored == kFirst) << *stored;
  }
  // The next save clears what the killed saves left behind.
  saveAll(kPrevious);
  EXPECT_EQ(temporaryFiles(), 0u);
}

TEST_F(PreferencesKillTest, TwoGamesSavingAtOnceAndKilledAnywhereLeaveOneWholeSave) {
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> killPoint(0, 200);
  for (int trial = 0; trial < kTwoProcessTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    saveAll(kPrevious);
    SavingChild first(kFirst);
    SavingChild second(kSecond);
    ASSERT_TRUE(first.running() && second.running());
    // Each is killed after its own number of steps unless it finishes first; one in four
    // trials lets the second finish, so both orders of whole saves are seen.
    int firstLeft = killPoint(random);
    int secondLeft = trial % 4 == 0 ? std::numeric_limits<int>::max() : killPoint(random);
    while (first.running() || second.running()) {
      const bool stepFirst = second.running() ? (first.running() && random() % 2 == 0) : true;
      SavingChild& child = stepFirst ? first : second;
      int& left = stepFirst ? firstLeft : secondLeft;
      if (left-- == 0)
        child.kill();
      else
        child.step();
    }
    const auto stored = storedValue();
    ASSERT_TRUE(stored.has_value()) << "a broken file";
    EXPECT_TRUE(*stored == kPrevious || *stored == kFirst || *stored == kSecond) << *stored;
    if (first.savedCleanly() || second.savedCleanly()) {
      EXPECT_NE(*stored, kPrevious) << "a finished save was lost";
    }
  }
  saveAll(kPrevious);
  EXPECT_EQ(temporaryFiles(), 0u);
}

}  // namespace
}  // namespace orbek
