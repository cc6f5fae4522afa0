#pragma once

namespace orbek {

class SoundBank;

// The engine's stock sounds, synthesised so the game ships no sound files. Scene data names
// them (all mono, 44.1 kHz, 16-bit):
//   "GunActivate"    a weapon drawn: a rising chirp and a ping                 0.4 s
//   "GunFire"        a grenade launcher shot: a thump and a hiss               0.5 s
//   "CannonFire"     a helicopter's cannon shot                                 0.35 s
//   "Explosion"      a deep blast with a crack                                  1.6 s
//   "Smash"          something broken by hand: a crunch and glassy pings        0.6 s
//   "Crash"          a heavy head-on impact                                     1.2 s
//   "RotorLoop"      helicopter rotor beating at 11 Hz, seamless loop          1.0 s
//   "RideLoop"       engine hum and gusting wind of the ride, seamless loop    2.0 s
//   "SirenLoop"      a wailing police siren, seamless loop                     2.0 s
//   "BonusSpeed"     a rising arpeggio (top speed)                             0.6 s
//   "BonusSetback"   a falling sweep and two notes (pursuit pushed back)       0.8 s
//   "BonusAutomatic" a fast trill (automatic fire)                             0.7 s
//   "Click"          a button press                                             0.08 s
//   "Intro"          a rising swell before the menu music                      3.0 s
//   "MenuTheme"      four bars at 120 beats per minute, melody, bass, drums    8.0 s
//   "GameMusic"      four bars at 140 beats per minute, seamless loop          ~6.86 s
class StockSounds {
 public:
  static void addTo(SoundBank& bank);
};

}  // namespace orbek
