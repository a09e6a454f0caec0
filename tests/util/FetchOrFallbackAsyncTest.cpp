/*
 * Checks that a cached value is returned when it can be read and the caller's fallback in every
 * other tested case: a missing key, an expired entry, a value of another type and a failing read.
 * The main loop runs each operation to its end before the next starts.
 */
#include "util/FetchOrFallbackAsync.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/async/MainLoop.h"
#include "platform/cache/CacheOperation.h"
#include "platform/cache/SqliteBackend.h"
#include "platform/core/TimeSpan.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro {
namespace {

TEST(FetchOrFallbackAsyncTest, TheStoredValueElseTheFallbackForAnyFailure) {
  const platform::ios::tests::TempFolder folder;
  platform::cache::CacheStore store(
      "settings", std::make_unique<platform::cache::SqliteBackend>(folder.File("settings.db")));
  auto& loop = platform::async::MainLoop::Instance();
  loop.RunUntil(store.Insert("unit", std::string("Fahrenheit")));
  // A lifetime of zero means that the entry has expired by the time it is read.
  loop.RunUntil(store.Insert("stale", std::string("old"), platform::core::TimeSpan()));
  loop.RunUntil(store.Insert("number", 12));

  EXPECT_EQ(loop.RunUntil(FetchOrFallbackAsync<std::string>(store, "unit", "Celsius")),
            "Fahrenheit");
  EXPECT_EQ(loop.RunUntil(FetchOrFallbackAsync<std::string>(store, "missing", "Celsius")),
            "Celsius");
  EXPECT_EQ(loop.RunUntil(FetchOrFallbackAsync<std::string>(store, "stale", "Celsius")), "Celsius");
  EXPECT_EQ(loop.RunUntil(FetchOrFallbackAsync<std::string>(store, "number", "Celsius")),
            "Celsius");
  // The key "unit" was read successfully above, so only the forced failure can explain the
  // fallback here.
  store.FailNext(platform::cache::CacheOperation::Read);
  EXPECT_EQ(loop.RunUntil(FetchOrFallbackAsync<std::string>(store, "unit", "Celsius")), "Celsius");
}

}  // namespace
}  // namespace velkaro
