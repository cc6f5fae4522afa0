/*
 * Sums scored points into a burst and plays it as a fade-in, a count-up and a fade-out, paced by
 * physics steps. AddScore forwards to the registered instance and drops the points when there is
 * none. Added turns the stepping on, end switches it from show to fadeOut, and Zero clears both,
 * closing the burst.
 */
#include "hud/BattelfealInfoMini.h"

#include <string>

#include "hud/ScoreLimits.h"
#include "platform/scene/FieldLimits.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace orbek {

void BattelfealInfoMini::resetClassState() {
  localBF = nullptr;
}

void BattelfealInfoMini::onStart() {
  localBF = this;
  Zero();
}

void BattelfealInfoMini::onDestroy() {
  // A newer instance may have registered already, and its pointer must survive this one's end.
  if (localBF == this)
    localBF = nullptr;
}

void BattelfealInfoMini::AddScore(int32_t count) {
  if (localBF != nullptr)
    localBF->Add_Score(count);
}

// Points that arrive during the fade-out join the same burst: t_in_out and localScore are kept, so
// the fade-in resumes from the current phase and the count goes on.
void BattelfealInfoMini::Add_Score(int32_t count) {
  t = 0;
  score += count;
  Added = true;
  end = false;
  setLook(true);
}

void BattelfealInfoMini::Zero() {
  setLook(false);
  ScoreText->setText("0");
  score = 0;
  localScore = 0;
  t = 0;
  end = false;
  t_in_out = 0.0f;
  colour(_off.evaluate(0.0f));
  Added = false;
}

void BattelfealInfoMini::onPhysicsStep() {
  if (!Added)
    return;
  if (end)
    fadeOut();
  else
    show();
}

void BattelfealInfoMini::show() {
  t_in_out = t_in_out >= 1.0f ? 1.0f : t_in_out + Speed_in_out;
  colour(_on.evaluate(t_in_out));
  // With Time_Look at 100, t reads 0 to 100 over 101 quiet steps; the last sets end and fading
  // starts on the next.
  const int32_t quietSteps = t++;
  if (quietSteps >= Time_Look)
    end = true;
  // Counts up in whole steps; the last one may pass the burst total for a single step.
  if (localScore < score)
    localScore += delta_add_Score;
  else
    localScore = score;
  // A burst of 250 with a step of 100 reads 100, 200, 300, then 250.
  ScoreText->setText(std::to_string(localScore));
}

void BattelfealInfoMini::fadeOut() {
  if (t_in_out <= 0.0f) {
    t_in_out = 0.0f;
    Zero();
    return;
  }
  // The phase runs backwards here, so _off is read from near 1 down toward 0.
  t_in_out -= Speed_in_out;
  if (t_in_out > 0.0f)
    colour(_off.evaluate(t_in_out));
  else
    Zero();
}

void BattelfealInfoMini::setLook(bool shown) {
  ScoreText->setEnabled(shown);
  _ico1->setEnabled(shown);
}

void BattelfealInfoMini::colour(const Color& color) {
  ScoreText->setColor(color);
  _ico1->setColor(color);
}

void BattelfealInfoMini::reflect(TypeBuilder<BattelfealInfoMini>& t) {
  t.field("Time_Look", &BattelfealInfoMini::Time_Look).range(0, kMaxSceneSteps);
  t.field("t", &BattelfealInfoMini::t).range(0, kMaxSceneSteps);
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

}  // namespace orbek
