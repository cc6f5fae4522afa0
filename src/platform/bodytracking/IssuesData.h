#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

namespace orbek::bt {

// The sensor stopped delivering frames (unplugged, or the sensor box unreachable).
struct SensorIssue {
  // How long the sensor has been silent when the issue is reported, seconds.
  float SilentSeconds = 0.0f;

  bool operator==(const SensorIssue&) const = default;
};

// The tracker's issue update (Tracker::onIssueUpdateEvent): the problems present now. An
// update without a SensorIssue after one with it means the sensor is back.
// Payload rules as for SkeletonData (valid in the handler; Clone() and Dispose()).
class IssuesData {
 public:
  IssuesData() = default;
  IssuesData(IssuesData&&) noexcept = default;
  IssuesData& operator=(IssuesData&&) noexcept = default;
  IssuesData(const IssuesData&) = delete;
  IssuesData& operator=(const IssuesData&) = delete;

  // The issue of that kind, empty when there is none: GetIssue<SensorIssue>().
  template <typename Issue>
  std::optional<Issue> GetIssue() const {
    static_assert(std::is_same_v<Issue, SensorIssue>, "the tracker reports sensor issues only");
    return sensor_;
  }
  uint64_t Timestamp() const { return timestamp_; }

  IssuesData Clone() const;
  void Dispose();
  bool IsDisposed() const { return disposed_; }

  // For back ends.
  void reset(uint64_t timestamp);
  void setSensorIssue(std::optional<SensorIssue> issue) { sensor_ = issue; }

  bool sameContent(const IssuesData& other) const {
    return timestamp_ == other.timestamp_ && sensor_ == other.sensor_;
  }

 private:
  std::optional<SensorIssue> sensor_;
  uint64_t timestamp_ = 0;
  bool disposed_ = false;
};

}  // namespace orbek::bt
