/*
 * Turns the hook calls an engine makes into lines of text that a test can compare in order. Each
 * hook override hands its name to one private helper, which appends to a vector the test owns, so
 * recorders given the same vector show how their hooks interleave.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace orbek::testing {

// A component that writes every hook it gets into a shared journal as "<label>:<hook>".
class HookRecorder : public Component {
 public:
  HookRecorder(std::vector<std::string>& journal, std::string label, int order = 0)
      : journal_(journal), label_(std::move(label)), order_(order) {}

  int executionOrder() const override { return order_; }
  void onCreate() override { note("create"); }
  void onStart() override { note("start"); }
  void onFrame() override { note("frame"); }
  void onAfterFrame() override { note("after"); }
  void onPhysicsStep() override { note("physics"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onPause() override { note("pause"); }
  void onResume() override { note("resume"); }

  const std::string& label() const { return label_; }

 private:
  void note(const char* hook) { journal_.push_back(label_ + ":" + hook); }
  // Held by reference, so the vector has to outlive the recorder, whose destroy hook writes to it
  // too.
  std::vector<std::string>& journal_;
  std::string label_;
  int order_;
};

}  // namespace orbek::testing
