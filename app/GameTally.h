#pragma once

#include <memory>
#include <vector>

namespace orbek {

class CrashObj;

// What the game itself reports while the autopilot plays, over every run: street objects blown
// up by grenades and smashed by hand, helicopters shot down, bonuses given by kind, hits taken
// by the capsule, and the top speed the ride measured. It listens to the game's own events, so
// it counts what happened, not what the autopilot meant to do.
class GameTally {
 public:
  struct Figures {
    int shot = 0, smashed = 0, helicopters = 0;
    int speedBonuses = 0, timeBonuses = 0, energyBonuses = 0;
    int fatalHits = 0, slowingHits = 0;
    float topSpeed = 0.0f;  // world units a second
  };

  GameTally();
  ~GameTally();
  GameTally(const GameTally&) = delete;
  GameTally& operator=(const GameTally&) = delete;

  // Listens to the explosions of these destructible objects (each once while its scene shows).
  void watchExplosionsOf(const std::vector<CrashObj*>& objects);
  // The objects watched went with their scene.
  void sceneLeft() { watched_.clear(); }
  void noteSpeed(float speed);

  Figures figures() const;

 private:
  void countHit(bool fatal);

  Figures figures_;  // its shot, smashed and helicopters are made up when asked for
  // Raises of the game-wide crash event (every smash or explosion), and of the objects' own
  // explosion events. Those are heard through a weak share: an object may outlive the tally,
  // or go with its scene before the autopilot notices.
  int crashes_ = 0;
  struct Explosions {
    int street = 0, helicopters = 0;
  };
  std::shared_ptr<Explosions> explosions_ = std::make_shared<Explosions>();
  std::vector<const CrashObj*> watched_;
  // Game time of the last hit counted: a capsule pressed against something is hit each frame.
  double lastHitAt_ = -1.0;
};

}  // namespace orbek
