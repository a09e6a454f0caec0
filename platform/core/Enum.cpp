/*
 * Keeps one process-wide table of enum descriptions, keyed by type, and answers lookups by number
 * or name on each description. Registration and Find take the same mutex, while the lookups on an
 * EnumInfo need no lock because they only read its members.
 */
#include "platform/core/Enum.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/Text.h"

namespace platform::core {
namespace {

struct EnumRegistry {
  std::mutex mutex;
  // Held by pointer and never erased, so references handed out stay valid after the lock is
  // released and the map grows.
  std::map<std::type_index, std::unique_ptr<EnumInfo>> infos;
};

EnumRegistry& TheEnumRegistry() {
  static EnumRegistry registry;
  return registry;
}

}  // namespace

EnumInfo::EnumInfo(std::type_index type, std::string typeName, bool isInt32,
                   std::vector<EnumMember> members, std::optional<int64_t> defaultMember)
    : type_(type),
      typeName_(std::move(typeName)),
      isInt32_(isInt32),
      members_(std::move(members)),
      defaultMember_(defaultMember) {}

const EnumInfo& EnumInfo::Register(EnumInfo info) {
  EnumRegistry& registry = TheEnumRegistry();
  std::lock_guard lock(registry.mutex);
  auto& slot = registry.infos[info.Type()];
  // The first registration of a type wins; a later one is dropped and gets the existing entry
  // back.
  if (!slot) slot = std::make_unique<EnumInfo>(std::move(info));
  return *slot;
}

const EnumInfo* EnumInfo::Find(std::type_index type) {
  EnumRegistry& registry = TheEnumRegistry();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.infos.find(type);
  return found == registry.infos.end() ? nullptr : found->second.get();
}

std::vector<EnumMember> EnumInfo::MembersAscending() const {
  std::vector<EnumMember> result = members_;
  // Stability matters for aliases: A=2, B=0, C=2 becomes B, A, C.
  std::stable_sort(result.begin(), result.end(),
                   [](const EnumMember& a, const EnumMember& b) { return a.Number < b.Number; });
  return result;
}

const EnumMember* EnumInfo::FindNumber(int64_t number) const {
  const auto found = std::find_if(members_.begin(), members_.end(),
                                  [&](const EnumMember& m) { return m.Number == number; });
  return found == members_.end() ? nullptr : &*found;
}

const EnumMember* EnumInfo::FindName(std::string_view name, bool ignoreCase) const {
  // When case is ignored, an earlier member differing only in case wins over a later exact match.
  const auto found = std::find_if(members_.begin(), members_.end(), [&](const EnumMember& m) {
    return ignoreCase ? EqualsAsciiIgnoreCase(m.Name, name) : m.Name == name;
  });
  return found == members_.end() ? nullptr : &*found;
}

std::string EnumInfo::NameOf(int64_t number) const {
  const EnumMember* member = FindNumber(number);
  return member != nullptr ? member->Name : std::to_string(number);
}

}  // namespace platform::core
