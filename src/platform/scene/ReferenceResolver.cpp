/*
 * Supplies one shared, stateless resolver that answers each lookup by throwing FieldError, so that
 * code reading values can be handed a resolver where there is no scene to search.
 */
#include "platform/scene/ReferenceResolver.h"

#include "platform/scene/FieldError.h"

namespace orbek {
namespace {

class NoReferences : public ReferenceResolver {
 public:
  SceneObject& object(const std::string& path) override {
    throw FieldError("dangling reference: no scene to find '" + path + "' in");
  }
  void checkTemplate(const std::string& name) override {
    throw FieldError("unknown template '" + name + "'");
  }
};

}  // namespace

ReferenceResolver& ReferenceResolver::none() {
  static NoReferences resolver;
  return resolver;
}

}  // namespace orbek
