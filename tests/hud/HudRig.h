#pragma once

#include "hud/HUDCntrol.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace orbek {

// A HUD built in code the way the scene loader builds one: every reference set on an
// inactive object, then the object switched on. Each cue colours one image of its own, from
// black to white over its phase.
inline HUDCntrol& buildHud(Engine& engine, Scene* scene = nullptr) {
  SceneObject& root = engine.createObject("HUD", scene);
  root.setActive(false);
  auto child = [&](const char* name) -> SceneObject& {
    SceneObject& made = engine.createObject(name, scene);
    made.node().setParent(&root.node());
    return made;
  };
  HUDCntrol& hud = *root.addComponent<HUDCntrol>();
  hud.Left = child("Message").addComponent<Text>();
  hud.L_Eye = &child("Sight");
  hud.BaseTarget_L = &child("TargetMark").node();
  hud.Energy_L = child("EnergyBack").addComponent<Image>();
  hud.imaEnergy_L = child("EnergyBar").addComponent<Image>();
  hud.Score_L = child("Score").addComponent<Text>();
  hud.Source = root.addComponent<AudioSource>();
  hud.MusicGame = child("Music").addComponent<AudioSource>();
  hud.Main_Color = Color::blue();
  hud.Orange_Color = Color::yellow();
  hud.Red_Color = Color::red();
  const Gradient fade({{Color::black(), 0.0f}, {Color::white(), 1.0f}}, {});
  for (HUDMananger* cue : {&hud.bleuStart, &hud.OnLeft, &hud.OnRight, &hud.FatalEnd, &hud.Final,
                           &hud.MoreText, &hud.Bonuses, &hud.CopterFire}) {
    Image* graphic = child("Cue").addComponent<Image>();
    graphic->setEnabled(false);
    cue->image = {graphic};
    cue->KeyColor = fade;
  }
  hud.MoreText.image = {hud.Left};
  root.setActive(true);
  return hud;
}

}  // namespace orbek
