// A recorded tracking stream of arbitrary bytes, opened through its file as a replay does:
// refused with a message or read frame by frame, never a crash; the file and the same bytes in
// memory always get the same answer (refusal, warning and frames).
#include <string>

#include "FuzzBody.h"
#include "FuzzSupport.h"
#include "platform/bodytracking/SensorFrame.h"
#include "platform/bodytracking/TrackingStreamReader.h"

namespace orbek::fuzz {

const char* const kBodyName = "recorded tracking stream";

void runBody(std::string_view bytes) {
  quietLogUnlessAsked();
  const std::filesystem::path file = scratchFolder() / "fuzzed.orbtrk";
  writeFile(file, bytes);

  bt::TrackingStreamReader fromFile;
  const bool opened = fromFile.openFile(file);
  bt::TrackingStreamReader fromMemory;
  const bool openedInMemory = fromMemory.open(std::string(bytes));
  if (opened != openedInMemory || fromFile.error() != fromMemory.error() ||
      fromFile.warning() != fromMemory.warning() ||
      fromFile.frameCount() != fromMemory.frameCount())
    fail("the file and its bytes in memory were judged differently");
  if (!opened) {
    if (fromFile.error().empty())
      fail("a refused stream gave no message");
    return;
  }
  if (fromFile.frameCount() == 0)
    fail("an opened stream has no frame");
  bt::SensorFrame frame;
  uint64_t previous = 0;
  for (size_t i = 0; i < fromFile.frameCount(); ++i) {
    if (fromFile.timestamp(i) < previous)
      fail("timestamps go backwards");
    if (fromFile.timestamp(i) != fromMemory.timestamp(i))
      fail("the file and its bytes in memory hold different frames");
    previous = fromFile.timestamp(i);
    fromFile.readFrame(i, frame);
  }
}

}  // namespace orbek::fuzz
