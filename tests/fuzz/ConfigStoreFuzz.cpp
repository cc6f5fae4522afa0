// The tracking configuration read from a file of arbitrary bytes: whatever the file holds,
// reading it never crashes, and a value set afterwards reads back after a restart.
#include <string>

#include "FuzzBody.h"
#include "FuzzSupport.h"
#include "platform/app/Application.h"
#include "platform/bodytracking/BodytrackingClassState.h"
#include "platform/bodytracking/ConfigStore.h"
#include "platform/core/ClassState.h"

namespace orbek::fuzz {

const char* const kBodyName = "tracking config store";

namespace {

// Keys the game and the wireless client use, and one of the fuzzer's own.
constexpr const char* kProbedKeys[] = {"", "BaseRotation", "SensorBoxAddress", "a"};

}  // namespace

void runBody(std::string_view bytes) {
  quietLogUnlessAsked();
  registerBodytrackingClassState();
  ClassState::resetAll();
  Application::setDataFolder(scratchFolder());
  writeFile(bt::ConfigStore::filePath(), bytes);
  bt::ConfigStore::reload();

  std::string seen[std::size(kProbedKeys)];
  for (size_t i = 0; i < std::size(kProbedKeys); ++i)
    seen[i] = bt::ConfigStore::get(kProbedKeys[i]);
  const std::string value = std::to_string(bytes.size());
  if (!bt::ConfigStore::set("Fuzzed", value))
    fail("setting a value over a fuzzed file failed");
  bt::ConfigStore::reload();
  if (bt::ConfigStore::get("Fuzzed") != value)
    fail("a value set did not survive a restart");
  for (size_t i = 0; i < std::size(kProbedKeys); ++i)
    if (bt::ConfigStore::get(kProbedKeys[i]) != seen[i])
      fail("a value read before the set changed after it");
  ClassState::resetAll();
}

}  // namespace orbek::fuzz
