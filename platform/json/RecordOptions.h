#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/NamingPolicy.h"

namespace platform::json {

class IJsonConverter;

// Settings of one described member. Members without settings use the defaults.
struct MemberOptions {
  // JSON name in place of the one the naming policy gives.
  std::string_view JsonName{};
  // Column name in place of the member name.
  std::string_view Column{};
  // Neither read from nor written to JSON, and no column (computed values, joined links).
  bool Ignored = false;
  // Travels in JSON but has no column.
  bool NotStored = false;
  // Has a column but never travels in JSON: a key the database numbers for rows made on the
  // device, which the server neither sends nor receives.
  bool ColumnOnly = false;
  // A JSON object without the member is a JsonError instead of a record with the default.
  bool Required = false;
  bool PrimaryKey = false;
  // An integer primary key the database numbers for rows created on the device.
  bool AutoIncrement = false;
  bool Indexed = false;
  std::shared_ptr<const IJsonConverter> Converter{};
};

// Settings of a described record, kept beside its description:
//
//   BOOST_DESCRIBE_STRUCT(TokenReply, (), (AccessToken, ExpiresIn, Others))
//   inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<TokenReply>) {
//     return {.Members = {{"AccessToken", {.JsonName = "access_token"}}}};
//   }
//
// The function is found through the record's namespace; only members with settings are listed.
struct RecordOptions {
  // Table name in place of the type's name.
  std::string_view Table{};
  // Naming of this record's members in place of the serializer's.
  std::optional<NamingPolicy> Naming{};
  std::vector<std::pair<std::string_view, MemberOptions>> Members{};
};

template <class T>
concept HasRecordOptions = requires {
  RecordOptionsOf(std::type_identity<T>{});
};

}  // namespace platform::json
