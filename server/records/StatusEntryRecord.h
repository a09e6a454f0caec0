#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/DateTime.h"
#include "server/records/StatusKind.h"

namespace velkaro {

// A dated status entry with its colour, display text and kind name.
struct StatusEntryRecord {
  // The status whose entries are highlighted.
  static constexpr std::string_view HighlightedStatus = "open";

  platform::core::DateTime Date{};
  std::optional<std::string> Status{};
  std::optional<StatusKind> Kind{};
  std::optional<std::string> Text2{};
  std::optional<std::string> Text3{};

  // Orange for the highlighted status, white otherwise.
  platform::core::Color StatusColor() const;
  std::string StatusText() const;
  // The member name of Kind; none without a kind.
  std::optional<std::string> KindName() const;
};

// The computed members are listed for bindings; JSON and SQL map the data members alone.
BOOST_DESCRIBE_STRUCT(StatusEntryRecord, (),
                      (Date, Status, Kind, Text2, Text3, StatusColor, StatusText, KindName))

}  // namespace velkaro
