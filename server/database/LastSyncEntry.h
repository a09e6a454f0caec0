#pragma once

#include <string_view>

namespace velkaro {

// The entry of the object cache's user-account store that holds the date (a core::DateTime) from
// which the next synchronisation downloads changes. Removed whenever the local tables are made
// again, so the next synchronisation downloads everything.
struct LastSyncEntry {
  static constexpr std::string_view Key = "LastSyncEntry";
};

}  // namespace velkaro
