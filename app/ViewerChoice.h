#pragma once

#include <optional>
#include <ostream>

#include "platform/xr/ViewerProfile.h"

namespace orbek {

// The viewer the split view is drawn for, kept between runs as the VR mode is: one asked for
// on the command line is stored and used; otherwise the stored one is used ("none" at first).
// A shipped viewer is stored by its place in the list under "Viewer"; a viewer read from a
// file is copied into the data folder, so the game needs the file only once.
class ViewerChoice {
 public:
  static constexpr const char* kViewerKey = "Viewer";
  static constexpr const char* kOwnViewerFile = "viewer.json";

  // Problems (a stored viewer that cannot be read, one that cannot be kept) go to `err` as
  // one line each; the run goes on with what could be had.
  static ViewerProfile choose(const std::optional<ViewerProfile>& asked, std::ostream& err);
};

}  // namespace orbek
