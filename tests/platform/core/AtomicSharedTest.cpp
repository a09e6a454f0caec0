/*
 * Checks that AtomicShared hands out snapshots that later changes leave alone, and that updates
 * from several threads all arrive. The value behind the pointer is const, so a change means
 * putting a new object in its place.
 */
#include "platform/core/AtomicShared.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace platform::core {
namespace {

TEST(AtomicSharedTest, ReadersKeepTheirSnapshotAcrossASwap) {
  AtomicShared<std::map<int, int>> map(
      std::make_shared<const std::map<int, int>>(std::map<int, int>{{1, 10}}));
  const auto before = map.Load();
  const auto old = map.Exchange(std::make_shared<const std::map<int, int>>());
  // Compares pointers: Exchange returns the very object that Load gave, not an equal copy.
  EXPECT_EQ(old, before);
  EXPECT_EQ(before->at(1), 10);
  EXPECT_TRUE(map.Load()->empty());

  AtomicShared<int> empty;
  EXPECT_EQ(empty.Load(), nullptr);
}

TEST(AtomicSharedTest, ConcurrentUpdatesLoseNoChange) {
  AtomicShared<std::vector<int>> list(std::make_shared<const std::vector<int>>());
  constexpr int Threads = 4;
  constexpr int PerThread = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < PerThread; ++i) {
        // Copies the current list before adding to it, since others may still hold the old one.
        list.Update([&](const std::shared_ptr<const std::vector<int>>& current) {
          auto next = std::make_shared<std::vector<int>>(*current);
          next->push_back(t * PerThread + i);
          return std::shared_ptr<const std::vector<int>>(std::move(next));
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 4 threads times 250 appends makes 1000; a lost update would leave fewer.
  EXPECT_EQ(list.Load()->size(), static_cast<size_t>(Threads * PerThread));
}

}  // namespace
}  // namespace platform::core
