#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/ColorTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek::testing {

// Something with a colour, as a UI graphic has.
class Swatch : public Component, public ColorTarget {
 public:
  Color color = Color::white();
  Color animatedColor() const override { return color; }
  void setAnimatedColor(const Color& c) override { color = c; }
};

// Hears animation events: each call is noted with its argument.
class EventProbe : public Component {
 public:
  const char* typeName() const override { return "EventProbe"; }
  static void reflect(TypeBuilder<EventProbe>& t) {
    t.operation("Note", &EventProbe::Note);
    t.operation("Lock", &EventProbe::Lock);
    t.operation("ClearBool", &EventProbe::ClearBool);
  }

  void Note(const std::string& what) { heard.push_back(what); }
  void Lock(int32_t lock) { heard.push_back("lock:" + std::to_string(lock)); }
  // As the avatar's clips do: a clip clears its own bool so that the next set plays it again.
  void ClearBool(const std::string& name) {
    getAnimator().SetBool(name, false);
    heard.push_back("clear:" + name);
  }

  std::string heardList() const {
    std::string list;
    for (const std::string& h : heard)
      list += (list.empty() ? "" : ",") + h;
    return list;
  }

  std::vector<std::string> heard;

 private:
  Animator& getAnimator() const { return *object().getComponent<Animator>(); }
};

}  // namespace orbek::testing
