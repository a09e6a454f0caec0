#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/DateTime.h"

namespace velkaro {

// A stored instant written with a one-placeholder format in local time, as the charts label
// theirs (a date of unspecified kind taken as universal); empty when there is none.
std::string LocalTimeText(std::string_view format,
                          const std::optional<platform::core::DateTime>& instant);

}  // namespace velkaro
