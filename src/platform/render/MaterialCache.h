#pragma once

#include <cstddef>
#include <memory>

namespace orbek {

class Material;

// One material for every renderer whose scene data describe the same look, so that the
// street's repeated blocks, cars and props are drawn as instances in a few calls instead of
// one call per part. Holds the looks weakly: a look no renderer uses any more goes.
class MaterialCache {
 public:
  // The shared instance that looks like `material`; `material` itself becomes it when no
  // equal look is held. The result is marked as a shared look (Material::sharedLook).
  static std::shared_ptr<Material> share(std::shared_ptr<Material> material);
  // Looks still in use.
  static size_t size();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
