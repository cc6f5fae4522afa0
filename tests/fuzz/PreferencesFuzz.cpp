// Stored preferences read from a file of arbitrary bytes: whatever the file holds, reading it
// never crashes, and what was read (or the defaults) saves and reads back unchanged.
#include <map>
#include <string>

#include "FuzzBody.h"
#include "FuzzSupport.h"
#include "platform/app/AppClassState.h"
#include "platform/app/Application.h"
#include "platform/app/Preferences.h"
#include "platform/core/ClassState.h"

namespace orbek::fuzz {

const char* const kBodyName = "preferences";

namespace {

// Keys a game asks for, also when the file does not have them.
constexpr const char* kProbedKeys[] = {"", "Language", "Volume", "a", "\xc3\xa9"};

std::map<std::string, int> probe() {
  std::map<std::string, int> seen;
  for (const char* key : kProbedKeys)
    if (Preferences::hasKey(key))
      seen[key] = Preferences::getInt(key, -1);
  return seen;
}

}  // namespace

void runBody(std::string_view bytes) {
  quietLogUnlessAsked();
  registerAppClassState();
  ClassState::resetAll();
  Application::setDataFolder(scratchFolder());
  writeFile(Preferences::filePath(), bytes);

  const std::map<std::string, int> before = probe();
  Preferences::setInt("Fuzzed", static_cast<int>(bytes.size()));
  if (!Preferences::save())
    fail("saving over a fuzzed file failed");
  Preferences::load();
  if (probe() != before || Preferences::getInt("Fuzzed", -1) != static_cast<int>(bytes.size()))
    fail("saved values did not read back unchanged");
  ClassState::resetAll();
}

}  // namespace orbek::fuzz
