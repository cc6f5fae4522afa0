/*
 * Raises a render target's width and height to at least 1 and keeps depthBits as given.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

namespace orbek {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depthBits_(depthBits) {}

RenderTexture::~RenderTexture() = default;

}  // namespace orbek
