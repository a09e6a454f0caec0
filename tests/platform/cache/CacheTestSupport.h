#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cache/CacheStore.h"
#include "platform/json/RecordOptions.h"
#include "platform/json/UnmappedMembers.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace platform::cache::test {

struct TokenReply {
  std::string AccessToken;
  int32_t ExpiresIn = 0;
  json::UnmappedMembers Others;
  bool operator==(const TokenReply&) const = default;
};
BOOST_DESCRIBE_STRUCT(TokenReply, (), (AccessToken, ExpiresIn, Others))
inline json::RecordOptions RecordOptionsOf(std::type_identity<TokenReply>) {
  return {.Members = {{"AccessToken", {.JsonName = "access_token"}},
                      {"ExpiresIn", {.JsonName = "expires_in"}}}};
}

struct Point {
  core::DateTime Date;
  std::optional<double> Value;
  bool operator==(const Point&) const = default;
};
BOOST_DESCRIBE_STRUCT(Point, (), (Date, Value))

struct ChartReply {
  std::vector<Point> Points;
  std::vector<int64_t> SubjectIds;
  bool operator==(const ChartReply&) const = default;
};
BOOST_DESCRIBE_STRUCT(ChartReply, (), (Points, SubjectIds))

using ios::tests::TempFolder;

enum class StoreKind { Memory, File, Protected };

// A store of the kind over files in the folder; the same folder gives the same entries again.
std::unique_ptr<CacheStore> MakeStore(StoreKind kind, const std::filesystem::path& folder);

// Every byte of every file in the folder.
std::string AllBytes(const std::filesystem::path& folder);

}  // namespace platform::cache::test
