/*
 * Checks that a sound bank makes its clips from named makers on demand and keeps them, then that
 * the stock sounds match a table of expected lengths. A maker receives the name and returns the
 * clip; counters in the makers show when the bank really calls them. The stock tests walk the
 * table, looking up each name in the standard bank and measuring the clip.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/StockSounds.h"

namespace orbek {
namespace {

using ::testing::ElementsAre;

// Takes a name and returns a clip, so it can be handed to add() as a maker directly. At 0.01 s it
// costs little to make.
AudioClip beep(const std::string& name) {
  return ClipSynth(0.01f).tone({.seconds = 0.01f}).build(name);
}

TEST(SoundBank, MakesEachClipOnceOnFirstAskAndServesItByName) {
  SoundBank bank;
  int made = 0;
  // Counts the calls by reference: adding must not run the maker, and two lookups must run it
  // once.
  bank.add("Beep", [&made](const std::string& name) {
    ++made;
    return beep(name);
  });
  bank.add("Alarm", beep);
  EXPECT_EQ(made, 0);

  const auto first = bank.find("Beep");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Beep");
  // Compares the pointers, so an equal clip made afresh would fail.
  EXPECT_EQ(bank.find("Beep"), first);
  EXPECT_EQ(made, 1);

  EXPECT_EQ(bank.find("Nothing"), nullptr);
  EXPECT_TRUE(bank.contains("Alarm"));
  EXPECT_FALSE(bank.contains("Nothing"));
  // Beep was added first, so this order shows that names come back sorted.
  EXPECT_THAT(bank.names(), ElementsAre("Alarm", "Beep"));
}

TEST(SoundBank, AddingANameAgainReplacesItsClip) {
  SoundBank bank;
  bank.add("Beep", beep);
  const auto old = bank.find("Beep");
  // Builds 0.5 s of silence, 22050 frames at the default rate. The beep has 441, so the length
  // tells which maker was used.
  bank.add("Beep", [](const std::string& name) { return ClipSynth(0.5f).build(name); });
  const auto replaced = bank.find("Beep");
  EXPECT_NE(replaced, old);
  EXPECT_EQ(replaced->frames(), 22050u);
}

TEST(SoundBank, PrepareAllMakesEveryClipAtOnce) {
  SoundBank bank;
  int made = 0;
  for (const char* name : {"A", "B", "C"})
    bank.add(name, [&made](const std::string& n) {
      ++made;
      return beep(n);
    });
  bank.prepareAll();
  EXPECT_EQ(made, 3);
  // The lookup must use the prepared clip, so the count stays at 3.
  bank.find("B");
  EXPECT_EQ(made, 3);
}

struct StockSound {
  const char* name;
  // The expected length, met to within one sample. GameMusic's is worked out in the table: 16 * 60
  // / 140 is about 6.857 s.
  double seconds;
  // Marks the sounds whose end must join their beginning.
  bool loops;
};

// The sounds the game's scenes name: weapons, hits, the helicopter and the ride, the HUD's
// bonus cues, the menu's click, intro and music.
const StockSound kStock[] = {{"GunActivate", 0.4, false},  {"GunFire", 0.5, false},
                             {"CannonFire", 0.35, false},  {"Explosion", 1.6, false},
                             {"Smash", 0.6, false},        {"Crash", 1.2, false},
                             {"RotorLoop", 1.0, true},     {"RideLoop", 2.0, true},
                             {"SirenLoop", 2.0, true},     {"BonusSpeed", 0.6, false},
                             {"BonusSetback", 0.8, false}, {"BonusAutomatic", 0.7, false},
                             {"Click", 0.08, false},       {"Intro", 3.0, false},
                             {"MenuTheme", 8.0, true},     {"GameMusic", 16 * 60.0 / 140.0, true}};

// The largest distance from zero on either side. An empty clip gives 0 and so fails the audibility
// check.
float peakOf(const AudioClip& clip) {
  float peak = 0.0f;
  for (size_t i = 0; i < clip.frames(); ++i)
    peak = std::max(peak, std::abs(clip.sample(i)));
  return peak;
}

TEST(StockSounds, EverySoundIsThereAtItsLengthAndAudible) {
  const SoundBank& bank = SoundBank::standard();
  // The table's names all differ, so an equal count together with finding each one means the bank
  // holds exactly these sounds.
  EXPECT_EQ(bank.names().size(), std::size(kStock));
  for (const StockSound& s : kStock) {
    const auto clip = bank.find(s.name);
    ASSERT_NE(clip, nullptr) << s.name;
    EXPECT_EQ(clip->name(), s.name);
    EXPECT_EQ(clip->sampleRate(), 44100) << s.name;
    EXPECT_EQ(clip->channels(), 1) << s.name;
    EXPECT_NEAR(clip->lengthSeconds(), s.seconds, 1.0 / 44100) << s.name;
    const float peak = peakOf(*clip);
    EXPECT_GT(peak, 0.1f) << s.name;
    // Just above the 0.98 to which a loud mix is scaled, leaving room for rounding.
    EXPECT_LE(peak, 0.981f) << s.name;
  }
}

TEST(StockSounds, LoopsJoinWithoutAClick) {
  for (const StockSound& s : kStock) {
    if (!s.loops)
      continue;
    const auto clip = SoundBank::standard().find(s.name);
    float largestStep = 0.0f;
    for (size_t i = 1; i < clip->frames(); ++i)
      largestStep = std::max(largestStep, std::abs(clip->sample(i) - clip->sample(i - 1)));
    // The step from the last frame back to the first may exceed the largest step inside the clip
    // by a tenth at most.
    EXPECT_LE(std::abs(clip->sample(0) - clip->sample(clip->frames() - 1)), 1.1f * largestStep)
        << s.name;
  }
}

TEST(StockSounds, AreTheSameEveryTimeTheyAreMade) {
  SoundBank fresh;
  // A second bank makes each sound anew, so the comparison is between two separate results and not
  // one kept clip with itself.
  StockSounds::addTo(fresh);
  for (const StockSound& s : kStock) {
    // The pointer from find() is gone after this line, so reading the bytes later relies on the
    // bank keeping its clip.
    const auto a = fresh.find(s.name)->bytes();
    const auto b = SoundBank::standard().find(s.name)->bytes();
    // With both ends given, std::equal also fails when the lengths differ.
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << s.name;
  }
}

}  // namespace
}  // namespace orbek
