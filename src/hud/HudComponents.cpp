#include "hud/HudComponents.h"

#include "hud/BattelfealInfoMini.h"
#include "hud/HUDCntrol.h"
#include "hud/HUDMananger.h"
#include "platform/audio/AudioFieldCodecs.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace orbek {

namespace {
// Most physics steps or frames a count of scene data may hold: hours of play, far from where
// a counter running up to it overflows.
constexpr int32_t kMaxSteps = 1'000'000;
// Highest score scene data may start from or add at once.
constexpr int32_t kMaxScore = 1'000'000'000;
}  // namespace

void HUDMananger::reflect(TypeBuilder<HUDMananger>& t) {
  t.field("Active", &HUDMananger::Active);
  t.field("Ends", &HUDMananger::Ends);
  t.field("image", &HUDMananger::image);
  t.field("KeyColor", &HUDMananger::KeyColor);
  t.field("t", &HUDMananger::t);
  t.field("d_t", &HUDMananger::d_t);
}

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

void BattelfealInfoMini::reflect(TypeBuilder<BattelfealInfoMini>& t) {
  t.field("Time_Look", &BattelfealInfoMini::Time_Look).range(0, kMaxSteps);
  t.field("t", &BattelfealInfoMini::t).range(0, kMaxSteps);
  t.field("ScoreText", &BattelfealInfoMini::ScoreText).required();
  t.field("_ico1", &BattelfealInfoMini::_ico1).required();
  t.field("Speed_in_out", &BattelfealInfoMini::Speed_in_out);
  t.field("t_in_out", &BattelfealInfoMini::t_in_out);
  t.field("_on", &BattelfealInfoMini::_on);
  t.field("_off", &BattelfealInfoMini::_off);
  t.field("delta_add_Score", &BattelfealInfoMini::delta_add_Score).range(0, kMaxScore);
  t.field("score", &BattelfealInfoMini::score).range(0, kMaxScore);
  t.field("localScore", &BattelfealInfoMini::localScore).range(0, kMaxScore);
  t.field("Added", &BattelfealInfoMini::Added);
  t.field("end", &BattelfealInfoMini::end);
}

void registerHudComponents() {
  ComponentRegistry::add<HUDCntrol>("HUDCntrol");
  ComponentRegistry::add<BattelfealInfoMini>("BattelfealInfoMini");
}

}  // namespace orbek
