/*
 * Draws instanced meshes, blended quads and a lens pass with OpenGL ES, into the window or a
 * render texture. GPU copies of textures, meshes and render targets are made when first needed and
 * hung on the objects they mirror, each tagged with this back end's token so that a copy from
 * another back end is replaced, not used. A caller builds the back end through create(), picks a
 * target with bindTarget(), clears and draws into it, then presents. The remembered framebuffer
 * ties these steps together: helpers that bind another one for a moment put it back.
 */
#include "platform/render/gl/GlBackend.h"

#include <algorithm>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/LensMesh.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlShaderSources.h"
#include "platform/render/gl/Window.h"

namespace orbek {
namespace {

// A GPU copy that belongs to one back end: freed only while that back end (and its context)
// is alive, and recognised as stale by any other.
struct GlHandle : GpuResource {
  // Weak, so a handle held by a long-lived texture or mesh does not keep the token alive. Once the
  // back end is gone, the handle's destructor makes no GL calls.
  std::weak_ptr<int> owner;
  bool ownedBy(const std::shared_ptr<int>& token) const { return owner.lock() == token; }
  bool ownerAlive() const { return !owner.expired(); }
};

// The version and size describe what was last uploaded; bindTexture() compares them with the
// Texture to choose between no upload, an update in place and new storage.
struct GlTexture : GlHandle {
  GLuint name = 0;
  uint64_t version = 0;
  int width = 0;
  int height = 0;
  ~GlTexture() override {
    if (ownerAlive())
      glDeleteTextures(1, &name);
  }
};

// Gives null for a missing handle, one of another type or one from another back end. Callers
// answer all three the same way, by making a new copy.
template <class Handle>
Handle* ownHandle(GpuResource* resource, const std::shared_ptr<int>& token) {
  auto* handle = dynamic_cast<Handle*>(resource);
  return handle && handle->ownedBy(token) ? handle : nullptr;
}

// The scissor box matters only in clear(), where the scissor test is on: glClear ignores the
// viewport and would otherwise wipe the whole target.
void setScissorAndViewport(const PixelRect& r) {
  glViewport(r.x, r.y, r.width, r.height);
  glScissor(r.x, r.y, r.width, r.height);
}

// One row of the instance buffer: a MeshInstance, the model matrix then the colour.
constexpr GLsizei kInstanceBytes = sizeof(MeshInstance);
// 16 floats of matrix and 4 of colour make 80 bytes. drawMeshes() computes its attribute offsets
// from this layout, so a new MeshInstance member needs changes there and in the shader.
static_assert(sizeof(MeshInstance) == sizeof(float) * 20, "the shader reads 20 floats a row");
constexpr size_t kInstanceColorOffset = offsetof(MeshInstance, color);

}  // namespace

struct GlBackend::GlMesh : GlHandle {
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLsizei indexCount = 0;
  ~GlMesh() override {
    if (!ownerAlive())
      return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &indices);
  }
};

// An incomplete target keeps its handle with complete still false, so later calls fail at once
// instead of building it and logging the error again.
struct GlBackend::GlTarget : GlHandle {
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depth = 0;
  bool complete = false;
  ~GlTarget() override {
    if (!ownerAlive())
      return;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
  }
};

std::unique_ptr<GlBackend> GlBackend::create(Window& window, std::string& error) {
  // If build() fails, returning null destroys this object, and the destructor frees whatever had
  // been made by then.
  std::unique_ptr<GlBackend> backend(new GlBackend(window));
  if (!backend->build(error))
    return nullptr;
  return backend;
}

// Makes no GL calls; those wait for build(), which can report failure. The window is held by
// reference and must outlive the back end.
GlBackend::GlBackend(Window& window) : window_(window) {}

// Needs the GL context to be alive still. Names that are 0 are ignored by glDelete*, so the lens
// objects, made on first use, need no check. Copies hung on textures, meshes and targets are not
// freed here.
GlBackend::~GlBackend() {
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &quadVertices_);
  glDeleteBuffers(1, &quadIndices_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteBuffers(1, &lensVertices_);
  glDeleteBuffers(1, &lensIndices_);
  glDeleteVertexArrays(1, &lensVao_);
}

bool GlBackend::build(std::string& error) {
  // Stops at the first program that fails, so the error text is about that one.
  if (!meshProgram_.build(shaders::kMeshVertex, shaders::kMeshFragment, error) ||
      !quadProgram_.build(shaders::kQuadVertex, shaders::kQuadFragment, error) ||
      !lensProgram_.build(shaders::kLensVertex, shaders::kLensFragment, error))
    return false;
  const GlProgram& m = meshProgram_;
  // Filled by position: the order must match the members of mesh_. A swapped pair would still
  // compile and send values to the wrong uniform.
  mesh_ = {m.uniform("uViewProjection"),
           m.uniform("uEye"),
           m.uniform("uToLight"),
           m.uniform("uLightColor"),
           m.uniform("uAmbient"),
           m.uniform("uUnlit"),
           m.uniform("uOutline"),
           m.uniform("uUvTransform"),
           m.uniform("uTexture"),
           m.uniform("uEmission"),
           m.uniform("uOutlineColor"),
           m.uniform("uFogColor"),
           m.uniform("uFog")};
  quadViewProjection_ = quadProgram_.uniform("uViewProjection");
  quadTexture_ = quadProgram_.uniform("uTexture");
  lensSource_ = lensProgram_.uniform("uSource");

  // One opaque white pixel, bound in place of a missing texture so that the shaders can sample in
  // every case.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVertices_);
  glGenBuffers(1, &quadIndices_);
  // The vertex array records the attribute layout, the buffer each attribute reads and the index
  // buffer, so drawQuads() only has to bind it.
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadGpuVertex),
                        reinterpret_cast<void*>(offsetof(QuadGpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadGpuVertex),
                        reinterpret_cast<void*>(offsetof(QuadGpuVertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadGpuVertex),
                        reinterpret_cast<void*>(offsetof(QuadGpuVertex, color)));
  // The index buffer binding belongs to the bound vertex array, so this has to come before the
  // unbind below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
  glBindVertexArray(0);

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL holds an error until it is read, so this one check covers the calls above. The code is
  // printed in decimal: GL_INVALID_OPERATION (0x0502) shows as 1282.
  if (GLenum failure = glGetError(); failure != GL_NO_ERROR) {
    error = "GL error " + std::to_string(failure) + " while setting up";
    return false;
  }
  return true;
}

// ---- resources ------------------------------------------------------------------------------

void GlBackend::bindTexture(const Texture* texture) {
  if (!texture) {
    glBindTexture(GL_TEXTURE_2D, white_);
    return;
  }
  // Null here means no copy yet, or one from another back end, which setGpu() below replaces.
  auto* handle = ownHandle<GlTexture>(texture->gpu(), token_);
  if (!handle) {
    auto made = std::make_unique<GlTexture>();
    made->owner = token_;
    glGenTextures(1, &made->name);
    handle = made.get();
    texture->setGpu(std::move(made));
  }
  // Binds to whichever texture unit is active; the draw methods select unit 0 first.
  glBindTexture(GL_TEXTURE_2D, handle->name);
  // A new handle has version 0 while a Texture starts at 1, so the first bind always uploads.
  // Pixels written without apply() leave the version as it was and are not seen here.
  if (handle->version == texture->version())
    return;
  const void* pixels = texture->pixels32().data();
  // Same size: the storage is reused. A new handle is 0 x 0 and a Texture at least 1 x 1, so the
  // first upload always allocates.
  if (handle->width == texture->width() && handle->height == texture->height()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width(), texture->height(), GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    handle->width = texture->width();
    handle->height = texture->height();
  }
  const GLint filter = texture->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = texture->wrapMode() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // Must be set: the default minifying filter expects mipmaps, and a larger texture without them
  // counts as incomplete and does not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  handle->version = texture->version();
}

// Uploads a mesh once and then returns the same buffers for as long as the mesh keeps the handle;
// no version is compared.
const GlBackend::GlMesh& GlBackend::meshBuffers(const Mesh& mesh) {
  if (auto* handle = ownHandle<GlMesh>(mesh.gpu(), token_))
    return *handle;
  auto made = std::make_unique<GlMesh>();
  made->owner = token_;
  made->indexCount = static_cast<GLsizei>(mesh.indices().size());
  glGenVertexArrays(1, &made->vao);
  glGenBuffers(1, &made->vertices);
  glGenBuffers(1, &made->indices);
  glBindVertexArray(made->vao);
  glBindBuffer(GL_ARRAY_BUFFER, made->vertices);
  glBufferData(GL_ARRAY_BUFFER, mesh.vertices().size() * sizeof(MeshVertex), mesh.vertices().data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // The model matrix, one column per attribute, and the colour: one row of the instance
  // buffer per instance.
  for (GLuint attribute = 3; attribute <= 7; ++attribute) {
    glEnableVertexAttribArray(attribute);
    // Divisor 1 moves these attributes on once per instance instead of once per vertex. Where they
    // read from is set in drawMeshes() for each group, so this vertex array cannot be drawn with
    // before that.
    glVertexAttribDivisor(attribute, 1);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made->indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices().size() * sizeof(uint32_t),
               mesh.indices().data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  // Refers to the heap object, not the unique_ptr, so it stays valid after the move while the mesh
  // holds the handle.
  const GlMesh& ref = *made;
  mesh.setGpu(std::move(made));
  return ref;
}

// Finds or makes the framebuffer of a render texture; null means the driver cannot render to it,
// and callers then skip their work.
GlBackend::GlTarget* GlBackend::targetBuffers(RenderTexture& target) {
  if (auto* handle = ownHandle<GlTarget>(target.gpu(), token_))
    return handle->complete ? handle : nullptr;
  auto made = std::make_unique<GlTarget>();
  made->owner = token_;
  glGenFramebuffers(1, &made->framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, made->framebuffer);
  glGenTextures(1, &made->color);
  glBindTexture(GL_TEXTURE_2D, made->color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made->color, 0);
  // With 0 depth bits no renderbuffer is made and the name stays 0. A request for 16 gets 16 bits,
  // and one for 24 or 32 gets 24.
  if (target.depthBits() > 0) {
    glGenRenderbuffers(1, &made->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, made->depth);
    glRenderbufferStorage(GL_RENDERBUFFER,
                          target.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                          target.width(), target.height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, made->depth);
  }
  made->complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Building the target changed the binding; without this, a target first met in the middle of a
  // pass would redirect the draws that follow.
  glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer_);
  if (!made->complete)
    log::error("render: cannot make a " + std::to_string(target.width()) + "x" +
               std::to_string(target.height()) + " render target");
  GlTarget* result = made->complete ? made.get() : nullptr;
  target.setGpu(std::move(made));
  return result;
}

// ---- drawing --------------------------------------------------------------------------------

bool GlBackend::bindTarget(RenderTexture* target) {
  // 0 is the window's framebuffer, used when target is null. On failure the earlier binding stays
  // in force, so the caller has to check the result before drawing.
  GLuint framebuffer = 0;
  if (target) {
    GlTarget* buffers = targetBuffers(*target);
    if (!buffers)
      return false;
    framebuffer = buffers->framebuffer;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  boundFramebuffer_ = framebuffer;
  return true;
}

void GlBackend::clear(const PixelRect& rect, ClearFlags flags, const Color& color) {
  if (flags == ClearFlags::Nothing)
    return;
  glEnable(GL_SCISSOR_TEST);
  setScissorAndViewport(rect);
  // glClear obeys the depth mask, so with writes off the depth buffer would keep its old contents.
  glDepthMask(GL_TRUE);
  // Depth is cleared for every flag but Nothing; colour only for SolidColor.
  GLbitfield bits = GL_DEPTH_BUFFER_BIT;
  if (flags == ClearFlags::SolidColor) {
    glClearColor(color.r, color.g, color.b, color.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  glClear(bits);
  glDisable(GL_SCISSOR_TEST);
}

void GlBackend::uploadInstances(const DrawList& list) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // The address alone cannot tell a refilled list from the one uploaded, so the generation is
  // compared too. The buffer is bound even when the upload is skipped.
  if (uploadedList_ == &list && uploadedGeneration_ == list.generation())
    return;
  // Both eyes of a stereo pair draw from one upload.
  glBufferData(GL_ARRAY_BUFFER, list.instances().size() * kInstanceBytes, list.instances().data(),
               GL_STREAM_DRAW);
  uploadedList_ = &list;
  uploadedGeneration_ = list.generation();
}

// Sets all the depth, culling and blend state it needs, because drawQuads() and drawLensPass()
// leave culling off.
void GlBackend::drawMeshes(const ViewSetup& view, const Lighting& lighting, const DrawList& list) {
  if (list.groups().empty())
    return;
  setScissorAndViewport(view.viewport);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our meshes face clockwise (see Mesh), and the left-handed projection keeps that on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  meshProgram_.use();
  glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(mesh_.eye, 1, glm::value_ptr(view.eye));
  // The light's direction is the way it travels, and the shader wants the way back to it. A zero
  // direction would normalize to NaN.
  const glm::vec3 toLight = -glm::normalize(lighting.direction);
  glUniform3fv(mesh_.toLight, 1, glm::value_ptr(toLight));
  const Color light = lighting.lightColor * lighting.intensity;
  glUniform3f(mesh_.lightColor, light.r, light.g, light.b);
  glUniform3f(mesh_.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
  glUniform3f(mesh_.fogColor, lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
  // The floor avoids a division by zero when the fog ends where it starts. Fog from 10 to 60 gives
  // a span of 50 and a factor of 0.02; fog turned off sends a factor of 0.
  const float fogSpan = std::max(lighting.fogEnd - lighting.fogStart, 1e-3f);
  glUniform2f(mesh_.fog, lighting.fogStart, lighting.fog ? 1.0f / fogSpan : 0.0f);
  glUniform1i(mesh_.texture, 0);
  glActiveTexture(GL_TEXTURE0);

  uploadInstances(list);
  for (const InstanceGroup& group : list.groups()) {
    const GlMesh& buffers = meshBuffers(*group.mesh);
    glBindVertexArray(buffers.vao);
    // Needed for every group: meshBuffers() may have just bound a new mesh's vertex buffer, and
    // glVertexAttribPointer records the buffer bound at the time.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // GLES 3.0 has no base instance: point the instance attributes at this group's rows.
    const size_t first = static_cast<size_t>(group.firstInstance) * kInstanceBytes;
    // With 80-byte rows, a group whose first instance is 3 starts at byte 240, and its matrix
    // column 2 is read from 240 + 32 = 272.
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, kInstanceBytes,
                            reinterpret_cast<void*>(first + column * sizeof(float) * 4));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceBytes,
                          reinterpret_cast<void*>(first + kInstanceColorOffset));

    const Material& material = *group.material;
    const Color emission = material.getColor(Material::kEmissionColor);
    const Color outline = material.getColor(Material::kOutlineColor);
    glUniform3f(mesh_.emission, emission.r, emission.g, emission.b);
    glUniform3f(mesh_.outlineColor, outline.r, outline.g, outline.b);
    glUniform1f(mesh_.outline, material.getFloat(Material::kOutline));
    glUniform1f(mesh_.unlit, material.unlit() ? 1.0f : 0.0f);
    const glm::vec2 scale = material.mainTextureScale();
    const glm::vec2 offset = material.mainTextureOffset();
    // Scale goes in xy and offset in zw of one vec4.
    glUniform4f(mesh_.uvTransform, scale.x, scale.y, offset.x, offset.y);
    bindTexture(material.mainTexture());

    glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(group.instanceCount));
  }
  glBindVertexArray(0);
}

// Grows the shared index buffer. The pattern is the same for any batch, so it is rewritten only
// when a batch exceeds the capacity.
void GlBackend::ensureQuadIndices(size_t quadCount) {
  if (quadCount <= quadIndexCapacity_)
    return;
  // Doubling keeps rebuilds rare: from empty, a batch of 600 quads goes 256, 512, 1024.
  size_t capacity = std::max<size_t>(quadIndexCapacity_ * 2, 256);
  while (capacity < quadCount)
    capacity *= 2;
  std::vector<uint32_t> indices;
  indices.reserve(capacity * 6);
  for (uint32_t q = 0; q < capacity; ++q) {
    const uint32_t v = q * 4;
    // Two triangles share the diagonal from corner 0 to corner 2. Quad 1 starts at vertex 4 and
    // gives 4, 5, 6 and 4, 6, 7.
    indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
  }
  // Without this, the data would go to the index buffer of whichever vertex array is bound.
  glBindVertexArray(quadVao_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(),
               GL_STATIC_DRAW);
  quadIndexCapacity_ = capacity;
}

void GlBackend::drawQuads(const ViewSetup& view, const QuadBatch& quads) {
  if (quads.runs().empty())
    return;
  quadScratch_.clear();
  // Corners are written in draw order, so a run's quads lie next to each other and firstQuad
  // counts positions in this order, not in the batch's own storage.
  for (uint32_t index : quads.drawOrder())
    for (const QuadVertex& v : quads.corners(index)) {
      const Color32 c = Color32::fromColor(v.color);
      quadScratch_.push_back(
          {{v.position.x, v.position.y, v.position.z}, {v.uv.x, v.uv.y}, {c.r, c.g, c.b, c.a}});
    }
  ensureQuadIndices(quads.drawOrder().size());
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
  glBufferData(GL_ARRAY_BUFFER, quadScratch_.size() * sizeof(QuadGpuVertex), quadScratch_.data(),
               GL_STREAM_DRAW);

  setScissorAndViewport(view.viewport);
  glDisable(GL_CULL_FACE);
  // Blended quads are tested against the depth of the meshes but write none, so an overlapping
  // quad drawn later is not rejected. This makes their draw order matter.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  quadProgram_.use();
  glUniformMatrix4fv(quadViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform1i(quadTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  for (const QuadRun& run : quads.runs()) {
    if (run.state.depthTest)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    // The alpha channel keeps the destination's coverage, so captured pictures stay opaque.
    if (run.state.blend == BlendMode::Additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    bindTexture(run.state.texture);
    // The last argument is a byte offset into the index buffer: a run starting at quad 10 begins
    // at 10 * 6 * 4 = 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.firstQuad * 6 * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  // Blending, depth writes and the depth test go back to what mesh drawing uses; culling stays off
  // until drawMeshes() enables it.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void GlBackend::uploadLensMesh(const LensMesh& mesh) {
  if (mesh.version() == uploadedLensVersion_)
    return;
  // Made on first use, so a program that never draws the lens pass has no such objects. Later
  // versions refill the same buffers, which keeps the recorded attribute layout valid.
  if (lensVao_ == 0) {
    glGenVertexArrays(1, &lensVao_);
    glGenBuffers(1, &lensVertices_);
    glGenBuffers(1, &lensIndices_);
    glBindVertexArray(lensVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lensVertices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(LensMeshVertex),
                          reinterpret_cast<void*>(offsetof(LensMeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(LensMeshVertex),
                          reinterpret_cast<void*>(offsetof(LensMeshVertex, source)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lensIndices_);
  }
  glBindVertexArray(lensVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lensVertices_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(LensMeshVertex)),
               mesh.vertices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lensIndices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
               mesh.indices().data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  lensIndexCount_ = static_cast<GLsizei>(mesh.indices().size());
  uploadedLensVersion_ = mesh.version();
}

// Draws into the framebuffer bound by the last bindTarget(). That must not be source itself, since
// sampling a texture while rendering to it is undefined in GL.
void GlBackend::drawLensPass(RenderTexture& source, const PixelRect& area, const LensMesh& mesh) {
  GlTarget* buffers = targetBuffers(source);
  if (!buffers)
    return;
  uploadLensMesh(mesh);
  setScissorAndViewport(area);
  // The pass covers its area regardless of depth. Turning the test off also stops depth writes.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  lensProgram_.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, buffers->color);
  glUniform1i(lensSource_, 0);
  glBindVertexArray(lensVao_);
  glDrawElements(GL_TRIANGLES, lensIndexCount_, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

// Leaves out untouched if the target cannot be made. Otherwise out needs room for width * height
// pixels, which arrive bottom row first, the order Texture uses.
void GlBackend::readPixels(RenderTexture* target, const PixelRect& rect, Color32* out) {
  GLuint framebuffer = 0;
  if (target) {
    GlTarget* buffers = targetBuffers(*target);
    if (!buffers)
      return;
    framebuffer = buffers->framebuffer;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, out);
  // Lets a caller read back in the middle of a pass without losing its target.
  glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer_);
}

void GlBackend::present() {
  window_.swap();
}

}  // namespace orbek
