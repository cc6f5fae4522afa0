/*
 * Keeps the stereo switch as one file-local flag; setting it only stores the value for later
 * readers.
 */
#include "platform/xr/XRSettings.h"

#include "platform/core/ClassState.h"

namespace orbek {
namespace {

bool stereoEnabled = true;

ORBEK_CLASS_STATE([] { stereoEnabled = true; });

}  // namespace

bool XRSettings::enabled() {
  return stereoEnabled;
}

void XRSettings::setEnabled(bool enabled) {
  stereoEnabled = enabled;
}

}  // namespace orbek
