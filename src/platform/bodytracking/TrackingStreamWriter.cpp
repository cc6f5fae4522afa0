/*
 * Serialises a stream header and frames by appending little-endian bytes to the caller's string,
 * leaving what it already holds in place. Small put functions build up from single bytes to whole
 * parts, and a frame wraps each part in a kind byte and a length. Lengths and run counts are not
 * known beforehand, so a zero is written first and overwritten later. Field order must match the
 * read functions in TrackingStreamReader.cpp, because the bytes carry no field names.
 */
#include "platform/bodytracking/TrackingStreamWriter.h"

#include <bit>
#include <cstdint>

#include "platform/bodytracking/TrackingStreamFormat.h"

namespace orbek::bt {
namespace {

using Format = TrackingStreamFormat;

void putU8(std::string& out, uint8_t v) {
  out.push_back(static_cast<char>(v));
}
void putU16(std::string& out, uint16_t v) {
  putU8(out, static_cast<uint8_t>(v & 0xFF));
  putU8(out, static_cast<uint8_t>(v >> 8));
}
void putU32(std::string& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8)
    putU8(out, static_cast<uint8_t>((v >> shift) & 0xFF));
}
void putU64(std::string& out, uint64_t v) {
  for (int shift = 0; shift < 64; shift += 8)
    putU8(out, static_cast<uint8_t>((v >> shift) & 0xFF));
}
void putI32(std::string& out, int32_t v) {
  putU32(out, static_cast<uint32_t>(v));
}
void putF32(std::string& out, float v) {
  putU32(out, std::bit_cast<uint32_t>(v));
}
void putVector(std::string& out, const Vector3& v) {
  putF32(out, v.X);
  putF32(out, v.Y);
  putF32(out, v.Z);
}
void putPixel(std::string& out, uint16_t v) {
  putU16(out, v);
}
void putPixel(std::string& out, const Color3& c) {
  putU8(out, c.Red);
  putU8(out, c.Green);
  putU8(out, c.Blue);
}

// Opens a record; returns where its length goes, filled in by endRecord.
size_t beginRecord(std::string& out, uint8_t kind) {
  putU8(out, kind);
  // An index rather than a pointer, since the string may move its storage as the body is appended.
  const size_t lengthAt = out.size();
  putU32(out, 0);
  return lengthAt;
}
void endRecord(std::string& out, size_t lengthAt) {
  // The 4 bytes of the length field are not counted: with lengthAt 100 and a size of 124, the
  // length is 20.
  const auto length = static_cast<uint32_t>(out.size() - lengthAt - 4);
  for (int i = 0; i < 4; ++i)
    out[lengthAt + static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
}

void putSkeletons(std::string& out, const SkeletonData& data) {
  // The reader loops by this count, so it must equal the number of skeletons written below.
  putU8(out, static_cast<uint8_t>(data.NumUsers()));
  for (const Skeleton& skeleton : data.Skeletons()) {
    putI32(out, skeleton.ID);
    for (int type = 1; type <= Format::kRecordedJoints; ++type) {
      const Joint& joint = skeleton.GetJoint(static_cast<JointType>(type));
      putF32(out, joint.Confidence);
      putVector(out, joint.Real);
      putVector(out, joint.Proj);
      for (float m : joint.Orient.Matrix)
        putF32(out, m);
    }
  }
}

void putHand(std::string& out, const Hand& hand) {
  putF32(out, hand.X);
  putF32(out, hand.Y);
  putU8(out, hand.Click ? 1 : 0);
  putI32(out, hand.Pressure);
  putVector(out, hand.Real);
}

void putHands(std::string& out, const HandTrackerData& data) {
  putU8(out, static_cast<uint8_t>(data.NumUsers()));
  for (const UserHands& user : data.UsersHands()) {
    putI32(out, user.UserId);
    // Left only gives 1, right only 2, both 3. Hands must follow in that order, left first,
    // because readHands takes them so.
    putU8(out, static_cast<uint8_t>((user.LeftHand ? 1 : 0) | (user.RightHand ? 2 : 0)));
    if (user.LeftHand)
      putHand(out, *user.LeftHand);
    if (user.RightHand)
      putHand(out, *user.RightHand);
  }
}

void putGestures(std::string& out, const GestureData& data) {
  putU8(out, static_cast<uint8_t>(data.NumGestures()));
  for (const Gesture& gesture : data.Gestures()) {
    putI32(out, gesture.UserID);
    putU8(out, static_cast<uint8_t>(gesture.Type));
  }
}

// Size, then runs of equal pixels.
template <typename Pixel>
void putImage(std::string& out, const ImageFrame<Pixel>& image) {
  putU16(out, static_cast<uint16_t>(image.Cols()));
  putU16(out, static_cast<uint16_t>(image.Rows()));
  const size_t countAt = out.size();
  putU32(out, 0);
  const size_t total = static_cast<size_t>(image.Rows()) * static_cast<size_t>(image.Cols());
  const Pixel* pixels = image.Data();
  uint32_t runs = 0;
  // Each pass writes one run and jumps past it: pixels 7 7 7 0 become (3, 7) and (1, 0). A stretch
  // longer than kMaxRun continues as another run, which keeps the length within its 16 bits. Runs
  // ignore row ends.
  for (size_t i = 0; i < total;) {
    size_t length = 1;
    while (i + length < total && length < Format::kMaxRun && pixels[i + length] == pixels[i])
      ++length;
    putU16(out, static_cast<uint16_t>(length));
    putPixel(out, pixels[i]);
    ++runs;
    i += length;
  }
  for (int b = 0; b < 4; ++b)
    out[countAt + static_cast<size_t>(b)] = static_cast<char>((runs >> (8 * b)) & 0xFF);
}

void putIssues(std::string& out, const IssuesData& issues) {
  const auto sensor = issues.GetIssue<SensorIssue>();
  // Without a sensor issue the record is just this 0 byte, which still tells the reader that
  // issues were delivered.
  putU8(out, sensor ? 1 : 0);
  if (sensor)
    putF32(out, sensor->SilentSeconds);
}

template <typename Put, typename Data>
void putRecord(std::string& out, uint8_t kind, Put put, const Data& data) {
  const size_t lengthAt = beginRecord(out, kind);
  put(out, data);
  endRecord(out, lengthAt);
}

}  // namespace

// Call this once, before the first frame. The second 16-bit value is the flags field, which
// readHeader requires to be 0.
void TrackingStreamWriter::appendHeader(const FieldOfView& camera, std::string& out) {
  out.append(Format::kMagic, sizeof(Format::kMagic));
  putU16(out, Format::kVersion);
  putU16(out, 0);
  putF32(out, camera.horizontal);
  putF32(out, camera.vertical);
}

void TrackingStreamWriter::appendFrame(const SensorFrame& frame, std::string& out) {
  out.append(Format::kFrameMarker, sizeof(Format::kFrameMarker));
  putU64(out, frame.timestamp);
  // The count precedes the records, so it is summed from the flags. Each flag counted here needs
  // its own record below, or the reader would take the next frame's bytes for a record.
  const int records = int{frame.hasSkeletons} + int{frame.hasHands} + int{frame.hasGestures} +
                      int{frame.hasDepth} + int{frame.hasUser} + int{frame.hasColor} +
                      int{frame.hasIssues};
  putU8(out, static_cast<uint8_t>(records));
  if (frame.hasSkeletons)
    putRecord(out, Format::kSkeletons, putSkeletons, frame.skeletons);
  if (frame.hasHands)
    putRecord(out, Format::kHands, putHands, frame.hands);
  if (frame.hasGestures)
    putRecord(out, Format::kGestures, putGestures, frame.gestures);
  if (frame.hasDepth)
    putRecord(out, Format::kDepth, putImage<uint16_t>, frame.depth);
  if (frame.hasUser) {
    // Written without putRecord because the floor, its normal and the image are three puts inside
    // one record, in the order readUser expects.
    const size_t lengthAt = beginRecord(out, Format::kUser);
    putVector(out, frame.user.Floor());
    putVector(out, frame.user.FloorNormal());
    putImage<uint16_t>(out, frame.user);
    endRecord(out, lengthAt);
  }
  if (frame.hasColor)
    putRecord(out, Format::kColor, putImage<Color3>, frame.color);
  if (frame.hasIssues)
    putRecord(out, Format::kIssues, putIssues, frame.issues);
}

}  // namespace orbek::bt
