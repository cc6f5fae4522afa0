/*
 * Writes one good build list and several unusable ones into a temporary folder and compares what
 * BuildList::read gives for each, with outcome() turning either the scene names or the error into
 * one string.
 */
#include "BuildList.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace orbek {
namespace {

// What reading a build list at `file` gives: the joined scene names or the error.
std::string outcome(const std::filesystem::path& file) {
  std::string error;
  auto list = BuildList::read(file, error);
  return list ? "scenes: " + list->joined() : error;
}

TEST(BuildListTest, ReadsOnlyASmallRegularFileOfSceneNames) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "orbek-build";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "folder.json");
  const auto write = [&](const char* name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  };
  write("good.json", R"({"scenes": ["Menu", "Game"]})");
  // The file comes to 70,031 bytes and the message shows 70.0 KB, so a KB is counted as 1000 bytes
  // there.
  write("huge.json", R"({"scenes": ["Menu"], "pad": ")" + std::string(70'000, 'x') + "\"}");
  // The brackets balance and the 40,000 bytes stay under the size limit, so it is the nesting that
  // gets refused.
  write("deep.json", std::string(20'000, '[') + std::string(20'000, ']'));
  const std::string at = folder.string() + "/";
  struct Case {
    const char* file;
    std::string expected;
  };
  for (const Case& c :
       {Case{"good.json", "scenes: Menu, Game"},
        Case{"folder.json", at + "folder.json: is a folder, not a file"},
        Case{"huge.json", at + "huge.json: is 70.0 KB, larger than the limit of 64.0 KB"},
        Case{"deep.json", at + "deep.json: malformed JSON: nested deeper than 256 levels"},
        Case{"absent.json", at + "absent.json: no such file"}})
    EXPECT_EQ(outcome(at + c.file), c.expected) << c.file;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orbek
