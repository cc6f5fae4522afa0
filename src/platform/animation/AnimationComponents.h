#pragma once

namespace orbek {

// Registers the animation components by their scene-data names ("Animator").
void registerAnimationComponents();

}  // namespace orbek
