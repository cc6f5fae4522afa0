/*
 * Checks reading a whole regular file under a size limit, and the message given when a path is
 * refused. The fixture makes a folder per test and writes small files into it. A result converts
 * to true when content is present; otherwise `problem` holds the text and `missing` sets an absent
 * file apart from the other refusals.
 */
#include "platform/core/FileRead.h"

#include <fstream>

#include <gtest/gtest.h>

namespace orbek {
namespace {

class FileReadTest : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("orbek-fileread-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary, so it is closed and flushed before the path is returned. Binary
  // mode keeps the size equal to the string's length.
  std::filesystem::path file(const std::string& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
    return dir / name;
  }
};

TEST_F(FileReadTest, ReadsARegularFileWithinTheCap) {
  // The text is exactly 8 bytes long, so this also shows that the limit is inclusive.
  auto read = FileRead::regular(file("a.json", "{\"x\": 1}"), 8);
  ASSERT_TRUE(read) << read.problem;
  EXPECT_EQ(*read.content, "{\"x\": 1}");
  EXPECT_TRUE(read.problem.empty());
  auto empty = FileRead::regular(file("empty", ""), 8);
  // An empty file is a success with empty content, not a failure.
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty.content, "");
}

TEST_F(FileReadTest, RefusesWhatIsNotARegularFileOrTooLarge) {
  struct Case {
    std::string what;
    std::filesystem::path path;
    bool missing;
    std::string problem;
  };
  // /dev/zero can be read without end, so a path's kind has to be settled before its content is
  // read.
  const Case cases[] = {
      {"missing", dir / "none.json", true, (dir / "none.json").string() + ": no such file"},
      {"folder", dir, false, dir.string() + ": is a folder, not a file"},
      {"device", "/dev/zero", false, "/dev/zero: is not a regular file"},
      {"one byte over", file("big", "123456789"), false,
       (dir / "big").string() + ": is 9 bytes, larger than the limit of 8 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto read = FileRead::regular(c.path, 8);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.missing, c.missing);
    EXPECT_EQ(read.problem, c.problem);
  }
}

// Units are decimal: 640'000 / 1000 is 640.0 KB, and 12'500'000 / 1'000'000 is 12.5 MB.
TEST(FileReadSizes, AreWrittenForPeople) {
  EXPECT_EQ(FileRead::describeSize(900), "900 bytes");
  EXPECT_EQ(FileRead::describeSize(640'000), "640.0 KB");
  EXPECT_EQ(FileRead::describeSize(12'500'000), "12.5 MB");
}

}  // namespace
}  // namespace orbek
