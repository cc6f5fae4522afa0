/*
 * Makes the renderer's enumerations and component classes known to the scene registries under
 * fixed text names. One public function does it all, enumerations first and components second. The
 * names are plain strings beside the C++ values, so renaming a value in code leaves its text name
 * as it was.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text3D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"

namespace orbek {
namespace {

// Before the components: field kinds in messages name their enumeration.
void registerRenderEnums() {
  // RenderFieldCodecs.cpp goes through the same five types when it looks for the name of a mesh. A
  // new primitive has to be added in both places, or its mesh would be written as null.
  EnumRegistry::add<PrimitiveType>("PrimitiveType", {{"Box", PrimitiveType::Box},
                                                     {"Plane", PrimitiveType::Plane},
                                                     {"Cylinder", PrimitiveType::Cylinder},
                                                     {"Sphere", PrimitiveType::Sphere},
                                                     {"Capsule", PrimitiveType::Capsule}});
  EnumRegistry::add<ClearFlags>("ClearFlags", {{"SolidColor", ClearFlags::SolidColor},
                                               {"DepthOnly", ClearFlags::DepthOnly},
                                               {"Nothing", ClearFlags::Nothing}});
  // Names put the vertical part first and the horizontal part second, three by three.
  EnumRegistry::add<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                               {"UpperCenter", TextAnchor::UpperCenter},
                                               {"UpperRight", TextAnchor::UpperRight},
                                               {"MiddleLeft", TextAnchor::MiddleLeft},
                                               {"MiddleCenter", TextAnchor::MiddleCenter},
                                               {"MiddleRight", TextAnchor::MiddleRight},
                                               {"LowerLeft", TextAnchor::LowerLeft},
                                               {"LowerCenter", TextAnchor::LowerCenter},
                                               {"LowerRight", TextAnchor::LowerRight}});
  EnumRegistry::add<TextAlignment>("TextAlignment", {{"Left", TextAlignment::Left},
                                                     {"Center", TextAlignment::Center},
                                                     {"Right", TextAlignment::Right}});
  // EmitterShape and SimulationSpace are the types of the shape and space fields of
  // ParticleSettings.
  EnumRegistry::add<EmitterShape>("EmitterShape",
                                  {{"Cone", EmitterShape::Cone}, {"Sphere", EmitterShape::Sphere}});
  EnumRegistry::add<SimulationSpace>(
      "SimulationSpace", {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
  // ParticleSettings has a field of this type, and so does the QuadState that each quad carries.
  EnumRegistry::add<BlendMode>("BlendMode",
                               {{"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}});
}

}  // namespace

void registerRenderComponents() {
  registerRenderEnums();
  // Each string repeats the class name exactly. Nothing here checks that at compile time, so a
  // typing slip would register the class under the wrong name.
  ComponentRegistry::add<Camera>("Camera");
  ComponentRegistry::add<MeshRenderer>("MeshRenderer");
  ComponentRegistry::add<Text3D>("Text3D");
  ComponentRegistry::add<SpriteRenderer>("SpriteRenderer");
  // The same text as ParticleEmitter::typeName() returns; keep the two equal when renaming.
  ComponentRegistry::add<ParticleEmitter>("ParticleEmitter");
  ComponentRegistry::add<LensFlare>("LensFlare");
}

}  // namespace orbek
