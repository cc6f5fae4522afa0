#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hud/HUDMananger.h"
#include "platform/core/Color.h"
#include "platform/core/Gradient.h"
#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

namespace orbek {

template <class T>
class TypeBuilder;
class AudioClip;
class AudioSource;
class Image;
class Node;
class SceneObject;
class Slider;
class Text;

// The head-up display of the game scene and the keeper of the run's score: the score text,
// the gun's energy bar and target mark, the cues (side hits, bonuses, the helicopter's hit,
// the opening fade that also sets the music's volume) and the three end messages. It ends
// the run: records are updated and kept, and when the end cue has run the menu returns
// (after an escape) or the game restarts (after a crash or an arrest). One per game scene,
// reached by everyone else through the static operations.
class HUDCntrol : public Component {
 public:
  const char* typeName() const override { return "HUDCntrol"; }
  static void reflect(TypeBuilder<HUDCntrol>& t);

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  static inline HUDCntrol* localHUD = nullptr;

  // The escape and pursuit gauges.
  Gradient Police_0;
  float t = 0.0f;
  float d_t = 0.05f;
  Image* PoliceAtttion = nullptr;
  static inline float Police_t = 0.0f;

  Text* Left = nullptr;
  std::string Wtnd = "WANTED";
  std::string Crsh = "CRASHED";
  std::string Scpd = "ESCAPED";
  HUDMananger bleuStart;
  HUDMananger OnLeft;
  HUDMananger OnRight;
  HUDMananger FatalEnd;
  HUDMananger Final;
  HUDMananger MoreText;
  HUDMananger Bonuses;
  HUDMananger CopterFire;
  SceneObject* L_Eye = nullptr;
  Slider* ESC_L = nullptr;
  Slider* WANT_L = nullptr;
  // Gap between the two gauges while the police are at their farthest, in world units.
  float K_Dist = 14.0f;
  Node* BaseTarget_L = nullptr;
  Image* Energy_L = nullptr;
  Image* imaEnergy_L = nullptr;
  Color White_Color = Color::white();
  Color Main_Color;
  Color Orange_Color;
  Color Red_Color;
  Text* Score_L = nullptr;
  int32_t Score = 0;
  std::string ScoreShab = "SCORE: ";
  std::string YouScoreShab = "YOUR SCORE: ";
  AudioSource* Source = nullptr;
  std::shared_ptr<const AudioClip> Speed_audio;
  std::shared_ptr<const AudioClip> TimeLaps_audio;
  std::shared_ptr<const AudioClip> Guner_audio;
  AudioSource* MusicGame = nullptr;

  static void AddScore(int32_t _val);
  static void LeftRight_Damage(bool _right);
  static void FatalPlay();
  static void WantedPlay();
  static void FinalPlay();
  static void CrashGunPlay();
  static void TextSetter(const std::string& _text);
  static void On_off_GUN(bool oper);
  static void UpdateEnergy(float energy, float removeEnergy);
  static void UpdateTargetMarkNative(const glm::vec3& tmV, float Scale, float smthGun);
  static void UpdateTargetMarkScale(float Scale, float smthGun);
  static void HARD_CORE(bool on_off);
  static void MAX_SPEED();
  static void POLICE_DES();
  // The police closeness, 0 (far) to 1 (caught), reported by the ground pursuit each step.
  static void PoliceDist(float value) { Police_t = value; }

  void onCreate() override;
  void onStart() override;
  void onPhysicsStep() override;
  void onDestroy() override;

 private:
  // A lost run: the message, the end cue that restarts the game, the counter.
  void loseRun(const std::string& message);
  void flashBonus(const std::shared_ptr<const AudioClip>& sound, const Color& color);
  void scaleTargetMark(float Scale, float smthGun);
  void updateCues();
  // The escape gauge fills with the distance covered; the police gauge trails it by a gap
  // that closes as the police come nearer, and the warning grows opaque with them.
  void updateGauges();
  static void keepRecords();
};

}  // namespace orbek
