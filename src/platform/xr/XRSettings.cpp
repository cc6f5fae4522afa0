/*
 * Keeps the stereo switch in one file-local flag, which resetClassState puts back to its initial
 * true.
 */
#include "platform/xr/XRSettings.h"

namespace orbek {
namespace {

bool stereoEnabled = true;

}  // namespace

void XRSettings::resetClassState() {
  stereoEnabled = true;
}

bool XRSettings::enabled() {
  return stereoEnabled;
}

void XRSettings::setEnabled(bool enabled) {
  stereoEnabled = enabled;
}

}  // namespace orbek
