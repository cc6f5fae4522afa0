/*
 * Checks the viewer profiles that ship with the platform, the lens mapping they carry and the
 * reading of further ones from JSON text or a file. Reading gives either a profile or an empty
 * result with a reason in the caller's error string, so the failure tests look at both. The lens
 * tests run over every shipped profile, which brings a newly shipped one under the same rules.
 */
#include "platform/xr/ViewerProfile.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace orbek {
namespace {

TEST(ViewerProfile, ShipsAFlatViewerFirstAndTwoCardboardsWithLenses) {
  const auto& shipped = ViewerProfile::shipped();
  ASSERT_GE(shipped.size(), 3u);
  EXPECT_EQ(shipped.front().name, "none");
  EXPECT_FALSE(shipped.front().hasLens());
  for (const char* name : {"cardboard-v1", "cardboard-v2"}) {
    const ViewerProfile* viewer = ViewerProfile::findShipped(name);
    ASSERT_NE(viewer, nullptr) << name;
    EXPECT_TRUE(viewer->hasLens()) << name;
  }
  EXPECT_EQ(ViewerProfile::findShipped("cardboard-v9"), nullptr);
}

// undistort has to be the inverse of distort for flat viewers too. The strict comparison leaves
// out radius zero, because no radius is smaller than the centre's.
TEST(ViewerProfile, UndistortFindsTheScreenRadiusTheLensBendsOut) {
  for (const ViewerProfile& viewer : ViewerProfile::shipped())
    for (float r : {0.0f, 0.05f, 0.3f, 0.7f, 1.0f, 1.7f}) {
      SCOPED_TRACE(viewer.name + " at " + std::to_string(r));
      EXPECT_NEAR(viewer.distort(viewer.undistort(r)), r, 1e-5f);
      if (viewer.hasLens() && r > 0.0f) {
        EXPECT_LT(viewer.undistort(r), r);  // a barrel lens magnifies
      }
    }
}

TEST(ViewerProfile, ReadsAViewerFromJsonAndRefusesWhatIsNotOne) {
  std::string error;
  const auto read = ViewerProfile::fromJson(
      R"({"name": "shop viewer", "interLens": 0.062, "k1": 0.3, "k2": 0.1, "fieldOfView": 90})",
      error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->name, "shop viewer");
  EXPECT_FLOAT_EQ(read->interLensMetres, 0.062f);
  EXPECT_FLOAT_EQ(read->k1, 0.3f);
  EXPECT_FLOAT_EQ(read->fieldOfViewDegrees, 90.0f);
  // The JSON gives no screenToLens, so the value comes from a default equal to the first shipped
  // viewer's.
  EXPECT_FLOAT_EQ(read->screenToLensMetres, ViewerProfile::shipped().front().screenToLensMetres);

  // A profile written out and read back must write the same text again, which covers the fields
  // not compared one by one above.
  const auto again = ViewerProfile::fromJson(read->toJson(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->toJson(), read->toJson());

  struct Bad {
    const char* json;
    const char* says;
  };
  const Bad bad[] = {
      {"[1, 2]", "not a JSON object"},
      {R"({"name": "x", "k1": 0.3)", "not a JSON object"},
      {R"({"k1": 0.3})", "\"name\""},
      {R"({"name": "x", "k1": "strong"})", "\"k1\" must be a number"},
      {R"({"name": "x", "k2": -0.5})", "\"k1\" and \"k2\""},
      {R"({"name": "x", "fieldOfView": 400})", "\"fieldOfView\""},
      {R"({"name": "x", "interLens": 0})", "\"interLens\""},
      {R"({"name": "x", "screenToLens": 5})", "\"screenToLens\""},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.json);
    // Emptied for each case, so that a message left by the case before cannot satisfy the search
    // below.
    error.clear();
    EXPECT_FALSE(ViewerProfile::fromJson(b.json, error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

TEST(ViewerProfile, AFileThatCannotBeReadOrIsNoViewerIsNamedInTheError) {
  const auto folder = std::filesystem::temp_directory_path() / "orbek-viewer-test";
  std::filesystem::create_directories(folder);
  const auto wrong = folder / "wrong.json";
  // The unnamed stream closes at the end of this statement, so the text is on disk before readFile
  // opens it.
  std::ofstream(wrong) << R"({"name": 3})";
  std::string error;
  EXPECT_FALSE(ViewerProfile::readFile(folder / "missing.json", error));
  EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
  EXPECT_FALSE(ViewerProfile::readFile(wrong, error));
  EXPECT_NE(error.find("wrong.json"), std::string::npos) << error;
  EXPECT_FALSE(ViewerProfile::readFile(folder, error));  // a folder is no viewer
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orbek
