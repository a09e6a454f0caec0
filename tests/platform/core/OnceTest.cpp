/*
 * Checks a value that is made by its factory on first Get and then shared: concurrent first
 * callers cause one run, and a factory that throws leaves nothing behind.
 */
#include "platform/core/Once.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace platform::core {
namespace {

TEST(OnceTest, FactoryRunsOnceUnderConcurrentFirstUse) {
  std::atomic<int> runs{0};
  const Once<std::string> value([&] {
    runs.fetch_add(1);
    return std::string("made");
  });
  EXPECT_FALSE(value.IsCreated());

  std::vector<const std::string*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    // Each thread writes only its own slot; the addresses are compared later to show that all got
    // one object, not equal copies.
    threads.emplace_back([&, i] { seen[i] = &value.Get(); });
  }
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(runs.load(), 1);
  EXPECT_TRUE(value.IsCreated());
  for (const std::string* each : seen) EXPECT_EQ(each, &value.Get());
  EXPECT_EQ(value.Get(), "made");
}

TEST(OnceTest, FailedFactoryIsRunAgainOnNextUse) {
  int runs = 0;
  const Once<int> value([&] {
    // Only the first run throws, so the second Get has to call the factory again.
    if (++runs == 1) throw std::runtime_error("first try fails");
    return 42;
  });
  EXPECT_THROW(value.Get(), std::runtime_error);
  EXPECT_FALSE(value.IsCreated());
  EXPECT_EQ(value.Get(), 42);
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace platform::core
