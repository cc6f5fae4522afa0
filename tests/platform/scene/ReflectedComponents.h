/*
 * Supplies the component types, an enum and a plain struct that scene data tests load, bind and
 * dump. Each type names its fields and operations in a static reflect function, and one
 * registration function enters the enum and the components under the names used in scene data.
 * What was called is kept as text, per instance for operations and in one shared list for hooks,
 * so tests can compare it in order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Color.h"
#include "platform/core/Curve.h"
#include "platform/core/Gradient.h"
#include "platform/scene/ActionList.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"
#include "platform/scene/TypeBuilder.h"

// Components of the scene data tests (and the loader's fuzz target): one with a field of every
// kind, one with an operation of every argument kind, one with a required reference, and one
// that journals its hooks.
namespace orbek::testing {

// The values jump from 1 to 7, so a value is not a position in the list of names: 7 means none,
// the third entry.
enum class Mode { Finish = 0, CardBoard = 1, none = 7 };

// Plain data inside a component's field.
struct Cue {
  // Data that names some of the fields leaves the others at these defaults: a cue given just a
  // text keeps time 0 and a null target.
  float time = 0.0f;
  std::string text;
  SceneObject* target = nullptr;
  static void reflect(TypeBuilder<Cue>& t) {
    t.field("time", &Cue::time);
    t.field("text", &Cue::text);
    t.field("target", &Cue::target);
  }
};

class Everything : public Component {
 public:
  bool flag = false;
  int32_t count = 0;
  uint32_t mask = 0;
  float speed = 0.0f;
  std::string label;
  glm::vec2 size{0.0f};
  glm::vec3 offset{0.0f};
  // The glm constructor takes w first, so this is the identity rotation.
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  Color tint;
  Gradient fade;
  Curve ramp;
  Mode mode = Mode::Finish;
  // These pointers do not own what they point to; they stay null until scene data or a test sets
  // them.
  SceneObject* other = nullptr;
  Node* anchor = nullptr;
  Everything* peer = nullptr;
  Component* any = nullptr;
  std::vector<int32_t> counts;
  std::vector<SceneObject*> others;
  std::vector<Mode> modes;
  std::vector<Cue> cues;
  Cue cue;
  TemplateRef spawn;
  ActionList onClick;

  // The strings are the keys of scene data; they, not the member names, have to match what the
  // tests write.
  static void reflect(TypeBuilder<Everything>& t) {
    t.field("flag", &Everything::flag);
    t.field("count", &Everything::count);
    t.field("mask", &Everything::mask);
    t.field("speed", &Everything::speed);
    t.field("label", &Everything::label);
    t.field("size", &Everything::size);
    t.field("offset", &Everything::offset);
    t.field("turn", &Everything::turn);
    t.field("tint", &Everything::tint);
    t.field("fade", &Everything::fade);
    t.field("ramp", &Everything::ramp);
    t.field("mode", &Everything::mode);
    t.field("other", &Everything::other);
    t.field("anchor", &Everything::anchor);
    t.field("peer", &Everything::peer);
    t.field("any", &Everything::any);
    t.field("counts", &Everything::counts);
    t.field("others", &Everything::others);
    t.field("modes", &Everything::modes);
    t.field("cues", &Everything::cues);
    t.field("cue", &Everything::cue);
    t.field("spawn", &Everything::spawn);
    t.field("onClick", &Everything::onClick);
    // Callable by name, so the onClick of one component can run that of another, and lists can
    // form chains or lead back to themselves.
    t.operation("Click", &Everything::Click);
  }
  void Click() { onClick.invoke(); }
};

// Bindable operations of every argument kind; calls are noted as "Name(argument)".
class Target : public Component {
 public:
  std::vector<std::string> calls;

  static void reflect(TypeBuilder<Target>& t) {
    t.operation("Ping", &Target::Ping);
    t.operation("SetFlag", &Target::SetFlag);
    t.operation("SetCount", &Target::SetCount);
    t.operation("SetSpeed", &Target::SetSpeed);
    t.operation("SetLabel", &Target::SetLabel);
  }
  void Ping() { calls.push_back("Ping()"); }
  void SetFlag(bool on) {
    calls.push_back(std::string("SetFlag(") + (on ? "true" : "false") + ")");
  }
  void SetCount(int32_t n) { calls.push_back("SetCount(" + std::to_string(n) + ")"); }
  // std::to_string writes six decimals, so 0.5 is noted as SetSpeed(0.500000).
  void SetSpeed(float v) { calls.push_back("SetSpeed(" + std::to_string(v) + ")"); }
  void SetLabel(const std::string& text) { calls.push_back("SetLabel(" + text + ")"); }
};

class Needy : public Component {
 public:
  SceneObject* must = nullptr;
  std::vector<Node*> all;
  static void reflect(TypeBuilder<Needy>& t) {
    t.field("must", &Needy::must).required();
    t.field("all", &Needy::all).required();
  }
};

// Journals its hooks into a class-wide list as "<label>:<hook>"; the label is a field, so the
// creation hook shows that fields are set before it.
class Recorder : public Component {
 public:
  std::string label;
  // The list is built on first use and lives until the program ends, so a destroy hook run while
  // an engine shuts down can still write to it.
  static std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
  }
  static void reflect(TypeBuilder<Recorder>& t) { t.field("label", &Recorder::label); }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* hook) { journal().push_back(label + ":" + hook); }
};

// Has to run before a scene that uses these names is loaded. Called from a fixture's constructor
// it runs again for each test, so when tests share a process the add calls meet names that are
// already registered.
inline void registerTestComponents() {
  EnumRegistry::add<Mode>(
      "Mode", {{"Finish", Mode::Finish}, {"CardBoard", Mode::CardBoard}, {"none", Mode::none}});
  ComponentRegistry::add<Everything>("Everything");
  ComponentRegistry::add<Target>("Target");
  ComponentRegistry::add<Needy>("Needy");
  ComponentRegistry::add<Recorder>("Recorder");
  // The list outlives a test, so lines of an earlier one in the same process would otherwise still
  // be there.
  Recorder::journal().clear();
}

}  // namespace orbek::testing
