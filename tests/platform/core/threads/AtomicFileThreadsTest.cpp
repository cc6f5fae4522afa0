#include "platform/core/AtomicFile.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace orbek {
namespace {

namespace fs = std::filesystem;

// Two threads of one process save the same file at once (same pid in both temporary names):
// every save succeeds, the file is always one writer's whole content, nothing is left over.
TEST(AtomicFileThreads, TwoThreadsSavingOneFileEachReplaceItWhole) {
  constexpr int kSaves = 100;
  std::string pattern = (fs::temp_directory_path() / "orbek-atomic-threads-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path file = folder / "settings.json";
  const std::string contents[] = {"{\"writer\": \"" + std::string(32 * 1024, 'a') + "\"}",
                                  "{\"writer\": \"" + std::string(32 * 1024, 'b') + "\"}"};
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (const std::string& content : contents)
    writers.emplace_back([&, content] {
      for (int i = 0; i < kSaves; ++i)
        if (AtomicFile::write(file, content))
          failures.fetch_add(1);
    });
  for (auto& w : writers)
    w.join();
  EXPECT_EQ(failures.load(), 0);
  const auto last = AtomicFile::read(file);
  ASSERT_TRUE(last);
  EXPECT_TRUE(*last == contents[0] || *last == contents[1]);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace orbek
