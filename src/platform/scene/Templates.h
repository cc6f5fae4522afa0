#pragma once

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace orbek {

class Engine;
class Node;
class SceneFile;
class SceneObject;

// Templates by name: object trees described once (a grenade, a camera rig, a city block) and
// copied into scenes. A template's file is <content>/templates/<name>.json (ContentDirectory),
// read on first use and kept; its root is one object entry of the scene format without a
// "name" (a copy takes its name from where it is made: "<name>(Clone)" by default).
// Class-wide state, reset between tests.
class Templates {
 public:
  // Gives a template directly (tests, tools); it wins over a file of the same name.
  static void add(const std::string& name, std::shared_ptr<const SceneFile> file);
  // The template's parsed file, or nullptr when there is none (or the name is not a plain
  // file name); throws SceneLoadError for a file that cannot be read (a folder, over
  // SceneFile::kMaxFileBytes) or is not valid JSON.
  static std::shared_ptr<const SceneFile> file(const std::string& name);

  // Refuses with SceneLoadError a template that is unknown or cannot be built on its own
  // (so that a copy made later in play cannot fail on bad data). The first check of a name
  // builds a trial copy, held without hooks and destroyed at once; later checks are free.
  static void check(Engine& engine, const std::string& name);

  // A copy named "<name>(Clone)" under `parent` (keeping its local placement), or a root of
  // the active scene without one. Its hooks run at once as for any object made in play:
  // creation hooks of the whole copy, then enable hooks; start before its first frame.
  // Throws SceneLoadError when the template cannot be built (nothing of it remains then).
  static SceneObject& instantiate(Engine& engine, const std::string& name, Node* parent = nullptr);
  // The same, placed at a world position and rotation (under `parent` when given, which then
  // keeps that world placement): the copy's creation and enable hooks already see it there.
  static SceneObject& instantiate(Engine& engine, const std::string& name,
                                  const glm::vec3& position, const glm::quat& rotation,
                                  Node* parent = nullptr);

  static std::string cloneName(const std::string& name) { return name + "(Clone)"; }
  static void clear();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
