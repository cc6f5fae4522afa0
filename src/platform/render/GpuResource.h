#pragma once

namespace orbek {

// The graphics back end's copy of a texture, render target or mesh. Owned by the CPU-side
// object it mirrors and freed with it; a back end that is gone leaves its handles inert.
class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

}  // namespace orbek
