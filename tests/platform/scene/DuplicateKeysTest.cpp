// A key given twice in one object of a scene or template file refuses the file, naming the
// file, the line and column of the second one and the key; the same key in two different
// objects is fine.
#include <string>

#include <gtest/gtest.h>

#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

namespace orbek {
namespace {

std::string refusal(const std::string& text) {
  try {
    SceneFile::parse(text, "scene.json");
  } catch (const SceneLoadError& e) {
    return e.what();
  }
  return "parsed";
}

TEST(DuplicateKeys, AKeyTwiceInOneObjectRefusesTheFileWithItsPlace) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"objects": [], "objects": []})",
       R"(scene.json:1:25: malformed JSON: key "objects" given twice in one object)"},
      {"{\"objects\": [{\"name\": \"A\",\n  \"tag\": \"x\", \"name\": \"B\"}]}",
       R"(scene.json:2:20: malformed JSON: key "name" given twice in one object)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "T", "fields": {"a": 1, "a": 2}}]}]})",
       R"(scene.json:1:78: malformed JSON: key "a" given twice in one object)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(refusal(c.text), c.message);
  }
}

TEST(DuplicateKeys, TheSameKeyInDifferentObjectsIsFine) {
  EXPECT_EQ(refusal(R"({"objects": [{"name": "A", "children": [{"name": "B"}]}, {"name": "C"}]})"),
            "parsed");
}

}  // namespace
}  // namespace orbek
