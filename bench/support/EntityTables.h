#pragma once

#include <cstdint>
#include <functional>

namespace velkaro::bench {

// The dashboard's tables of the local database, opened in a temporary device folder, filled with
// entities of order numbers made by the function from their index (0 onwards), each with a detail
// of a status kind that changes with the index and an event that half of the time has a parent.
// Logging is silenced first.
void FillEntityTables(int32_t entities, const std::function<int32_t(int32_t)>& orderNumber);

}  // namespace velkaro::bench
