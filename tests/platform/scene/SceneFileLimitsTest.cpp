/*
 * Checks that scene content is refused, with an exact reason, when a path is not a regular file, a
 * file exceeds its byte cap, or its JSON nests too deep. The fixture gives each test a fresh
 * temporary folder and points ContentDirectory at it, so loads by name through SceneLoader and
 * Templates find what the test put there. The other tests call SceneFile directly, most of them
 * with small limits of their own.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"

namespace orbek {
namespace {

std::string nestedArrays(size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

// A content folder of its own: scenes/ and templates/ with whatever a case puts there.
class SceneFileLimits : public ::testing::Test {
 protected:
  SceneFileLimits() {
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable string, and content
    // can be taken from it only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbek-scene-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary folder");
    content = pattern;
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::create_directories(content / "templates");
    ContentDirectory::set(content);
  }
  ~SceneFileLimits() override {
    // With an error code, remove_all reports filesystem errors there and does not throw them out
    // of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(content, ignored);
  }
  void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  // Gives the refusal's text, or "read" when nothing was thrown, so that a success fits in the
  // same table as the failures.
  std::string refusal(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    try {
      SceneFile::read(file, maxBytes);
    } catch (const SceneLoadError& e) {
      return e.what();
    }
    return "read";
  }
  std::filesystem::path content;
};

TEST_F(SceneFileLimits, OnlyRegularFilesWithinTheCapAreRead) {
  write(content / "small.json", "{}");
  // 13 bytes before the spaces, 200 spaces and 2 bytes after make the 215 bytes that the message
  // must report.
  write(content / "big.json", "{\"objects\": [" + std::string(200, ' ') + "]}");
  std::filesystem::create_directories(content / "folder.json");
  struct Case {
    std::string file;
    std::string message;
  };
  const std::string at = content.string() + "/";
  for (const Case& c : {Case{"small.json", "read"},
                        Case{"big.json", at + "big.json: is 215 bytes, larger than the limit of "
                                              "100 bytes"},
                        Case{"folder.json", at + "folder.json: is a folder, not a file"},
                        Case{"absent.json", at + "absent.json: no such file"},
                        Case{"/dev/zero", "/dev/zero: is not a regular file"}})
    EXPECT_EQ(refusal(c.file.starts_with('/') ? c.file : at + c.file, 100), c.message) << c.file;
}

TEST_F(SceneFileLimits, NestingPastTheCapIsRefusedBeforeItIsBuilt) {
  // The cap is inclusive: eight levels pass a cap of 8, and nine do not.
  EXPECT_NO_THROW(SceneFile::parse(nestedArrays(8), "eight.json", 8));
  EXPECT_THROW(
      {
        try {
          SceneFile::parse(nestedArrays(9), "nine.json", 8);
        } catch (const SceneLoadError& e) {
          EXPECT_STREQ(e.what(), "nine.json: malformed JSON: nested deeper than 8 levels");
          // Thrown again so that EXPECT_THROW still sees the exception after its text has been
          // compared.
          throw;
        }
      },
      SceneLoadError);
  // Two million levels under the default cap: refused at level 257 without building the rest.
  EXPECT_THROW(SceneFile::parse(nestedArrays(2'000'000), "deep.json"), SceneLoadError);
  EXPECT_NO_THROW(SceneFile::parse(nestedArrays(SceneFile::kMaxNesting), "deepest.json"));
}

TEST_F(SceneFileLimits, AScenePathThatIsAFolderIsReportedAsAFolder) {
  std::filesystem::create_directories(content / "scenes" / "Yard.json");
  std::filesystem::create_directories(content / "templates" / "Crate.json");
  Engine engine;
  SceneLoader::registerScene(engine.scenes(), "Yard");
  orbek::testing::LogCapture log;
  EXPECT_FALSE(engine.scenes().loadScene("Yard"));
  EXPECT_EQ(engine.scenes().lastError(),
            (content / "scenes" / "Yard.json").string() + ": is a folder, not a file");
  try {
    Templates::instantiate(engine, "Crate");
    ADD_FAILURE() << "a folder became a template";
  } catch (const SceneLoadError& e) {
    // Only the start is compared, so the message may go on after the reason.
    EXPECT_TRUE(std::string(e.what()).starts_with((content / "templates" / "Crate.json").string() +
                                                  ": is a folder, not a file"))
        << e.what();
  }
}

}  // namespace
}  // namespace orbek
