#pragma once

#include <nlohmann/json.hpp>

namespace orbek {

class Component;
class Scene;
class SceneObject;

// A debug dump of what is loaded, in the scene file format (docs/scene-format.md): each
// object with its tag, own active flag, local placement (rotation as Euler degrees),
// components with every reflected field, and children. A dumped scene loads again as it was
// (template copies come back as plain objects). A component whose class is not registered
// shows only its type name.
class SceneDump {
 public:
  static nlohmann::json component(const Component& component);
  static nlohmann::json object(const SceneObject& object);
  static nlohmann::json scene(const Scene& scene);
};

}  // namespace orbek
