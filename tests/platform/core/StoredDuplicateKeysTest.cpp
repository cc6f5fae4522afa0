// A stored file (the preferences, the tracker's settings) with a key written twice keeps the
// player's records: the last value is taken, as JSON readers do, and one line per repeated key
// says where it stands.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/core/StoredObjectFile.h"

namespace orbek {
namespace {

TEST(StoredDuplicateKeys, TheLastValueIsKeptAndEachRepeatIsNamedWithItsPlace) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orbek-stored-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path file = std::filesystem::path(pattern) / "preferences.json";
  std::ofstream(file) << "{\"Final_Game\": 3,\n \"Volume\": 80, \"Final_Game\": 5}";
  testing::LogCapture log;

  std::string problem;
  const auto document = StoredObjectFile::read(file, problem);

  ASSERT_TRUE(document) << problem;
  EXPECT_EQ((*document)["Final_Game"], 5);
  EXPECT_EQ((*document)["Volume"], 80);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "error: " + file.string() +
                                ":2:27: key \"Final_Game\" given twice in one object; the last "
                                "value is kept");
  std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace orbek
