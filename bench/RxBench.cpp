/*
 * Measures two costs of the reactive types: telling 100 observers of one property change, and
 * changing one source item under a filtered, sorted list. Each benchmark builds its objects before
 * the loop, so only the change itself is timed.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/DerivedList.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/Property.h"
#include "platform/rx/WhenAny.h"

namespace {

using namespace platform::rx;

class Counter : public NotifyingObject {
 public:
  Property<int> Value{this, "Value"};
};

void PropertyChangeWithHundredObservers(benchmark::State& state) {
  Counter counter;
  CompositeDisposable observers;
  int64_t seen = 0;
  for (int i = 0; i < 100; ++i) {
    observers.Add(WhenAny(counter.Value).Subscribe([&seen](int v) { seen += v; }));
  }
  int next = 0;
  // Counting up gives each Set a value unlike the one before it.
  for (auto _ : state) counter.Value.Set(++next);
  benchmark::DoNotOptimize(seen);
}
BENCHMARK(PropertyChangeWithHundredObservers);

void FilteredSortedListAfterOneSourceChange(benchmark::State& state) {
  std::vector<int> items;
  // 10007 is prime, so the 10000 values are distinct and unsorted: 0, 7919, 5831, 3743 and so on.
  for (int i = 0; i < 10000; ++i) items.push_back((i * 7919) % 10007);
  ObservableList<int> source(items);
  DerivedList<int> derived(source, {.Filter = [](int n) { return n % 3 != 0; },
                                    .Comparer = [](int a, int b) { return a - b; }});
  int next = 0;
  for (auto _ : state) {
    const std::size_t index = static_cast<std::size_t>(next % 10000);
    // On the second pass index 1 goes from 7919 to 31; both pass the filter, but they sort far
    // apart.
    source.Replace(index, (next++ * 31) % 10007);
  }
  benchmark::DoNotOptimize(derived.Count());
}
BENCHMARK(FilteredSortedListAfterOneSourceChange);

}  // namespace
