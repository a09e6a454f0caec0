#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::locator {

// A long text (a reply body, say) cut for a log line: at most maxBytes of it, never inside a
// UTF-8 sequence, followed by "…" when something was cut.
std::string TruncateForLog(std::string_view text, std::size_t maxBytes);

}  // namespace platform::locator
