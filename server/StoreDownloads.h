#pragma once

#include <optional>

#include "platform/core/DateTime.h"
#include "platform/sql/Connection.h"
#include "server/SyncDownloads.h"

namespace velkaro {

// Writes a run's downloads into the local tables; run it inside the run's transaction, so a
// failure undoes every table's change together. With a start date the entities and events are
// changes, merged by key: the current ones (State, or the event's Number1, 1) are written, the
// others removed. Without one those two tables, like the other four in every run, are replaced by
// their current records. A key that comes twice keeps its later record. A subject keeps the mark
// its stored row had cleared; new subjects are marked. Events without a key are not stored.
void StoreDownloads(platform::sql::Connection& connection,
                    std::optional<platform::core::DateTime> lastSync, SyncDownloads downloads);

}  // namespace velkaro
