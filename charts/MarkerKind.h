#pragma once

#include <boost/describe/enum.hpp>

namespace velkaro {

// What a date marker item stands for; the two-source markers take their colour from it.
enum class MarkerKind {
  HighlightedEvent = 0,
  OtherEvent = 1,
  DatedText = 2,
};

BOOST_DESCRIBE_ENUM(MarkerKind, HighlightedEvent, OtherEvent, DatedText)

}  // namespace velkaro
