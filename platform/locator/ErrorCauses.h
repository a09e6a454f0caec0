#pragma once

#include <cstddef>
#include <exception>
#include <string>

namespace platform::locator {

// At most this many inner errors are written for one line, each message cut to MaxCauseBytes.
inline constexpr std::size_t MaxCauses = 8;
inline constexpr std::size_t MaxCauseBytes = 400;

// What lies under an error, for its log line: " > Type: message" for the inner error of a
// core::Error, and the members of an AggregateError in brackets, " [Type: message; ...]", each
// followed by its own causes. Empty when the error has none; " …" marks errors left out.
std::string CausesOf(const std::exception& error);

}  // namespace platform::locator
