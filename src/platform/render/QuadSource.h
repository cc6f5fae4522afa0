#pragma once

namespace orbek {

class QuadBatch;
struct QuadView;

// Something that draws quads (a world-space canvas, a particle emitter, a lens flare).
// Register with RenderSystem::addQuadSource while it should be drawn (typically from
// onEnable to onDisable); it is asked for its quads each time a camera draws.
class QuadSource {
 public:
  virtual ~QuadSource() = default;
  // Adds this source's quads for the given view. Called during RenderSystem::render (and
  // Camera::render), after the frame's hooks; do not add or remove sources from inside.
  virtual void submitQuads(QuadBatch& batch, const QuadView& view) = 0;
};

}  // namespace orbek
