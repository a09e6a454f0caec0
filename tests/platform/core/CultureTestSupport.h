/*
 * Gives tests a short way to pass the invariant culture.
 */
#pragma once

#include "platform/core/Culture.h"

namespace platform::core::testing {

inline const Culture& Inv() { return Culture::Invariant(); }

}  // namespace platform::core::testing
