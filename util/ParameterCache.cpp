/*
 * Reads parameters from the local database into a map keyed by group and name, and shares it
 * between threads as an immutable snapshot. Lookups by name read the table anew; LoadParameters
 * can settle for the map already installed.
 */
#include "util/ParameterCache.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/AtomicShared.h"
#include "platform/core/Enum.h"
#include "platform/sql/TableQuery.h"
#include "server/database/LocalDatabase.h"
#include "server/records/FlattenedRow.h"

namespace velkaro {
namespace {

using ParameterMap = std::map<std::pair<std::string, std::string>, double>;

platform::core::AtomicShared<ParameterMap>& Current() {
  static platform::core::AtomicShared<ParameterMap> current;
  return current;
}

// Rows without a group or a name match no member and are left out.
std::shared_ptr<const ParameterMap> ReadParameters() {
  auto map = std::make_shared<ParameterMap>();
  // When two rows share a group and name, the one read later wins.
  LocalDatabase::Connection().Table<FlattenedRow>().ForEach([&](FlattenedRow&& row) {
    if (!row.ParentKey || !row.ChildText) return;
    (*map)[{std::move(*row.ParentKey), std::move(*row.ChildText)}] = row.ChildValue;
  });
  return map;
}

// The map is complete before it is stored, so other threads never see it half filled; if reading
// throws, the previous map stays.
std::shared_ptr<const ParameterMap> Reload() {
  auto map = ReadParameters();
  Current().Store(map);
  return map;
}

}  // namespace

// Member names serve as the keys, so renaming one stops its rows from matching.
double ParameterCache::GetParameter(ParameterGroup group, ParameterId id, double defaultValue) {
  return GetParameterByName(platform::core::EnumName(group), platform::core::EnumName(id),
                            defaultValue);
}

double ParameterCache::GetParameterByName(std::string_view groupName,
                                          std::string_view parameterName, double defaultValue) {
  // Answered from the map this lookup read, whatever another thread installs meanwhile.
  const auto map = Reload();
  const auto found = map->find({std::string(groupName), std::string(parameterName)});
  // A stored 0 is returned as 0; the default is only for a missing pair.
  return found == map->end() ? defaultValue : found->second;
}

void ParameterCache::LoadParameters(bool reload) {
  if (!reload && Current().Load()) return;
  Reload();
}

}  // namespace velkaro
