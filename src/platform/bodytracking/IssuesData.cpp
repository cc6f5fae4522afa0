/*
 * Copies, empties and restarts an issue update that holds at most one sensor issue.
 */
#include "platform/bodytracking/IssuesData.h"

namespace orbek::bt {

IssuesData IssuesData::Clone() const {
  IssuesData copy;
  copy.sensor_ = sensor_;
  copy.timestamp_ = timestamp_;
  copy.disposed_ = disposed_;
  return copy;
}

void IssuesData::Dispose() {
  sensor_.reset();
  timestamp_ = 0;
  disposed_ = true;
}

// Drops the previous issue, so setSensorIssue must come after this.
void IssuesData::reset(uint64_t timestamp) {
  sensor_.reset();
  timestamp_ = timestamp;
  disposed_ = false;
}

}  // namespace orbek::bt
