/*
 * Counts what happens in play by subscribing to game-wide events for crashes, bonuses and hits,
 * and to each watched object's own explosion event. The totals run on across scenes, while the
 * list of watched objects is dropped with each scene. Smashes have no event of their own and are
 * worked out when the figures are read.
 */
#include "GameTally.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "player/BonuseINC.h"
#include "player/CrashObj.h"
#include "player/RiggedAvatar.h"

namespace orbek {
namespace {

// Hits closer together than this (game seconds) are one hit going on.
constexpr double kOneHitSeconds = 0.5;

}  // namespace

GameTally::GameTally() {
  CrashObj::crash.subscribe(this, [this] { ++crashes_; });
  BonuseINC::granted.subscribe(this, [this](BonuseINC::BonuseModes mode) {
    switch (mode) {
      case BonuseINC::BonuseModes::SpeedRun:
        ++figures_.speedBonuses;
        break;
      case BonuseINC::BonuseModes::TimeLaps:
        ++figures_.timeBonuses;
        break;
      case BonuseINC::BonuseModes::EnergyAutomatic:
        ++figures_.energyBonuses;
        break;
    }
  });
  RiggedAvatar::hitTaken.subscribe(this, [this](RiggedAvatar::HitKind kind, const SceneObject&) {
    countHit(kind == RiggedAvatar::HitKind::Fatal);
  });
}

GameTally::~GameTally() {
  CrashObj::crash.unsubscribeAll(this);
  BonuseINC::granted.unsubscribeAll(this);
  RiggedAvatar::hitTaken.unsubscribeAll(this);
}

void GameTally::countHit(bool fatal) {
  const double now = Time::time();
  // The time moves on with each hit, counted or not, so slowing hits at 10.0, 10.4 and 10.8
  // seconds count as one. A fatal hit always counts, and also hides slowing hits just after it. A
  // negative time means no hit yet.
  const bool goingOn = lastHitAt_ >= 0.0 && now - lastHitAt_ < kOneHitSeconds;
  lastHitAt_ = now;
  if (fatal)
    ++figures_.fatalHits;
  else if (!goingOn)
    ++figures_.slowingHits;
}

// Every explosion raises the object's own event as well as the game-wide one; a smash raises
// only the game-wide one.
void GameTally::watchExplosionsOf(const std::vector<CrashObj*>& objects) {
  for (CrashObj* object : objects) {
    if (std::find(watched_.begin(), watched_.end(), object) != watched_.end())
      continue;
    watched_.push_back(object);
    // Read now and captured by value, so the handler never touches the object.
    const bool helicopter = object->IsHopter;
    object->crash_local.subscribe(this,
                                  [heard = std::weak_ptr<Explosions>(explosions_), helicopter] {
                                    if (const auto explosions = heard.lock())
                                      ++(helicopter ? explosions->helicopters : explosions->street);
                                  });
  }
}

void GameTally::noteSpeed(float speed) {
  figures_.topSpeed = std::max(figures_.topSpeed, speed);
}

GameTally::Figures GameTally::figures() const {
  Figures made = figures_;
  made.shot = explosions_->street;
  made.helicopters = explosions_->helicopters;
  // With 7 crashes, 3 street explosions and 1 helicopter, 3 were smashed. An explosion of an
  // object nobody watched would land here as a smash.
  made.smashed = crashes_ - explosions_->street - explosions_->helicopters;
  return made;
}

}  // namespace orbek
