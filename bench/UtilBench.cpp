// Sorting the lists the screens sort on the main thread: 10 000 entities by related date, newest
// first, with the order number as tie-break (the dashboard's ordered list), and 10 000 keys of
// numbers and words with the numeric-key comparer. Each aims to stay within 10 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "server/records/DetailRecord.h"
#include "server/records/MainEntityRecord.h"
#include "util/NumericStringComparer.h"
#include "util/SharedHelpers.h"

namespace {

using velkaro::MainEntityRecord;
using velkaro::SharedHelpers;

constexpr int Count = 10'000;

std::vector<std::shared_ptr<const MainEntityRecord>> Entities() {
  std::mt19937 random(7);
  std::vector<std::shared_ptr<const MainEntityRecord>> entities;
  for (int i = 0; i < Count; ++i) {
    auto entity = std::make_shared<MainEntityRecord>();
    entity->Number1 = i;
    entity->OptionalNumber1 = static_cast<int32_t>(random() % 5000);
    // A tenth without detail and some details without date, as the server's data has them.
    if (i % 10 != 0) {
      auto detail = std::make_shared<velkaro::DetailRecord>();
      if (i % 7 != 0) {
        detail->Optional1 = platform::core::DateTime(2024, 1, 1).AddMinutes(random() % 500'000);
      }
      entity->Ref8 = detail;
    }
    entities.push_back(std::move(entity));
  }
  return entities;
}

std::vector<std::optional<std::string>> Keys() {
  std::mt19937 random(11);
  std::vector<std::optional<std::string>> keys;
  for (int i = 0; i < Count; ++i) {
    switch (random() % 4) {
      case 0:
        keys.emplace_back("Pen " + std::to_string(random() % 300));
        break;
      case 1:
        keys.emplace_back(std::nullopt);
        break;
      default:
        keys.emplace_back(std::to_string(static_cast<int>(random() % 100'000) - 500));
    }
  }
  return keys;
}

void BM_SortEntitiesByRelatedDate(benchmark::State& state) {
  const auto entities = Entities();
  for (auto _ : state) {
    auto sorted = entities;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
      const int order = SharedHelpers::CompareRecords(*a, *b, 2);
      return (order != 0 ? order : SharedHelpers::CompareRecords(*a, *b, 0)) < 0;
    });
    benchmark::DoNotOptimize(sorted.data());
  }
}
BENCHMARK(BM_SortEntitiesByRelatedDate)->Unit(benchmark::kMillisecond);

void BM_SortNumericKeys(benchmark::State& state) {
  const auto keys = Keys();
  const velkaro::NumericStringComparer comparer;
  for (auto _ : state) {
    auto sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const auto& a, const auto& b) { return comparer.Compare(a, b) < 0; });
    benchmark::DoNotOptimize(sorted.data());
  }
}
BENCHMARK(BM_SortNumericKeys)->Unit(benchmark::kMillisecond);

}  // namespace
