#pragma once

#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/render/RenderBackend.h"
#include "platform/render/gl/GlProgram.h"

namespace orbek {

class Mesh;
class Texture;
class Window;

// The OpenGL ES 3.0 back end. Needs the window's context current on the calling thread.
// GPU copies of textures, meshes and render targets are made on first use and kept in
// their CPU-side objects; when this back end goes, those copies become inert.
class GlBackend : public RenderBackend {
 public:
  // nullptr, with the reason in `error`, when the programs cannot be built.
  static std::unique_ptr<GlBackend> create(Window& window, std::string& error);
  ~GlBackend() override;

  bool bindTarget(RenderTexture* target) override;
  void clear(const PixelRect& rect, ClearFlags flags, const Color& color) override;
  void drawMeshes(const ViewSetup& view, const Lighting& lighting, const DrawList& list) override;
  void drawQuads(const ViewSetup& view, const QuadBatch& quads) override;
  void drawLensPass(RenderTexture& source, const PixelRect& area, const LensMesh& mesh) override;
  void readPixels(RenderTexture* target, const PixelRect& rect, Color32* out) override;
  void present() override;

 private:
  struct QuadGpuVertex {
    float position[3];
    float uv[2];
    uint8_t color[4];
  };
  struct MeshUniforms {
    GLint viewProjection, eye, toLight, lightColor, ambient, unlit, outline, uvTransform;
    GLint texture, emission, outlineColor, fogColor, fog;
  };

  explicit GlBackend(Window& window);
  bool build(std::string& error);
  void bindTexture(const Texture* texture);
  struct GlMesh;
  const GlMesh& meshBuffers(const Mesh& mesh);
  struct GlTarget;
  GlTarget* targetBuffers(RenderTexture& target);
  void uploadInstances(const DrawList& list);
  void ensureQuadIndices(size_t quadCount);
  void uploadLensMesh(const LensMesh& mesh);

  Window& window_;
  // Alive as long as this back end: GPU handles check it before freeing their names.
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
  GlProgram meshProgram_;
  GlProgram quadProgram_;
  GlProgram lensProgram_;
  MeshUniforms mesh_{};
  GLint quadViewProjection_ = -1;
  GLint quadTexture_ = -1;
  GLint lensSource_ = -1;
  GLuint lensVao_ = 0;
  GLuint lensVertices_ = 0;
  GLuint lensIndices_ = 0;
  uint64_t uploadedLensVersion_ = 0;
  GLsizei lensIndexCount_ = 0;
  GLuint white_ = 0;
  GLuint instanceBuffer_ = 0;
  uint64_t uploadedGeneration_ = 0;
  const DrawList* uploadedList_ = nullptr;
  GLuint quadVao_ = 0;
  GLuint quadVertices_ = 0;
  GLuint quadIndices_ = 0;
  size_t quadIndexCapacity_ = 0;
  GLuint emptyVao_ = 0;
  GLuint boundFramebuffer_ = 0;
  std::vector<QuadGpuVertex> quadScratch_;
};

}  // namespace orbek
