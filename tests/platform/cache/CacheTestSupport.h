#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cache/CacheStore.h"
#include "platform/json/RecordOptions.h"
#include "platform/json/UnmappedMembers.h"
#include "platform/locator/CapturingSink.h"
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

// Its name, as the names of the tests over each kind hold it.
std::string StoreKindName(StoreKind kind);
void PrintTo(StoreKind kind, std::ostream* out);

// A store of the kind over files in the folder; the same folder gives the same entries again.
std::unique_ptr<CacheStore> MakeStore(StoreKind kind, const std::filesystem::path& folder);

// Every byte of every file in the folder.
std::string AllBytes(const std::filesystem::path& folder);

// Takes what the process logs while it lives.
class CapturedLogs {
 public:
  CapturedLogs();
  ~CapturedLogs();
  CapturedLogs(const CapturedLogs&) = delete;
  CapturedLogs& operator=(const CapturedLogs&) = delete;

  std::size_t Errors() const;

 private:
  std::shared_ptr<locator::CapturingSink> sink_ = std::make_shared<locator::CapturingSink>();
};

}  // namespace platform::cache::test
