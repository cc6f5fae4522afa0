#pragma once

#include <cstddef>
#include <cstdint>

namespace orbek::bt {

// The constants of our recorded tracking stream, format version 1 (docs/tracking-stream.md
// describes the layout). Little-endian throughout.
struct TrackingStreamFormat {
  static constexpr char kMagic[8] = {'O', 'R', 'B', 'E', 'K', 'T', 'R', 'K'};
  static constexpr uint16_t kVersion = 1;
  // Magic, version, flags (0), horizontal and vertical field of view.
  static constexpr size_t kHeaderSize = 8 + 2 + 2 + 4 + 4;
  static constexpr char kFrameMarker[2] = {'F', 'R'};
  // Marker, timestamp, record count.
  static constexpr size_t kFrameHeaderSize = 2 + 8 + 1;
  // Kind, length.
  static constexpr size_t kRecordHeaderSize = 1 + 4;

  // Record kinds, one byte each.
  static constexpr uint8_t kSkeletons = 'S';
  static constexpr uint8_t kHands = 'H';
  static constexpr uint8_t kGestures = 'G';
  static constexpr uint8_t kDepth = 'D';
  static constexpr uint8_t kUser = 'U';
  static constexpr uint8_t kColor = 'C';
  static constexpr uint8_t kIssues = 'I';

  // The skeleton record lists joints 1 to 24 in type order.
  static constexpr int kRecordedJoints = 24;
  // The longest run of equal pixels one run entry holds.
  static constexpr uint32_t kMaxRun = 0xFFFF;

  // "skeleton", "hands", ... for messages; "record" for an unknown kind.
  static const char* kindName(uint8_t kind);
};

}  // namespace orbek::bt
