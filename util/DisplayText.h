#pragma once

#include <string>

#include "platform/core/Value.h"

namespace velkaro {

// What the user sees for an enumeration member: the member's description, else its name; the
// digits of a number that is no member; the empty text for no value. InvalidCastError for a value
// that is no enumeration member.
std::string DisplayText(const platform::core::Value& value);

}  // namespace velkaro
