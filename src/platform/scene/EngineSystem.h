#pragma once

namespace orbek {

class SceneObject;

// A part of the engine that takes part in the loop (input, physics, rendering, audio).
// Systems are owned by the engine and created on first use (Engine::system<T>()).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Order among systems in each phase: lower first.
  virtual int systemOrder() const { return 0; }
  // Start of a frame, before any hook: input is read here.
  virtual void beginFrame() {}
  // After the components' physics-step hooks: move the world, then report contacts.
  virtual void physicsStep(float /*stepSeconds*/) {}
  // End of the frame, after every hook and sequence: draw.
  virtual void render() {}
  // An object is about to be freed (its components' destroy hooks have run).
  virtual void objectFreed(SceneObject& /*object*/) {}
};

}  // namespace orbek
