#pragma once

#include <string>

namespace orbek {

class SceneObject;

// Finds what scene data names while a scene or a template is being built: objects by path
// (from the scene root, or from the template root inside a template) and templates by name.
// Both throw FieldError for what cannot be found.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  // The one object at `path`; a missing or ambiguous path is refused.
  virtual SceneObject& object(const std::string& path) = 0;
  // Refuses an unknown template, or one that cannot be built.
  virtual void checkTemplate(const std::string& name) = 0;

  // A resolver for values read outside any scene: every reference is refused.
  static ReferenceResolver& none();
};

}  // namespace orbek
