/*
 * Turns the bytes of a recorded stream back into sensor frames, in two passes over the same
 * decoder. Opening decodes every frame once into a scratch frame and keeps just its offset and
 * timestamp; reading a frame later decodes it again from the bytes held in memory, so a successful
 * open has to come first. Inside a record, the readers throw BadContent from any depth, and the
 * frame decoder catches it and adds frame number, record kind and byte position. Running out of
 * bytes is kept apart from wrong bytes, because a cut recording still plays up to the cut.
 */
#include "platform/bodytracking/TrackingStreamReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "platform/bodytracking/TrackingStreamFormat.h"
#include "platform/core/FileRead.h"

namespace orbek::bt {
namespace {

using Format = TrackingStreamFormat;

// What is wrong with a record's content (the caller adds frame, kind and byte); `pastEnd` when
// the content went on past the bytes it was given.
struct BadContent {
  std::string why;
  // Lets endsInsideItsContent() tell missing bytes from wrong ones.
  bool pastEnd = false;
};

// Bounds-checked reading of little-endian values inside [pos, end).
class Cursor {
 public:
  // Keeps a reference, so the string must outlive the cursor. Callers pass pos <= end <=
  // bytes.size(); left() is an unsigned difference and would wrap otherwise.
  Cursor(const std::string& bytes, size_t pos, size_t end) : bytes_(bytes), pos_(pos), end_(end) {}

  size_t pos() const { return pos_; }
  size_t left() const { return end_ - pos_; }

  uint8_t u8() {
    need(1);
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  // The low byte is read in its own statement, which fixes the order of the two reads: 0x34 0x12
  // gives 0x1234.
  uint16_t u16() {
    const uint16_t lo = u8();
    return static_cast<uint16_t>(lo | (uint16_t{u8()} << 8));
  }
  uint32_t u32() {
    uint32_t v = 0;
    for (int shift = 0; shift < 32; shift += 8)
      v |= uint32_t{u8()} << shift;
    return v;
  }
  uint64_t u64() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 8)
      v |= uint64_t{u8()} << shift;
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  // Refuses NaN and infinities here, so no record reader has to check its floats.
  float f32() {
    const float v = std::bit_cast<float>(u32());
    if (!std::isfinite(v))
      throw BadContent{"a value that is not a finite number"};
    return v;
  }
  Vector3 vector() {
    Vector3 v;
    v.X = f32();
    v.Y = f32();
    v.Z = f32();
    return v;
  }

 private:
  // Compares with what is left instead of adding n to the position, so the test cannot overflow.
  void need(size_t n) {
    if (left() < n)
      throw BadContent{"its content runs past its length", true};
  }
  const std::string& bytes_;
  size_t pos_;
  size_t end_;
};

// The count is checked before any skeleton is read, so addSkeleton() is called at most kMaxUsers
// times.
void readSkeletons(Cursor& in, uint64_t timestamp, SkeletonData& data) {
  data.reset(timestamp);
  const int count = in.u8();
  if (count > SkeletonData::kMaxUsers)
    throw BadContent{std::to_string(count) + " skeletons (at most " +
                     std::to_string(SkeletonData::kMaxUsers) + ")"};
  for (int i = 0; i < count; ++i) {
    Skeleton skeleton;
    skeleton.ID = in.i32();
    if (skeleton.ID == 0)
      throw BadContent{"a skeleton with user id 0"};
    // Joint types start at 1 in the stream. Each joint is its confidence, the real position, the
    // projected position and then the orientation matrix, and the reads must keep that order.
    for (int type = 1; type <= Format::kRecordedJoints; ++type) {
      Joint& joint = skeleton.joint(static_cast<JointType>(type));
      joint.Confidence = in.f32();
      joint.Real = in.vector();
      joint.Proj = in.vector();
      for (float& m : joint.Orient.Matrix)
        m = in.f32();
    }
    data.addSkeleton(skeleton);
  }
}

Hand readHand(Cursor& in) {
  Hand hand;
  hand.X = in.f32();
  hand.Y = in.f32();
  // Any byte but 0 or 1 counts as damage and is not taken as "true".
  const uint8_t click = in.u8();
  if (click > 1)
    throw BadContent{"a hand's click flag is " + std::to_string(click)};
  hand.Click = click == 1;
  hand.Pressure = in.i32();
  hand.Real = in.vector();
  return hand;
}

void readHands(Cursor& in, uint64_t timestamp, HandTrackerData& data) {
  data.reset(timestamp);
  const int count = in.u8();
  if (count > HandTrackerData::kMaxUsers)
    throw BadContent{std::to_string(count) + " users (at most " +
                     std::to_string(HandTrackerData::kMaxUsers) + ")"};
  for (int i = 0; i < count; ++i) {
    UserHands user;
    user.UserId = in.i32();
    // Bit 0 announces a left hand and bit 1 a right one, stored in that order: 2 means a right
    // hand alone, 3 both. 0 is accepted and reads no hand.
    const uint8_t present = in.u8();
    if (present > 3)
      throw BadContent{"hand presence bits " + std::to_string(present)};
    if (present & 1)
      user.LeftHand = readHand(in);
    if (present & 2)
      user.RightHand = readHand(in);
    data.addUser(user);
  }
}

void readGestures(Cursor& in, uint64_t timestamp, GestureData& data) {
  data.reset(timestamp);
  const int count = in.u8();
  if (count > GestureData::kMaxGestures)
    throw BadContent{std::to_string(count) + " gestures (at most " +
                     std::to_string(GestureData::kMaxGestures) + ")"};
  for (int i = 0; i < count; ++i) {
    Gesture gesture;
    gesture.UserID = in.i32();
    // Checked as a plain number before the cast, so a value above the last gesture type does not
    // reach the enum.
    const uint8_t type = in.u8();
    if (type > static_cast<uint8_t>(GestureType::GesturePush))
      throw BadContent{"gesture type " + std::to_string(type) + " out of range"};
    gesture.Type = static_cast<GestureType>(type);
    data.addGesture(gesture);
  }
}

// The unnamed pointer only selects the overload for the pixel type; callers pass null and it is
// not read.
uint16_t readPixel(Cursor& in, uint16_t*) {
  return in.u16();
}
// Read channel by channel, so the layout of Color3 in memory does not matter to the format.
Color3 readPixel(Cursor& in, Color3*) {
  Color3 c;
  c.Red = in.u8();
  c.Green = in.u8();
  c.Blue = in.u8();
  return c;
}

// The largest image side a stream may hold (a 2048 x 2048 camera), so that a damaged size
// field cannot ask for gigabytes.
constexpr int kMaxImageSide = 2048;

// Expands run-length coded pixels, row after row as one sequence. The runs must cover the image
// exactly: for 4x2 pixels, runs of 5 and 3 are accepted, 5 and 2 or 5 and 4 are refused.
template <typename Pixel>
void readImage(Cursor& in, uint64_t timestamp, ImageFrame<Pixel>& image) {
  const int cols = in.u16();
  const int rows = in.u16();
  if (cols == 0 || rows == 0 || cols > kMaxImageSide || rows > kMaxImageSide)
    throw BadContent{"an image of " + std::to_string(cols) + "x" + std::to_string(rows) +
                     " pixels (each side 1 to " + std::to_string(kMaxImageSide) + ")"};
  const size_t total = static_cast<size_t>(cols) * static_cast<size_t>(rows);
  const uint32_t runs = in.u32();
  // The size of one run in the stream: 2 bytes of length plus the pixel, so 4 for 16-bit images
  // and 5 for colour. Colour is a literal 3 because the stream has no padding, whatever
  // sizeof(Color3) is.
  const size_t runBytes = 2 + (std::is_same_v<Pixel, Color3> ? 3 : sizeof(Pixel));
  // Done before the image is allocated, so an absurd run count fails early. With 10 bytes left and
  // 4 per run, 2 runs pass and 3 do not. It counts as running past the end, since bytes are what
  // is missing.
  if (static_cast<size_t>(runs) > in.left() / runBytes)
    throw BadContent{std::to_string(runs) + " runs, more than its length holds", true};
  // The stream gives columns first, assign() takes rows first. The pixel pointer is fetched
  // afterwards because assign() sets the image's size.
  image.assign(rows, cols, timestamp);
  Pixel* pixels = image.mutableData();
  size_t filled = 0;
  for (uint32_t r = 0; r < runs; ++r) {
    const size_t length = in.u16();
    const Pixel value = readPixel(in, static_cast<Pixel*>(nullptr));
    if (length == 0)
      throw BadContent{"a run of length 0"};
    // Must precede the fill: it is what keeps the write inside the image.
    if (filled + length > total)
      throw BadContent{"its runs cover more than the " + std::to_string(total) +
                       " pixels of the image"};
    std::fill(pixels + filled, pixels + filled + length, value);
    filled += length;
  }
  // Also catches an image with no runs at all.
  if (filled != total)
    throw BadContent{"its runs cover " + std::to_string(filled) + " of the " +
                     std::to_string(total) + " pixels of the image"};
}

// The floor comes before the image in the stream. It waits in locals and is stored once the image
// has decoded, so a bad image leaves setFloor() uncalled.
void readUser(Cursor& in, uint64_t timestamp, UserFrame& frame) {
  const Vector3 floor = in.vector();
  const Vector3 normal = in.vector();
  readImage<uint16_t>(in, timestamp, frame);
  frame.setFloor(floor, normal);
}

// Bit 0 says that a sensor issue follows as one float; with flags 0 the record is that single
// byte.
void readIssues(Cursor& in, uint64_t timestamp, IssuesData& issues) {
  issues.reset(timestamp);
  const uint8_t flags = in.u8();
  if (flags > 1)
    throw BadContent{"issue flags " + std::to_string(flags)};
  if (flags & 1)
    issues.setSensorIssue(SensorIssue{in.f32()});
}

// Doubles as the test for a known kind: decodeFrame() refuses a record when this returns null. A
// new kind needs a case here and in readBody().
bool* presenceFlag(SensorFrame& frame, uint8_t kind) {
  switch (kind) {
    case Format::kSkeletons:
      return &frame.hasSkeletons;
    case Format::kHands:
      return &frame.hasHands;
    case Format::kGestures:
      return &frame.hasGestures;
    case Format::kDepth:
      return &frame.hasDepth;
    case Format::kUser:
      return &frame.hasUser;
    case Format::kColor:
      return &frame.hasColor;
    case Format::kIssues:
      return &frame.hasIssues;
    default:
      return nullptr;
  }
}

// Every part takes the frame's own timestamp, so the frame must already have been cleared to its
// final, shifted time.
void readBody(Cursor& in, uint8_t kind, SensorFrame& frame) {
  const uint64_t t = frame.timestamp;
  switch (kind) {
    case Format::kSkeletons:
      return readSkeletons(in, t, frame.skeletons);
    case Format::kHands:
      return readHands(in, t, frame.hands);
    case Format::kGestures:
      return readGestures(in, t, frame.gestures);
    case Format::kDepth:
      return readImage<uint16_t>(in, t, frame.depth);
    case Format::kUser:
      return readUser(in, t, frame.user);
    case Format::kColor:
      return readImage<Color3>(in, t, frame.color);
    case Format::kIssues:
      return readIssues(in, t, frame.issues);
    default:
      return;
  }
}

// A field of view as a message shows it, NaN and infinities included.
std::string describeAngle(float degrees) {
  // NaN and infinity are spelled out here because printf's text for them differs between
  // platforms.
  if (std::isnan(degrees))
    return "NaN";
  if (std::isinf(degrees))
    return degrees > 0 ? "infinity" : "-infinity";
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(degrees));
  return text;
}

std::string hexByte(uint8_t v) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return std::string("0x") + kDigits[v >> 4] + kDigits[v & 0xF];
}

// What decoding a frame found wrong; `cut` when the bytes end inside the frame (a recording
// that was not ended cleanly) rather than holding something wrong.
struct FrameProblem {
  std::string what;
  bool cut = false;
  bool empty() const { return what.empty(); }
};

// Names the byte where the frame starts, not the one where the file ends.
FrameProblem cutFrame(const std::string& where, size_t frameStart) {
  return {where + "truncated frame at byte " + std::to_string(frameStart) +
              " (the file ends inside it)",
          true};
}

// Whether a record whose length runs past the end of the file was cut by the end (a
// recording that was not ended cleanly: its content runs out too), rather than holding a
// damaged length in a file that goes on past its content.
bool endsInsideItsContent(const std::string& bytes, size_t bodyStart, uint8_t kind,
                          SensorFrame& frame) {
  // Ignores the declared length and decodes up to the end of the file. Say a record claims 100
  // bytes and 40 remain: if decoding runs out within the 40, the file was cut; if the content is
  // complete after 30, or is wrong, the length is what is damaged. The frame's part is overwritten
  // either way.
  Cursor rest(bytes, bodyStart, bytes.size());
  try {
    readBody(rest, kind, frame);
  } catch (const BadContent& bad) {
    return bad.pastEnd;
  }
  return false;
}

// Decodes the frame at `pos` (advanced past it), adding `timestampOffset` to its timestamps.
// Returns no problem on success, else what is wrong and where.
FrameProblem decodeFrame(const std::string& bytes, size_t& pos, size_t index,
                         uint64_t timestampOffset, SensorFrame& frame) {
  const std::string where = "frame " + std::to_string(index) + ": ";
  const size_t frameStart = pos;
  // pos never exceeds the size here, so the subtraction cannot wrap.
  if (bytes.size() - pos < Format::kFrameHeaderSize)
    return cutFrame(where, frameStart);
  if (std::memcmp(bytes.data() + pos, Format::kFrameMarker, sizeof(Format::kFrameMarker)) != 0)
    return {where + "bad frame marker at byte " + std::to_string(frameStart)};
  Cursor header(bytes, pos + 2, bytes.size());
  // The frame is reused between calls; the check for a second record of a kind relies on the
  // presence flags being unset after this.
  frame.clear(header.u64() + timestampOffset);
  const int records = header.u8();
  pos = header.pos();
  for (int r = 0; r < records; ++r) {
    const size_t recordStart = pos;
    if (bytes.size() - pos < Format::kRecordHeaderSize)
      return cutFrame(where, frameStart);
    Cursor recordHeader(bytes, pos, bytes.size());
    const uint8_t kind = recordHeader.u8();
    const uint32_t length = recordHeader.u32();
    bool* present = presenceFlag(frame, kind);
    if (!present)
      return {where + "unknown record kind " + hexByte(kind) + " at byte " +
              std::to_string(recordStart)};
    const std::string name = Format::kindName(kind);
    // Compared with the bytes remaining, so a huge length cannot overflow a sum, and bodyEnd below
    // stays within the file.
    if (length > bytes.size() - recordHeader.pos()) {
      if (endsInsideItsContent(bytes, recordHeader.pos(), kind, frame))
        return cutFrame(where, frameStart);
      return {where + "bad " + name + " record at byte " + std::to_string(recordStart) +
              ": its length " + std::to_string(length) + " runs past the end of the file, " +
              "which goes on after its content"};
    }
    if (*present)
      return {where + "second " + name + " record at byte " + std::to_string(recordStart)};
    const size_t bodyEnd = recordHeader.pos() + length;
    // Bounded by the record's own length, so a damaged record cannot read into the next one.
    Cursor body(bytes, recordHeader.pos(), bodyEnd);
    try {
      readBody(body, kind, frame);
      // Thrown inside the try so that the handler below puts the position in front of it.
      if (body.left() != 0)
        throw BadContent{std::to_string(body.left()) + " bytes left over after its content"};
    } catch (const BadContent& bad) {
      // pastEnd is not consulted: all the declared bytes are in the file, so content that overruns
      // them is damage and not a cut.
      return {where + "bad " + name + " record at byte " + std::to_string(recordStart) + ": " +
              bad.why};
    }
    *present = true;
    pos = bodyEnd;
  }
  return {};
}

}  // namespace

// Replaces whatever was open before. On failure no frames remain indexed, so frameCount() is 0.
bool TrackingStreamReader::open(std::string bytes) {
  bytes_ = std::move(bytes);
  frames_.clear();
  error_.clear();
  warning_.clear();
  if (auto problem = readHeader(); !problem.empty()) {
    error_ = std::move(problem);
    return false;
  }
  SensorFrame scratch;
  size_t pos = Format::kHeaderSize;
  while (pos < bytes_.size()) {
    const size_t start = pos;
    // Decoded with offset 0, so the index holds the timestamps as recorded.
    FrameProblem problem = decodeFrame(bytes_, pos, frames_.size(), 0, scratch);
    // Equal timestamps pass; 1000 followed by 999 does not. `cut` stays false, so the stream is
    // refused below. The position skips the two marker bytes.
    if (problem.empty() && !frames_.empty() && scratch.timestamp < frames_.back().timestamp)
      problem.what = "frame " + std::to_string(frames_.size()) + ": timestamp at byte " +
                     std::to_string(start + 2) + " is earlier than the previous frame's";
    // A cut in the very first frame leaves nothing to play and falls through to the refusal.
    if (problem.cut && !frames_.empty()) {
      // A recording cut short by a crash or a full disk: its whole frames still play.
      const std::string count = std::to_string(frames_.size());
      warning_ = "the recording is cut short: frame " + count + " at byte " +
                 std::to_string(start) + " is incomplete; playing the " + count +
                 (frames_.size() == 1 ? " whole frame" : " whole frames") + " before it";
      // Drops the incomplete tail, so the kept bytes end with the last indexed frame.
      bytes_.resize(start);
      break;
    }
    if (!problem.empty()) {
      error_ = std::move(problem.what);
      frames_.clear();
      return false;
    }
    frames_.push_back({start, scratch.timestamp});
  }
  if (frames_.empty()) {
    error_ = "no frames after the header";
    return false;
  }
  return true;
}

std::string TrackingStreamReader::readHeader() {
  const size_t magicSize = sizeof(Format::kMagic);
  // Compares as many bytes as there are, so a short file gets the fitting message: "ORB" is a
  // truncated header at byte 3, "XYZ" has bad magic, and an empty file is truncated at byte 0.
  const size_t compared = std::min(bytes_.size(), magicSize);
  if (std::memcmp(bytes_.data(), Format::kMagic, compared) != 0)
    return "not a tracking stream (bad magic at byte 0)";
  // Needed before the cursor below, whose end is the full header size.
  if (bytes_.size() < Format::kHeaderSize)
    return "truncated header at byte " + std::to_string(bytes_.size());
  Cursor header(bytes_, magicSize, Format::kHeaderSize);
  const uint16_t version = header.u16();
  if (version != Format::kVersion)
    return "unsupported stream version " + std::to_string(version) + " at byte 8 (this build " +
           "reads version " + std::to_string(Format::kVersion) + ")";
  const uint16_t flags = header.u16();
  if (flags != 0)
    return "unknown header flags " + std::to_string(flags) + " at byte 10";
  // A finite angle in (0, 180) each: the projective positions and the sensor's view are
  // worked out from them.
  for (float* degrees : {&camera_.horizontal, &camera_.vertical}) {
    const size_t at = header.pos();
    // Read as raw bits instead of with f32(), which would throw on NaN or infinity; nothing here
    // catches that, and the message should show the value.
    const float value = std::bit_cast<float>(header.u32());
    // Written as a negated range because every comparison with NaN is false, so NaN is refused
    // too.
    if (!(value > 0.0f && value < 180.0f)) {
      // The loop stores each angle as it passes, so a bad vertical angle must also undo the
      // horizontal one.
      camera_ = {};
      return "bad field of view at byte " + std::to_string(at) + ": " + describeAngle(value) +
             " (each angle is a finite number of degrees between 0 and 180, both excluded)";
    }
    *degrees = value;
  }
  return {};
}

bool TrackingStreamReader::openFile(const std::filesystem::path& file) {
  FileReadResult read = FileRead::regular(file, kMaxFileBytes);
  if (!read) {
    // open() does not run on this path, so the state of an earlier stream is dropped here.
    bytes_.clear();
    frames_.clear();
    warning_.clear();
    // The caller names the file in front of every message of the stream.
    const std::string named = file.string() + ": ";
    // For a file "run.trk", a problem starting with "run.trk: " loses those nine characters, so
    // the name is not shown twice.
    error_ = read.problem.starts_with(named) ? read.problem.substr(named.size()) : read.problem;
    return false;
  }
  return open(std::move(*read.content));
}

// The decoder's result is ignored because open() has already decoded these same bytes, and the
// offset takes part in no check. An index out of range throws std::out_of_range from at(). A frame
// recorded at 1000000 with an offset of 500000 comes out at 1500000.
void TrackingStreamReader::readFrame(size_t index, SensorFrame& frame,
                                     uint64_t timestampOffset) const {
  size_t pos = frames_.at(index).offset;
  decodeFrame(bytes_, pos, index, timestampOffset, frame);
}

}  // namespace orbek::bt
