/*
 * Resolves a record's described names and its settings into one entry per member. The constructor
 * first makes the entries, then lays the settings over those they name, and only then derives JSON
 * names, columns and the primary key, since these depend on the settings.
 */
#include "platform/json/RecordInfo.h"

#include <algorithm>

#include "platform/core/Error.h"
#include "platform/core/TypeName.h"

namespace platform::json {
namespace {

// "velkaro::MainEntityRecord" -> "MainEntityRecord"
std::string PlainTypeName(const std::type_info& type) {
  const std::string name = core::DemangledName(type);
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

RecordInfo::RecordInfo(const std::type_info& type, std::vector<std::string_view> names,
                       RecordOptions options)
    : table_(options.Table.empty() ? PlainTypeName(type) : std::string(options.Table)),
      naming_(options.Naming) {
  members_.reserve(names.size());
  for (const auto name : names) {
    MemberInfo member;
    member.Name = name;
    members_.push_back(std::move(member));
  }
  // Two settings for the same member do not merge: the later one replaces the earlier as a whole.
  for (auto& [name, memberOptions] : options.Members) {
    auto found = std::find_if(members_.begin(), members_.end(),
                              [&](const MemberInfo& m) { return m.Name == name; });
    if (found == members_.end()) {
      throw core::InvalidOperationError("Record " + table_ + " has settings for member " +
                                        std::string(name) + ", which it does not describe.");
    }
    found->Options = std::move(memberOptions);
  }
  for (std::size_t i = 0; i < members_.size(); ++i) {
    MemberInfo& member = members_[i];
    const MemberOptions& settings = member.Options;
    // An explicit JsonName wins over the record's own naming, and that over the policy asked for.
    // For "ExpiresIn" without either, the slots hold "expiresIn" and "ExpiresIn"; a record naming
    // of AsDeclared puts "ExpiresIn" in both.
    for (auto policy : {NamingPolicy::CamelCase, NamingPolicy::AsDeclared}) {
      member.jsonNames_[static_cast<std::size_t>(policy)] =
          !settings.JsonName.empty() ? std::string(settings.JsonName)
                                     : ApplyNaming(naming_.value_or(policy), member.Name);
    }
    member.Column =
        settings.Column.empty() ? std::string(member.Name) : std::string(settings.Column);
    if (settings.PrimaryKey) {
      if (primaryKey_) {
        throw core::InvalidOperationError("Record " + table_ + " has more than one primary key.");
      }
      primaryKey_ = i;
    }
  }
}

// Compares declared names, not JSON or column names. The result points into members_, and null
// means no such member.
const MemberInfo* RecordInfo::Find(std::string_view name) const {
  for (const auto& member : members_) {
    if (member.Name == name) return &member;
  }
  return nullptr;
}

}  // namespace platform::json
