/*
 * Turns game happenings into gauges, cues, texts and the end of a run. Callers use static
 * operations that act on localHUD, set on creation, and do nothing while it is null. They mostly
 * set a value or start a cue; the physics step then moves the gauges and advances the cues. A run
 * ends in loseRun or FinalPlay, which save the records at once and start an end cue, and that
 * cue's completion event asks LoadControl for the next scene.
 */
#include "hud/HUDCntrol.h"

#include <algorithm>

#include "hud/ScoreLimits.h"
#include "platform/audio/AudioFieldCodecs.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/SimpleGun.h"
#include "settings/LoadControl.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"
#include "world/WorldMoover.h"

namespace orbek {

namespace {
// The gun's energy is a percentage; the bar shows its share.
constexpr float kFullEnergy = 100.0f;
// The colour key of the bonus cue that each kind of bonus recolours.
constexpr int kBonusColorKey = 1;
// Goal size of the target mark: (Scale x half + half), so 1 idle and 0.5 at a full lock-on.
constexpr float kMarkScaleShare = 0.5f;
}  // namespace

void HUDCntrol::resetClassState() {
  localHUD = nullptr;
  Police_t = 0.0f;
}

void HUDCntrol::onCreate() {
  localHUD = this;
}

void HUDCntrol::onStart() {
  // Both gauges span the whole run.
  for (Slider* gauge : {ESC_L, WANT_L})
    if (gauge != nullptr)
      gauge->setMaxValue(WorldMoover::FullDist());
  // Loading hangs on the end of the cue and not on the call that ends the run, so the message has
  // time to play.
  Final.complate.subscribe(this, [] { LoadControl::LoadMenu(); });
  FatalEnd.complate.subscribe(this, [] { LoadControl::StartLoad_Game(); });
}

void HUDCntrol::onDestroy() {
  // Only the registered HUD clears the pointer, so a successor that has already taken over stays
  // reachable.
  if (localHUD == this)
    localHUD = nullptr;
}

void HUDCntrol::onPhysicsStep() {
  updateGauges();
  updateCues();
  // Read after the cues have stepped, so the volume matches this step's opening fade. Once that
  // cue ends its phase stays where it stopped, and the volume with it.
  if (MusicGame != nullptr)
    MusicGame->setVolume(bleuStart.Get_T());
}

void HUDCntrol::updateGauges() {
  if (ESC_L != nullptr && WANT_L != nullptr) {
    // The slider itself holds the distance covered so far; each step adds to the value read back
    // from it.
    ESC_L->setValue(ESC_L->value() + WorldMoover::RealVal());
    // With K_Dist 14 and the escape gauge at 50, Police_t 0.5 gives 50 - 7 = 43, and Police_t 1
    // closes the gap at 50. Early in a run, 5 - 14 would be negative and is held at 0.
    WANT_L->setValue(
        std::max(0.0f, std::min(ESC_L->value() - K_Dist * (1.0f - Police_t), WANT_L->maxValue())));
  }
  // The phase loops through the gradient for as long as the HUD runs; only the alpha, taken from
  // Police_t, decides whether the warning can be seen.
  t = t >= 1.0f ? 0.0f : t + d_t;
  if (PoliceAtttion != nullptr)
    PoliceAtttion->setColor(Police_0.evaluate(t).withAlpha(Police_t));
}

void HUDCntrol::updateCues() {
  for (HUDMananger* cue :
       {&bleuStart, &OnLeft, &OnRight, &FatalEnd, &Final, &MoreText, &Bonuses, &CopterFire})
    cue->UpdateM();
}

void HUDCntrol::AddScore(int32_t _val) {
  if (localHUD == nullptr)
    return;
  localHUD->Score += _val;
  localHUD->Score_L->setText(localHUD->ScoreShab + std::to_string(localHUD->Score));
}

// A new hit on the same side replays that side's cue from the start, while the other side's cue
// runs on undisturbed.
void HUDCntrol::LeftRight_Damage(bool _right) {
  if (localHUD == nullptr)
    return;
  (_right ? localHUD->OnRight : localHUD->OnLeft).SetActive();
}

void HUDCntrol::FatalPlay() {
  if (localHUD != nullptr)
    localHUD->loseRun(localHUD->Crsh);
}

void HUDCntrol::WantedPlay() {
  if (localHUD != nullptr)
    localHUD->loseRun(localHUD->Wtnd);
}

// Crash and arrest differ only in the message and share the Fatal_Game counter. Unlike an escape,
// a loss does not pass the score to RecordScore.
void HUDCntrol::loseRun(const std::string& message) {
  TextSetter(message);
  FatalEnd.SetActive();
  ORBEKData::countUp(ORBEKData::Fatal_Game);
  keepRecords();
}

void HUDCntrol::FinalPlay() {
  if (localHUD == nullptr)
    return;
  HUDCntrol& hud = *localHUD;
  // The score and the counter must be updated before keepRecords, which saves them.
  ORBEKData::RecordScore(hud.Score);
  ORBEKData::countUp(ORBEKData::Final_Game);
  keepRecords();
  // With the default texts and 1200 points this shows ESCAPED and, on a second line, YOUR SCORE:
  // 1200.
  TextSetter(hud.Scpd + "\n" + hud.YouScoreShab + std::to_string(hud.Score));
  hud.Final.SetActive();
}

// The best score and the play counters are kept between runs of the game.
void HUDCntrol::keepRecords() {
  ORBEKData::Save();
}

void HUDCntrol::CrashGunPlay() {
  if (localHUD != nullptr)
    localHUD->CopterFire.SetActive();
}

void HUDCntrol::TextSetter(const std::string& _text) {
  if (localHUD == nullptr)
    return;
  localHUD->Left->setText(_text);
  localHUD->MoreText.SetActive();
  // Nothing in this class switches L_Eye on again, so it stays off after the first message unless
  // other code shows it.
  localHUD->L_Eye->setActive(false);
}

void HUDCntrol::On_off_GUN(bool oper) {
  if (localHUD != nullptr)
    localHUD->BaseTarget_L->object().setActive(oper);
}

void HUDCntrol::UpdateEnergy(float energy, float removeEnergy) {
  if (localHUD == nullptr)
    return;
  HUDCntrol& hud = *localHUD;
  hud.Energy_L->setFillAmount(energy / kFullEnergy);
  hud.imaEnergy_L->setFillAmount(energy / kFullEnergy);
  // Having exactly enough still counts as able to pay: 40 - 40 is 0, while 30 - 40 is below 0 and
  // turns the bar orange.
  const bool cannotPay = energy - removeEnergy < 0.0f;
  // Orange wins over the automatic-fire red, so the lack of energy shows in either fire mode.
  const Color& color = cannotPay              ? hud.Orange_Color
                       : SimpleGun::Automatic ? hud.Red_Color
                                              : hud.Main_Color;
  hud.imaEnergy_L->setColor(color);
  hud.Energy_L->setColor(color);
}

void HUDCntrol::UpdateTargetMarkNative(const glm::vec3& tmV, float Scale, float smthGun) {
  if (localHUD == nullptr)
    return;
  localHUD->scaleTargetMark(Scale, smthGun);
  localHUD->BaseTarget_L->setPosition(tmV);
}

void HUDCntrol::UpdateTargetMarkScale(float Scale, float smthGun) {
  if (localHUD != nullptr)
    localHUD->scaleTargetMark(Scale, smthGun);
}

void HUDCntrol::scaleTargetMark(float Scale, float smthGun) {
  // Before the player's size setting is applied, Scale 1 gives 1, Scale 0.5 gives 0.75 and Scale 0
  // gives 0.5.
  const float goal =
      (Scale * kMarkScaleShare + (1.0f - kMarkScaleShare)) * ORBEKSittings::GetScaleTarget();
  // The share of the remaining gap closed by this call: from 1 toward 0.5, a factor of 0.25 gives
  // 0.875. The clamp keeps a larger value from overshooting the goal and a negative one from
  // moving away from it.
  const float factor = std::clamp(smthGun, 0.0f, 1.0f);
  const glm::vec3 current = BaseTarget_L->localScale();
  BaseTarget_L->setLocalScale(current + (glm::vec3(goal) - current) * factor);
}

void HUDCntrol::HARD_CORE(bool on_off) {
  if (localHUD == nullptr)
    return;
  HUDCntrol& hud = *localHUD;
  // This colour holds only until the next UpdateEnergy, which chooses again from the energy and
  // SimpleGun::Automatic.
  hud.imaEnergy_L->setColor(on_off ? hud.Red_Color : hud.Main_Color);
  if (on_off) {
    hud.flashBonus(hud.Guner_audio, hud.Red_Color);
  } else {
    // Switching off flashes white without a sound, so it does not go through flashBonus.
    hud.Bonuses.SetColor(hud.White_Color, kBonusColorKey);
    hud.Bonuses.SetActive();
  }
}

void HUDCntrol::MAX_SPEED() {
  if (localHUD != nullptr)
    localHUD->flashBonus(localHUD->Speed_audio, localHUD->Main_Color);
}

void HUDCntrol::POLICE_DES() {
  if (localHUD != nullptr)
    localHUD->flashBonus(localHUD->TimeLaps_audio, localHUD->Orange_Color);
}

// All bonus kinds share one cue, so a new bonus recolours and restarts a flash still running. The
// flash plays even when the source or the clip is missing.
void HUDCntrol::flashBonus(const std::shared_ptr<const AudioClip>& sound, const Color& color) {
  if (Source != nullptr && sound)
    Source->playOneShot(sound);
  Bonuses.SetColor(color, kBonusColorKey);
  Bonuses.SetActive();
}

// The references marked required are used without a null test; the gauges, the police warning and
// both audio sources are tested before use and may be left unset.
void HUDCntrol::reflect(TypeBuilder<HUDCntrol>& t) {
  t.field("Police_0", &HUDCntrol::Police_0);
  t.field("t", &HUDCntrol::t);
  t.field("d_t", &HUDCntrol::d_t);
  t.field("PoliceAtttion", &HUDCntrol::PoliceAtttion);
  t.field("Left", &HUDCntrol::Left).required();
  t.field("Wtnd", &HUDCntrol::Wtnd);
  t.field("Crsh", &HUDCntrol::Crsh);
  t.field("Scpd", &HUDCntrol::Scpd);
  t.field("bleuStart", &HUDCntrol::bleuStart);
  t.field("OnLeft", &HUDCntrol::OnLeft);
  t.field("OnRight", &HUDCntrol::OnRight);
  t.field("FatalEnd", &HUDCntrol::FatalEnd);
  t.field("Final", &HUDCntrol::Final);
  t.field("MoreText", &HUDCntrol::MoreText);
  t.field("Bonuses", &HUDCntrol::Bonuses);
  t.field("CopterFire", &HUDCntrol::CopterFire);
  t.field("L_Eye", &HUDCntrol::L_Eye).required();
  t.field("ESC_L", &HUDCntrol::ESC_L);
  t.field("WANT_L", &HUDCntrol::WANT_L);
  t.field("K_Dist", &HUDCntrol::K_Dist);
  t.field("BaseTarget_L", &HUDCntrol::BaseTarget_L).required();
  t.field("Energy_L", &HUDCntrol::Energy_L).required();
  t.field("imaEnergy_L", &HUDCntrol::imaEnergy_L).required();
  t.field("White_Color", &HUDCntrol::White_Color);
  t.field("Main_Color", &HUDCntrol::Main_Color);
  t.field("Orange_Color", &HUDCntrol::Orange_Color);
  t.field("Red_Color", &HUDCntrol::Red_Color);
  t.field("Score_L", &HUDCntrol::Score_L).required();
  t.field("Score", &HUDCntrol::Score).range(0, kMaxScore);
  t.field("ScoreShab", &HUDCntrol::ScoreShab);
  t.field("YouScoreShab", &HUDCntrol::YouScoreShab);
  t.field("Source", &HUDCntrol::Source);
  t.field("Speed_audio", &HUDCntrol::Speed_audio);
  t.field("TimeLaps_audio", &HUDCntrol::TimeLaps_audio);
  t.field("Guner_audio", &HUDCntrol::Guner_audio);
  t.field("MusicGame", &HUDCntrol::MusicGame);
}

}  // namespace orbek
