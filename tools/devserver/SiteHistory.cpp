/*
 * Clips a window to the history by taking the later start and the earlier end.
 */
#include "tools/devserver/SiteHistory.h"

#include <algorithm>

namespace velkaro::devserver {

std::optional<SiteHistory::Span> SiteHistory::Covered(platform::core::DateTime from,
                                                      platform::core::DateTime to,
                                                      platform::core::DateTime now) const {
  const Span span{std::max(from, start_), std::min(to, now)};
  // A window outside the history comes out reversed; one that touches it at a single instant is
  // kept as an empty-length span.
  if (span.To < span.From) return std::nullopt;
  return span;
}

}  // namespace velkaro::devserver
