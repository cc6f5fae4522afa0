/*
 * Runs a scripted session of the simulated sensor through Tracker while it is recorded, then plays
 * the stream back through the same modules and checks that they deliver the same data; further
 * tests damage, cut or limit the bytes and check what the reader accepts and says. Back end,
 * recorder and clock are set on Tracker itself, which the tests share, so they are set before the
 * session runs, and recorder and clock are taken away once its updates are done. A Collector opens
 * the tracker and releases it at the end of its scope, so one test can record and then replay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempFolder.h"
#include "platform/bodytracking/GestureRecognizer.h"
#include "platform/bodytracking/HandTracker.h"
#include "platform/bodytracking/ReplayBackend.h"
#include "platform/bodytracking/SimulatedSensor.h"
#include "platform/bodytracking/SimulationScript.h"
#include "platform/bodytracking/SkeletonTracker.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/bodytracking/TrackingRecorder.h"
#include "platform/bodytracking/TrackingStreamReader.h"
#include "platform/bodytracking/TrackingStreamWriter.h"
#include "platform/bodytracking/UserTracker.h"
#include "platform/core/AtomicFile.h"

namespace orbek::bt {
namespace {

constexpr double kFrame = 1.0 / 30.0;

ReplaySettings looping(bool loop) {
  ReplaySettings settings;
  settings.loop = loop;
  return settings;
}

// What the modules delivered, update by update.
struct Delivered {
  std::vector<SkeletonData> skeletons;
  std::vector<UserFrame> users;
  std::vector<Gesture> gestures;
  // One entry for each issue event: true if it carried a sensor issue, false if not. Unplugging
  // the sensor and plugging it back in gives {true, false}.
  std::vector<bool> issues;
};

// Opens the tracker on the current back end with the skeleton, hand, gesture and user
// modules, and collects what they deliver.
class Collector {
 public:
  Collector() {
    Tracker::Init("", TrackerMode::RELEASE);
    skeletons_ = SkeletonTracker::Create();
    hands_ = HandTracker::Create();
    gestures_ = GestureRecognizer::Create();
    users_ = UserTracker::Create();
    skeletons_->OnUpdateEvent.subscribe(
        [this](const SkeletonData& d) { got.skeletons.push_back(d.Clone()); });
    users_->OnUpdateEvent.subscribe([this](const UserFrame& f) { got.users.push_back(f.Clone()); });
    gestures_->OnUpdateEvent.subscribe([this](const GestureData& d) {
      for (const Gesture& g : d.Gestures())
        got.gestures.push_back(g);
    });
    // This event is static and outlives the collector, so the subscription is tied to this object;
    // the destructor removes it by the same key, or a later event would call into a destroyed
    // object.
    Tracker::onIssueUpdateEvent.subscribe(this, [this](const IssuesData& i) {
      got.issues.push_back(i.GetIssue<SensorIssue>().has_value());
    });
  }
  ~Collector() {
    Tracker::onIssueUpdateEvent.unsubscribeAll(this);
    Tracker::Release();
  }

  Delivered got;

 private:
  std::shared_ptr<SkeletonTracker> skeletons_;
  std::shared_ptr<HandTracker> hands_;
  std::shared_ptr<GestureRecognizer> gestures_;
  std::shared_ptr<UserTracker> users_;
};

// A simulated session with poses, motions, a second person, a person leaving and an unplugged
// sensor, recorded to `file` while collected; `seconds` long at 30 updates a second.
Delivered recordSimulation(const std::filesystem::path& file, double seconds,
                           SimulatedSensorSettings settings = {},
                           std::uintmax_t maxBytes = TrackingStreamReader::kMaxFileBytes) {
  settings.startupDelaySeconds = 0.0;
  // Shorter than the 0.4 seconds the script keeps the sensor unplugged (1.4 to 1.8), so the issue
  // is reported before the sensor is back.
  settings.issueAfterSeconds = 0.2;
  auto sensor = std::make_shared<SimulatedSensor>(settings);
  Tracker::setBackend(sensor);
  std::string error;
  auto recorder = TrackingRecorder::create(file, sensor->fieldOfView(), error, maxBytes);
  EXPECT_NE(recorder, nullptr) << error;
  Tracker::setRecorder(recorder);
  SimulationScript script(*sensor, ScriptClock::Own);
  // Times are seconds into the session, and a short one ends before the later actions. In 0.1
  // seconds none is reached, so smallStream gets three frames without a change of pose or person,
  // and the tests that work out frame offsets rely on that.
  script.at(0.2, [](SimulatedSensor& s) { s.person().setPose(SimPose::TPose); })
      .at(0.5, [](SimulatedSensor& s) { s.person().punch(SimHand::Right); })
      .at(0.8, [](SimulatedSensor& s) { s.addSecondPerson(); })
      .at(1.0, [](SimulatedSensor& s) { s.person().sweep(SimHand::Left, SimSweep::Right); })
      .at(1.2,
          [](SimulatedSensor& s) {
            s.person().aimRightArm({-0.5f, 0.2f, -1.0f});
          })
      .at(1.4, [](SimulatedSensor& s) { s.disconnect(); })
      .at(1.8, [](SimulatedSensor& s) { s.reconnect(); })
      .at(1.9, [](SimulatedSensor& s) { s.person().stepOut(); });
  Delivered got;
  {
    Collector collector;
    Tracker::Run();
    // Rounded and not cut off, as a quotient such as 0.1 / kFrame could land just under 3 and lose
    // an update.
    script.steps(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
    // Taken out while the collector lives; the end of this block then releases the tracker, before
    // the recorder is detached and closed.
    got = std::move(collector.got);
  }
  Tracker::setRecorder(nullptr);
  recorder->close();
  return got;
}

Delivered replay(std::shared_ptr<ReplayBackend> backend, double seconds) {
  Tracker::setBackend(backend);
  double now = 0.0;
  // The replay runs on this variable and not on real time, so it needs no waiting and each update
  // moves on by exactly one frame. The lambda refers to a local, so the clock is reset below
  // before now goes out of scope.
  Tracker::setClock([&now] { return now; });
  Collector collector;
  Tracker::Run();
  for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
    now += kFrame;
    Tracker::Update();
  }
  Tracker::setClock(nullptr);
  // A plain return would not move, since got is a member and not a local variable.
  return std::move(collector.got);
}

TEST(TrackingStreamTest, ARecordedStreamReplaysTheSameSkeletonsFramesAndEvents) {
  testing::TempFolder folder;
  const auto file = folder / "session.orbtrk";
  const Delivered live = recordSimulation(file, 3.5);
  // 3.5 seconds are 105 updates, of which the unplugged 0.4 seconds take about 12, so more than 80
  // must have brought skeletons.
  ASSERT_GT(live.skeletons.size(), 80u);

  std::string error;
  auto backend = ReplayBackend::load(file, looping(false), error);
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_EQ(backend->fieldOfView(), SimulatedSensor().fieldOfView());
  const Delivered replayed = replay(backend, 3.5);

  ASSERT_EQ(replayed.skeletons.size(), live.skeletons.size());
  for (size_t i = 0; i < live.skeletons.size(); ++i)
    EXPECT_TRUE(replayed.skeletons[i].sameContent(live.skeletons[i])) << "update " << i;
  ASSERT_EQ(replayed.users.size(), live.users.size());
  for (size_t i = 0; i < live.users.size(); ++i)
    EXPECT_TRUE(replayed.users[i].sameContent(live.users[i])) << "update " << i;
  EXPECT_EQ(replayed.gestures, live.gestures);
  EXPECT_EQ(replayed.issues, live.issues);
  EXPECT_EQ(live.issues, (std::vector<bool>{true, false}));
  EXPECT_EQ(live.skeletons.back().NumUsers(), 1) << "the first person left, the second stays";
  EXPECT_EQ(live.skeletons.back().Skeletons()[0].ID, 2);
}

TEST(TrackingStreamTest, ALoopingReplayStartsAgainAfterTheLastFrame) {
  testing::TempFolder folder;
  const auto file = folder / "short.orbtrk";
  const Delivered live = recordSimulation(file, 0.5);
  std::string error;
  auto backend = ReplayBackend::load(file, looping(true), error);
  ASSERT_NE(backend, nullptr) << error;
  const Delivered replayed = replay(backend, 1.5);
  // Three passes of 0.5 seconds fit in 1.5, and one update less is allowed: with 15 recorded, at
  // least 44 are needed.
  EXPECT_GE(replayed.skeletons.size(), 3 * live.skeletons.size() - 1);
  const SkeletonData& secondPass = replayed.skeletons[live.skeletons.size()];
  // With 15 recorded, index 15 is the first update of the second pass. Just the skeletons are
  // compared, as the timestamp is later on that pass.
  EXPECT_TRUE(std::ranges::equal(secondPass.Skeletons(), live.skeletons[0].Skeletons()));
  // Later passes are stamped later: the delivered time never goes back.
  for (size_t i = 1; i < replayed.skeletons.size(); ++i)
    ASSERT_GT(replayed.skeletons[i].Timestamp(), replayed.skeletons[i - 1].Timestamp()) << i;
}

// Recording a looping replay again gives a stream that plays.
TEST(TrackingStreamTest, ARecordingOfALoopingReplayPlays) {
  testing::TempFolder folder;
  const auto first = folder / "first.orbtrk";
  const auto again = folder / "again.orbtrk";
  const Delivered live = recordSimulation(first, 0.5);
  std::string error;
  auto backend = ReplayBackend::load(first, looping(true), error);
  ASSERT_NE(backend, nullptr) << error;
  auto recorder = TrackingRecorder::create(again, backend->fieldOfView(), error);
  ASSERT_NE(recorder, nullptr) << error;
  Tracker::setRecorder(recorder);
  // The looped replay is itself what gets recorded. Its timestamps must not go back from one pass
  // to the next, because the reader refuses a frame earlier than the one before.
  replay(backend, 1.5);
  Tracker::setRecorder(nullptr);
  recorder->close();

  auto replayedAgain = ReplayBackend::load(again, looping(false), error);
  ASSERT_NE(replayedAgain, nullptr) << error;
  EXPECT_GE(replayedAgain->frameCount(), 3 * live.skeletons.size() - 1);
}

// A valid stream of a few frames, for damaging.
std::string smallStream() {
  testing::TempFolder folder;
  const auto file = folder / "small.orbtrk";
  recordSimulation(file, 0.1);
  return *AtomicFile::read(file);
}

// Low byte first whatever the machine's own order: 2 becomes the bytes 2, 0. The braces make a
// string of exactly two characters, zero bytes included.
std::string le16(uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string le32(uint32_t v) {
  return le16(static_cast<uint16_t>(v & 0xFFFF)) + le16(static_cast<uint16_t>(v >> 16));
}

// Works on its own copy of the stream, so the good bytes stay as they are for the next case. Byte
// 12 holds the angle across, byte 16 the one down; 180 has the bits 0x43340000 and is written as
// 00 00 34 43.
std::string withFieldOfView(std::string stream, size_t at, float degrees) {
  return stream.replace(at, 4, le32(std::bit_cast<uint32_t>(degrees)));
}

TEST(TrackingStreamTest, BadOrTruncatedStreamsAreRefusedSayingWhatAndWhere) {
  const std::string good = smallStream();
  TrackingStreamReader reader;
  ASSERT_TRUE(reader.open(good)) << reader.error();
  ASSERT_EQ(reader.frameCount(), 3u);
  // The header takes 20 bytes and three equal frames share the rest. A frame starts with FR, has
  // its timestamp from byte 2 and its first record at byte 11; a record is a kind byte, a
  // four-byte length and the body. The ASSERT below checks the split before the offsets are used.
  const size_t frame1 = 20 + (good.size() - 20) / 3;  // frames of equal content have equal size
  ASSERT_EQ(good.substr(frame1, 2), "FR");

  std::string wrongVersion = good;
  wrongVersion.replace(8, 2, le16(2));
  std::string unknownKind = good;
  unknownKind[20 + 11] = 'Z';
  std::string badMarker = good;
  badMarker[frame1] = 'X';
  std::string earlier = good;
  earlier[frame1 + 2] = 0;
  earlier[frame1 + 3] = 0;
  earlier[frame1 + 4] = 0;
  std::string badRun = good;
  // The user record follows the skeleton, hand and gesture records; its first run's length.
  const size_t userRecord = good.find('U', 20 + 11);
  // 5 steps over the record's kind and length; the run's length is the two bytes at 32 in the
  // body.
  badRun[userRecord + 5 + 24 + 8] = 0;
  badRun[userRecord + 5 + 24 + 9] = 0;
  // The length of frame 1's first (skeleton) record, pointing far past the end of the file.
  std::string lengthPastTheEnd = good;
  // The largest 32-bit value, 4294967295: adding an offset to it in 32 bits would wrap round to a
  // small position inside the file.
  lengthPastTheEnd.replace(frame1 + 12, 4, le32(0xFFFFFFFF));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const std::string angles =
      " (each angle is a finite number of degrees between 0 and 180, both "
      "excluded)";

  // The whole message is compared, so a change of wording in the reader has to be made here too.
  // Bad bytes in frame 1 refuse the entire stream although frame 0 is whole, unlike a cut there,
  // which the next test covers.
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"empty", "", "truncated header at byte 0"},
      {"garbage", "hello, world: no stream here", "not a tracking stream (bad magic at byte 0)"},
      {"cut in the header", good.substr(0, 13), "truncated header at byte 13"},
      {"another version", wrongVersion,
       "unsupported stream version 2 at byte 8 (this build reads version 1)"},
      {"header only", good.substr(0, 20), "no frames after the header"},
      {"cut in the first frame", good.substr(0, 20 + 100),
       "frame 0: truncated frame at byte 20 (the file ends inside it)"},
      {"unknown record", unknownKind, "frame 0: unknown record kind 0x5a at byte 31"},
      {"bad frame marker", badMarker,
       "frame 1: bad frame marker at byte " + std::to_string(frame1)},
      {"time going back", earlier,
       "frame 1: timestamp at byte " + std::to_string(frame1 + 2) +
           " is earlier than the previous frame's"},
      {"a run of no pixels", badRun,
       "frame 0: bad user record at byte " + std::to_string(userRecord) + ": a run of length 0"},
      {"a length past the end of a file that goes on", lengthPastTheEnd,
       "frame 1: bad skeleton record at byte " + std::to_string(frame1 + 11) +
           ": its length 4294967295 runs past the end of the file, which goes on after its "
           "content"},
      {"field of view across not a number", withFieldOfView(good, 12, nan),
       "bad field of view at byte 12: NaN" + angles},
      {"field of view down infinite", withFieldOfView(good, 16, infinity),
       "bad field of view at byte 16: infinity" + angles},
      {"field of view down 180", withFieldOfView(good, 16, 180.0f),
       "bad field of view at byte 16: 180" + angles},
  };
  // One reader serves all the cases and held three frames from the good stream, so a count of 0
  // shows that a refused stream leaves nothing of an earlier one behind.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(reader.open(c.bytes));
    EXPECT_EQ(reader.error(), c.error);
    EXPECT_EQ(reader.frameCount(), 0u);
  }

  std::string error;
  EXPECT_EQ(ReplayBackend::load("/no/such/file.orbtrk", {}, error), nullptr);
  EXPECT_EQ(error, "tracking stream /no/such/file.orbtrk: no such file");
}

// A recording cut by a crash plays its whole frames and says once where the cut frame starts.
TEST(TrackingStreamTest, ACutRecordingPlaysItsWholeFrames) {
  const std::string good = smallStream();
  const size_t frameSize = (good.size() - 20) / 3;  // frames of equal content have equal size
  const size_t frame1 = 20 + frameSize;
  const size_t frame2 = frame1 + frameSize;
  // A frame header has 11 bytes and a record header 5, so offset 5 falls in the first, 13 in the
  // second and 100 in a body. Frames count from 0, so the number of whole frames is also the cut
  // frame's number.
  const struct {
    const char* name;
    size_t cutAt;
    size_t wholeFrames;
    size_t cutFrameStart;
  } cases[] = {
      {"in a frame header", frame1 + 5, 1, frame1},
      {"in a record header", frame1 + 13, 1, frame1},
      {"in a record's body", frame1 + 100, 1, frame1},
      {"one byte short", good.size() - 1, 2, frame2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Capturing begins before the stream is loaded and goes on through the looping replay, so a
    // warning repeated on each pass would be counted.
    orbek::testing::LogCapture log;
    std::string error;
    auto backend =
        ReplayBackend::fromBytes(good.substr(0, c.cutAt), "cut.orbtrk", looping(true), error);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(backend->frameCount(), c.wholeFrames);
    const std::string warning =
        "error: tracking stream cut.orbtrk: the recording is cut short: "
        "frame " +
        std::to_string(c.wholeFrames) + " at byte " + std::to_string(c.cutFrameStart) +
        " is incomplete; playing the " + std::to_string(c.wholeFrames) +
        (c.wholeFrames == 1 ? " whole frame" : " whole frames") + " before it";
    const Delivered played = replay(backend, 1.0);
    EXPECT_EQ(log.count(warning), 1u);
    EXPECT_GE(played.skeletons.size(), 2 * c.wholeFrames);
  }
}

// A recording that would grow past what the reader takes ends at a whole frame before it,
// saying so once, and plays without a word.
TEST(TrackingStreamTest, ARecordingStopsBeforeTheReadersLimitAndPlays) {
  constexpr std::uintmax_t kLimit = 100'000;  // about half of what the two seconds take
  constexpr double kSeconds = 2.0;
  testing::TempFolder folder;
  const auto file = folder / "long.orbtrk";
  orbek::testing::LogCapture log;
  recordSimulation(file, kSeconds, {}, kLimit);
  EXPECT_LE(std::filesystem::file_size(file), kLimit);
  size_t stops = 0;
  for (const std::string& line : log.lines())
    stops += line.starts_with("error: Recording of the tracking stream to " + file.string() +
                              " stopped after ");
  EXPECT_EQ(stops, 1u);

  TrackingStreamReader reader;
  ASSERT_TRUE(reader.openFile(file)) << reader.error();
  // No warning means the file ends on a whole frame, unlike the cut streams above.
  EXPECT_EQ(reader.warning(), "");
  EXPECT_GT(reader.frameCount(), 1u);
  EXPECT_LT(reader.frameCount(), static_cast<size_t>(kSeconds / kFrame));
}

// Each side of an image is at most 2048 pixels, however few pixels it has in all.
TEST(TrackingStreamTest, ImagesWiderOrTallerThan2048AreRefused) {
  // The 1 by 4096 image has few pixels, so a limit on the total alone would let it through.
  const struct {
    int cols;
    int rows;
    bool accepted;
  } cases[] = {{2048, 1, true}, {1, 2048, true}, {2049, 1, false}, {1, 4096, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    SensorFrame frame;
    frame.clear(1000);
    frame.depth.assign(c.rows, c.cols, 1000);
    frame.hasDepth = true;
    std::string bytes;
    TrackingStreamWriter::appendHeader(FieldOfView{}, bytes);
    TrackingStreamWriter::appendFrame(frame, bytes);
    TrackingStreamReader reader;
    EXPECT_EQ(reader.open(bytes), c.accepted) << reader.error();
    if (!c.accepted) {
      EXPECT_NE(reader.error().find("(each side 1 to 2048)"), std::string::npos) << reader.error();
    }
  }
}

TEST(TrackingStreamTest, DamagedBytesAnywhereAreRefusedOrReadNeverCrash) {
  const std::string good = smallStream();
  // mt19937 gives the same numbers for the same seed on every platform, so a failing attempt can
  // be run again.
  std::mt19937 random(7);
  TrackingStreamReader reader;
  SensorFrame frame;
  for (int attempt = 0; attempt < 300; ++attempt) {
    std::string bytes = good;
    const int changes = 1 + static_cast<int>(random() % 4);
    // One to four bytes are overwritten, all after the 20-byte header, so that the damage reaches
    // the frames.
    for (int c = 0; c < changes; ++c)
      bytes[20 + random() % (bytes.size() - 20)] = static_cast<char>(random());
    if (attempt % 3 == 0)
      bytes.resize(20 + random() % (bytes.size() - 20));
    // Damage may leave a stream that is still well formed, so being accepted is no failure; all
    // its frames are then read to put the decoding to work on the changed bytes.
    if (reader.open(bytes)) {
      for (size_t i = 0; i < reader.frameCount(); ++i)
        reader.readFrame(i, frame);
    } else {
      EXPECT_NE(reader.error().find(" at byte "), std::string::npos) << reader.error();
    }
  }
}

std::filesystem::path shippedSample() {
  return std::filesystem::path(ORBEK_TEST_DATA) / "sim-session.orbtrk";
}

TEST(TrackingStreamTest, TheShippedSampleIsASoundSimulatedSession) {
  std::string error;
  auto backend = ReplayBackend::load(shippedSample(), looping(false), error);
  ASSERT_NE(backend, nullptr) << error;
  // 4 seconds are more than the 3.5 the sample is written with, so a replay that does not loop
  // gets to its last frame.
  const Delivered got = replay(backend, 4.0);
  // Every frame but the one that reports the unplugged sensor.
  ASSERT_EQ(got.skeletons.size(), backend->frameCount() - 1);
  EXPECT_EQ(got.skeletons.front().NumUsers(), 1);
  EXPECT_EQ(got.skeletons.back().NumUsers(), 1);
  EXPECT_EQ(got.gestures.size(), 2u);
  EXPECT_EQ(got.issues, (std::vector<bool>{true, false}));
  ASSERT_FALSE(got.users.empty());
  EXPECT_EQ(got.users.front().Rows(), 120);
}

// Writes tests/data/sim-session.orbtrk again, after a change of the simulation or the format:
//   orbek_bodytracking_tests --gtest_also_run_disabled_tests
//   --gtest_filter='*WriteTheShippedSample'
TEST(TrackingStreamTest, DISABLED_WriteTheShippedSample) {
  SimulatedSensorSettings settings;
  // Updates still come 30 a second, so about one in three brings a new frame, which keeps the
  // sample small.
  settings.framesPerSecond = 10.0;
  recordSimulation(shippedSample(), 3.5, settings);
}

}  // namespace
}  // namespace orbek::bt
