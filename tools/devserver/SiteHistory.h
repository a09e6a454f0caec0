#pragma once

#include <optional>

#include "platform/core/DateTime.h"

namespace velkaro::devserver {

// The time the site has records of: from its start until now. Nothing happened before the start
// and nothing is measured ahead of now, so every reply built from a window covers only the part
// of the window inside the history.
class SiteHistory {
 public:
  // How far back the records go from the reference time: long enough for a year's comparison.
  static constexpr int Months = 18;

  explicit SiteHistory(platform::core::DateTime reference) : start_(reference.AddMonths(-Months)) {}

  platform::core::DateTime Start() const { return start_; }

  struct Span {
    platform::core::DateTime From;
    platform::core::DateTime To;
  };
  // The part of [from, to] between the start and now; none when they do not meet.
  std::optional<Span> Covered(platform::core::DateTime from, platform::core::DateTime to,
                              platform::core::DateTime now) const;

 private:
  platform::core::DateTime start_;
};

}  // namespace velkaro::devserver
