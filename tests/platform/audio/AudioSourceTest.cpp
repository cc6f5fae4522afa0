/*
 * Plays silent clips of known length through an AudioSource and steps the engine's clock past the
 * moments where each sound should start, end or be cut off. The shared cases run on the null
 * device and on OpenAL's loopback device and expect the same answers from the source; only the
 * count of sounds on the device differs. A second, loopback-only suite reads the gains that reach
 * the device.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

enum class Device { Null, Loopback };

// The text becomes part of the test's name, where the test framework accepts no spaces or
// punctuation.
std::string deviceName(const ::testing::TestParamInfo<Device>& info) {
  return info.param == Device::Null ? "NullDevice" : "OpenAlLoopback";
}

// Silence of the given length; what a source does with it does not depend on what it holds.
std::shared_ptr<const AudioClip> clipOf(double seconds, std::string name = "clip") {
  constexpr int kRate = 8000;
  // Rounded rather than cut, so a product just below a whole number, as 1.2 * 8000 could be, does
  // not lose a frame. A length of 0 gives a clip without samples.
  const auto frames = static_cast<size_t>(std::lround(seconds * kRate));
  return std::make_shared<const AudioClip>(std::move(name), kRate, 1, std::vector<int16_t>(frames));
}

// The same source behaviour on both devices: voices run on the engine's clock, so a headless
// run with the null device plays out exactly as one with a sound card. The loopback device
// mixes only when asked, so it never ends a clip by itself first.
class AudioSources : public ::testing::TestWithParam<Device> {
 protected:
  void SetUp() override {
    // The device is chosen before the audio system is asked for, and the assertion below confirms
    // that the choice took effect.
    if (GetParam() == Device::Loopback)
      AudioSystem::useLoopbackDevice();
    else
      AudioSystem::useNullDevice();
    audio = &engine.system<AudioSystem>();
    ASSERT_EQ(audio->audible(), GetParam() == Device::Loopback);
    speaker = &engine.createObject("speaker");
    source = speaker->addComponent<AudioSource>();
    engine.advanceFrame(0.0f);
  }

  void frames(double seconds) {
    constexpr float kDt = 0.05f;
    // The quotient can fall just short of a whole number, as 1.9 / 0.05f does at about 37.999999;
    // rounding gives the intended 38 frames. Checks keep at least a frame or two away from a
    // sound's end, so the exact frame it stops in does not matter.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i)
      engine.advanceFrame(kDt);
  }

  // Null on the null device, so callers check it or run on the loopback device only.
  OpenAlAudioDevice* openAl() const { return dynamic_cast<OpenAlAudioDevice*>(&audio->device()); }
  // Sounds on the device: OpenAL's busy sources; the null device sounds nothing.
  int soundingOnCard() const { return openAl() ? openAl()->soundingCount() : 0; }
  // Lets one expectation serve both devices: the given count on the loopback device, 0 on the null
  // device.
  int expectedOnCard(int sounds) const { return GetParam() == Device::Loopback ? sounds : 0; }

  Engine engine;
  AudioSystem* audio = nullptr;
  SceneObject* speaker = nullptr;
  AudioSource* source = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Devices, AudioSources, ::testing::Values(Device::Null, Device::Loopback),
                         deviceName);

TEST_P(AudioSources, AClipPlayedOnceSoundsForItsLength) {
  source->setClip(clipOf(2.0));
  source->play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(soundingOnCard(), expectedOnCard(1));
  frames(1.9);
  EXPECT_TRUE(source->isPlaying());
  frames(0.2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(soundingOnCard(), 0);
}

TEST_P(AudioSources, PlayAgainStartsTheClipOverFromTheBeginning) {
  source->setClip(clipOf(2.0));
  source->play();
  frames(1.5);
  source->play();
  // By now a clip that had not been restarted would have been over for a second. The second start
  // ends at 3.5 s, and the last check comes at 3.6 s.
  frames(1.5);
  EXPECT_TRUE(source->isPlaying()) << "3 s after the first start, 1.5 s after the second";
  EXPECT_EQ(soundingOnCard(), expectedOnCard(1)) << "the first sounding was stopped";
  frames(0.6);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSources, ALoopingClipPlaysUntilStoppedOrUntilTheEndOfThePassItIsInWhenLoopGoesOff) {
  source->setClip(clipOf(1.0));
  source->setLoop(true);
  source->play();
  frames(3.5);
  EXPECT_TRUE(source->isPlaying());
  // The fourth pass runs from 3 s to 4 s, so the source still plays at 3.9 s and is silent at 4.1
  // s.
  source->setLoop(false);  // in the middle of the fourth pass
  frames(0.4);
  EXPECT_TRUE(source->isPlaying());
  frames(0.2);
  EXPECT_FALSE(source->isPlaying());

  source->setLoop(true);
  source->play();
  frames(2.5);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(soundingOnCard(), 0);
}

TEST_P(AudioSources, ANonLoopingClipToldToLoopWhilePlayingCarriesOnPastItsEnd) {
  source->setClip(clipOf(1.0));
  source->play();
  frames(0.5);
  // Looping is looked at when the clip reaches its end, not fixed at the start: at 2.5 s the 1 s
  // clip must still be going.
  source->setLoop(true);
  frames(2.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(soundingOnCard(), expectedOnCard(1));
}

TEST_P(AudioSources, OneShotsOverlapTheClipAndEachOtherAndCountAsPlaying) {
  source->setClip(clipOf(3.0));
  source->play();
  source->playOneShot(clipOf(1.0, "shot"));
  frames(0.5);
  // This shot runs from 0.5 s to 1.7 s and the first from 0 to 1 s. The count is therefore three
  // now, two at 1.5 s and one at 2.1 s, when just the 3 s clip is left.
  source->playOneShot(clipOf(1.2, "shot"), 0.5f);
  EXPECT_EQ(soundingOnCard(), expectedOnCard(3));
  frames(1.0);
  EXPECT_EQ(soundingOnCard(), expectedOnCard(2)) << "the first shot is over";
  frames(0.6);
  EXPECT_EQ(soundingOnCard(), expectedOnCard(1));
  EXPECT_TRUE(source->isPlaying());
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(soundingOnCard(), 0);
}

TEST_P(AudioSources, AOneShotAloneMakesTheSourcePlayingUntilItEnds) {
  source->playOneShot(clipOf(1.0));
  EXPECT_TRUE(source->isPlaying());
  frames(1.1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->clip(), nullptr) << "a one-shot is not the source's clip";
}

// The menu's music: each physics step a silent source gets the theme and starts it, so the
// intro it held first plays to its end before the music begins, and the music restarts.
class RestartWhenSilent : public Component {
 public:
  void onPhysicsStep() override {
    // One-shots count as playing too, so the theme would also wait for them.
    if (source->isPlaying())
      return;
    source->setClip(theme);
    source->play();
    ++starts;
  }
  AudioSource* source = nullptr;
  std::shared_ptr<const AudioClip> theme;
  int starts = 0;
};

TEST_P(AudioSources, ASilentSourceIsSeenSilentInTheNextPhysicsStep) {
  auto intro = clipOf(1.0, "intro");
  source->setClip(intro);
  source->play();
  auto* restarter = speaker->addComponent<RestartWhenSilent>();
  restarter->source = source;
  restarter->theme = clipOf(2.0, "theme");
  frames(0.9);
  EXPECT_EQ(source->clip(), intro);
  // At 0.9 s the intro still sounds. It ends at 1 s, so by 1.1 s there has been one start, and the
  // 2 s theme runs out in time for a second by 3.1 s.
  EXPECT_EQ(restarter->starts, 0);
  frames(0.2);
  EXPECT_EQ(restarter->starts, 1);
  EXPECT_EQ(source->clip(), restarter->theme);
  frames(2.0);
  // Exactly two: a restarted source must report itself playing by the next physics step, or the
  // count would climb with every step.
  EXPECT_EQ(restarter->starts, 2);
  EXPECT_EQ(soundingOnCard(), expectedOnCard(1));
}

TEST_P(AudioSources, SoundsRunOnRealTimeAndHoldWhileTheApplicationIsPaused) {
  source->setClip(clipOf(1.0));
  source->play();
  Time::setTimeScale(0.0f);  // the game is frozen; its sounds are not
  frames(0.5);
  engine.pause();
  // These 3 s are three times the clip's length and must not count. Only the 0.5 s before the
  // pause and the time after it do, so the clip ends between 0.9 s and 1.1 s of running time.
  frames(3.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(soundingOnCard(), expectedOnCard(1)) << "paused on the card, not stopped";
  engine.resume();
  frames(0.4);
  EXPECT_TRUE(source->isPlaying());
  frames(0.2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSources, OnlyAnActiveAndEnabledSourceSounds) {
  struct Case {
    std::string name;
    void (*silence)(AudioSource&);
    void (*restore)(AudioSource&);
  };
  const Case cases[] = {
      {"disabled source", [](AudioSource& s) { s.setEnabled(false); },
       [](AudioSource& s) { s.setEnabled(true); }},
      {"inactive object", [](AudioSource& s) { s.object().setActive(false); },
       [](AudioSource& s) { s.object().setActive(true); }},
  };
  // Otherwise switching the source back on would start the clip by itself, and the next case would
  // not begin from silence.
  source->setPlayOnAwake(false);
  source->setClip(clipOf(2.0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source->play();
    source->playOneShot(clipOf(2.0));
    c.silence(*source);
    EXPECT_FALSE(source->isPlaying()) << "switching it off stops everything it plays";
    EXPECT_EQ(soundingOnCard(), 0);
    // Both calls are dropped, not kept for later.
    source->play();
    source->playOneShot(clipOf(1.0));
    EXPECT_FALSE(source->isPlaying()) << "and it does not start again while off";
    c.restore(*source);
    frames(0.1);
  }
}

TEST_P(AudioSources, PlayOnAwakeStartsTheClipEachTimeTheSourceIsEnabled) {
  // The clip is set while the source is off, so the start seen below can only come from enabling
  // it. The fixture's source had no clip when it was added and so had nothing to start with.
  source->setEnabled(false);
  source->setClip(clipOf(2.0));
  source->setLoop(true);
  source->setEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  source->setEnabled(false);
  source->setPlayOnAwake(false);
  source->setEnabled(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSources, NothingToPlayIsNotAnError) {
  source->play();  // no clip
  source->playOneShot(nullptr);
  source->playOneShot(clipOf(0.0));  // empty
  EXPECT_FALSE(source->isPlaying());
  // Voices are counted in the audio system, so this holds on both devices and shows that not even
  // an empty clip takes one up.
  EXPECT_EQ(audio->playingVoiceCount(), 0);
}

// Gains can be read from the OpenAL device alone, and cardGains uses that pointer unchecked, so
// this suite must not be run with Device::Null. Deriving from the fixture does not repeat the
// tests of AudioSources.
class DeviceLoudness : public AudioSources {
 protected:
  // The gain the device plays each busy sound at.
  std::vector<float> cardGains() const { return openAl()->soundingGains(); }
};
INSTANTIATE_TEST_SUITE_P(OpenAl, DeviceLoudness, ::testing::Values(Device::Loopback), deviceName);

TEST_P(DeviceLoudness, VolumeMuteAndListenerVolumeReachEverySoundAtOnce) {
  source->setClip(clipOf(3.0));
  source->setVolume(0.5f);
  source->play();
  source->playOneShot(clipOf(3.0), 0.5f);
  // A sound's gain is the source's volume times the shot's own scale times the listener's volume:
  // 0.5 for the clip and 0.5 * 0.5 = 0.25 for the shot. All factors are powers of two, so the
  // floats can be compared exactly.
  EXPECT_EQ(cardGains(), (std::vector<float>{0.5f, 0.25f}));
  source->setVolume(2.0f);  // clamped to 1
  EXPECT_EQ(cardGains(), (std::vector<float>{1.0f, 0.5f}));
  // No frame is advanced between a change and its check, so each setter has to reach sounds
  // already playing by itself.
  audio->setListenerVolume(0.25f);
  EXPECT_EQ(cardGains(), (std::vector<float>{0.25f, 0.125f}));
  source->setMute(true);
  EXPECT_EQ(cardGains(), (std::vector<float>{0.0f, 0.0f}));
  EXPECT_TRUE(source->isPlaying()) << "a muted source still plays";
}

}  // namespace
}  // namespace orbek
