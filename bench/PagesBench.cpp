#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/support/BenchScreen.h"
#include "bench/support/EntityTables.h"
#include "pages/ReactiveListPage.h"
#include "pages/ReactiveListPageB.h"
#include "platform/locator/Locator.h"
#include "server/IBackgroundSyncService.h"
#include "server/ICurrentContextService.h"
#include "server/ISyncCoordinator.h"
#include "tests/support/FakeCurrentContext.h"
#include "tests/support/FakeSyncCoordinator.h"
#include "tests/support/MainLoopPump.h"
#include "viewmodels/dashboard/StoreJoinViewModel.h"
#include "viewmodels/dashboard/TitledDashboardItem.h"

namespace {

using namespace velkaro;
using platform::locator::Locator;

constexpr int32_t Entities = 500;
// Fifty of the order numbers hold the digit 9, the others none: typing it keeps fifty rows.
constexpr int32_t EveryTenth = 10;
constexpr const char* NarrowingKey = "9";

int32_t WithoutNine(int32_t index) {
  int32_t number = 0;
  for (int32_t found = -1; found < index;) {
    ++number;
    if (std::to_string(number).find('9') == std::string::npos) ++found;
  }
  return number;
}

int32_t OrderNumber(int32_t index) {
  return index % EveryTenth == 0 ? 90000 + index : WithoutNine(index);
}

// The dashboard's source loaded with the entities, over faked services, and one item of it.
class ListBench {
 public:
  ListBench() {
    bench::FillEntityTables(Entities, &OrderNumber);
    Locator::Current().RegisterConstant<ISyncCoordinator>(
        std::make_shared<testing::FakeSyncCoordinator>());
    Locator::Current().RegisterConstant<IBackgroundSyncService>(
        std::make_shared<testing::FakeBackgroundSync>());
    Locator::Current().RegisterConstant<ICurrentContextService>(
        std::make_shared<testing::FakeCurrentContext>(RightsSet{}));
  }
  ~ListBench() { Locator::Current().Reset(); }

  void Load() {
    std::atomic<bool> done{false};
    Source->LoadCommand()->Execute().Start().OnCompleted([&] { done = true; });
    testing::PumpUntil([&] { return done.load(); });
  }

  std::shared_ptr<StoreJoinViewModel> Source = StoreJoinViewModel::Create();
  std::shared_ptr<TitledDashboardItem> Item = std::make_shared<TitledDashboardItem>(Source);
  bench::BenchScreen Screen;
};

// One announcement of the entries (here a blank search text, which keeps them all): the list is
// reset, the window laid out and drawn.
void AnnouncementResetsLaysOutAndDraws(benchmark::State& state) {
  ListBench bench;
  const auto page = ReactiveListPageB::Create(bench.Item);
  bench.Load();
  bench.Screen.Show(page);
  bool blank = false;
  for (auto _ : state) {
    blank = !blank;
    bench.Item->SearchText.Set(blank ? " " : "");
    bench.Screen.Settle();
  }
  state.counters["rows"] = static_cast<double>(page->ItemsList->Items().size());
}
BENCHMARK(AnnouncementResetsLaysOutAndDraws)->Unit(benchmark::kMillisecond);

// One keystroke in the search bar narrowing all rows to fifty, laid out and drawn.
void KeystrokeNarrowsLaysOutAndDraws(benchmark::State& state) {
  ListBench bench;
  const auto page = ReactiveListPage::Create(bench.Item);
  bench.Load();
  bench.Screen.Show(page);
  for (auto _ : state) {
    state.PauseTiming();
    page->FilterBar->SetText("");
    bench.Screen.Settle();
    state.ResumeTiming();
    page->FilterBar->SetText(NarrowingKey);
    bench.Screen.Settle();
  }
  state.counters["rows"] = static_cast<double>(page->ItemsList->Items().size());
}
BENCHMARK(KeystrokeNarrowsLaysOutAndDraws)->Unit(benchmark::kMillisecond);

}  // namespace
