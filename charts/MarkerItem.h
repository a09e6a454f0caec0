#pragma once

#include <string>

#include "charts/MarkerKind.h"
#include "platform/core/DateTime.h"

namespace velkaro {

// One record's part of a date marker: its local date, what it stands for and its text.
struct MarkerItem {
  platform::core::DateTime Date;
  MarkerKind Kind = MarkerKind::DatedText;
  std::string Text;
};

}  // namespace velkaro
