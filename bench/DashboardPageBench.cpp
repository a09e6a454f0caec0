/*
 * Measures a carousel page over filled tables in two ways, building it with its first layout and
 * swiping through its children, and sets a plain fifty-row list page beside them. A shared fixture
 * fills the tables once per process, registers fake services in the global locator and owns the
 * screen the pages are shown on. A page loads its records after it is built, so both carousel
 * benchmarks pump the main loop until that load has ended before they go on. The locator is reset
 * when the fixture goes, so the services have to be registered again for each benchmark.
 */
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchScreen.h"
#include "bench/support/EntityTables.h"
#include "pages/DashboardCarouselPage.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/StackLayout.h"
#include "server/IBackgroundSyncService.h"
#include "server/ICurrentContextService.h"
#include "server/ISyncCoordinator.h"
#include "tests/support/FakeCurrentContext.h"
#include "tests/support/FakeSyncCoordinator.h"
#include "tests/support/MainLoopPump.h"

namespace {

using namespace velkaro;
using platform::locator::Locator;

constexpr int32_t Entities = 5000;
// The same rights go to the faked context service and to the page itself, so the two cannot
// disagree about what is allowed.
const std::vector<std::string> AllRights = {"HeatAlerts", "HealthAlerts", "Launcher"};

// The dashboard's tables filled, the services it reaches faked, the phone's window.
class DashboardBench {
 public:
  // Screen is a member, so it already exists when this body registers the services. The static
  // flag keeps a second fixture in the same process from filling the tables again.
  DashboardBench() {
    static bool filled = false;
    if (!filled) bench::FillEntityTables(Entities, [](int32_t index) { return index + 1; });
    filled = true;
    Locator::Current().RegisterConstant<ISyncCoordinator>(
        std::make_shared<testing::FakeSyncCoordinator>());
    Locator::Current().RegisterConstant<IBackgroundSyncService>(
        std::make_shared<testing::FakeBackgroundSync>());
    Locator::Current().RegisterConstant<ICurrentContextService>(
        std::make_shared<testing::FakeCurrentContext>(RightsSet{.RightNames = AllRights}));
  }
  // The body of a destructor runs before the members are destroyed, so the services are dropped
  // while Screen still exists.
  ~DashboardBench() { Locator::Current().Reset(); }

  std::shared_ptr<DashboardCarouselPage> Build() {
    return DashboardCarouselPage::Create(
        std::make_shared<const RightsSet>(RightsSet{.RightNames = AllRights}));
  }
  // Until the page's first load has reached every child.
  void AwaitLoad(const DashboardCarouselPage& page) {
    // Both conditions are needed: records must have arrived, and LoadCommand must be ready to
    // execute again. With empty tables the first would not come true.
    testing::PumpUntil([&] {
      return page.ViewModel->Records().Count() > 0 &&
             page.ViewModel->LoadCommand()->CanExecuteNow();
    });
    Screen.Settle();
  }

  bench::BenchScreen Screen;
};

// Making the carousel with its twelve children and laying out the first, as the root of its
// navigation page.
void BuildCarouselAndLayOutFirstChild(benchmark::State& state) {
  DashboardBench bench;
  for (auto _ : state) {
    // The measured part is building the page, making it the root and laying it out. The load it
    // starts is awaited in the paused part.
    auto page = bench.Build();
    bench.Screen.SetMainPage(std::make_shared<platform::ui::NavigationPage>(page));
    bench.Screen.harness.LayOut(bench::BenchScreen::Window.Width,
                                bench::BenchScreen::Window.Height);
    state.PauseTiming();
    bench.AwaitLoad(*page);
    // An empty page takes the carousel's place as root, and the reset below drops the local
    // reference. Settling then happens before the clock resumes, which keeps the teardown out of
    // the measurement.
    bench.Screen.SetMainPage(std::make_shared<platform::ui::ContentPage>());
    page.reset();
    bench.Screen.Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BuildCarouselAndLayOutFirstChild)->Unit(benchmark::kMillisecond);

// One swipe to the next child, laid out and drawn; from the last child back to the first.
void SwipeLayOutAndDrawEachChild(benchmark::State& state) {
  DashboardBench bench;
  const auto page = bench.Build();
  bench.Screen.Show(std::make_shared<platform::ui::NavigationPage>(page));
  bench.AwaitLoad(*page);
  for (auto _ : state) {
    // The last child has no next one to swipe to, so the page is set back to the first directly.
    // With twelve children, that is eleven swipes and then one jump.
    if (page->CurrentPage() == page->Children().back()) {
      page->SetCurrentPage(page->Children().front());
    } else {
      bench.Screen.harness.Swipe(*page, true);
    }
    bench.Screen.Settle();
  }
  state.counters["children"] = static_cast<double>(page->Children().size());
  state.counters["records"] = static_cast<double>(page->ViewModel->Records().Count());
}
BENCHMARK(SwipeLayOutAndDrawEachChild)->Unit(benchmark::kMillisecond);

// The landed screen benchmark's page, drawn the same way, for the ratio.
void ReferencePageWithFiftyRows(benchmark::State& state) {
  bench::BenchScreen screen;
  auto page = std::make_shared<platform::ui::ContentPage>();
  page->SetTitle("Readings");
  auto stack = std::make_shared<platform::ui::StackLayout>();
  auto heading = std::make_shared<platform::ui::Label>();
  heading->SetText("Last 50 readings");
  heading->SetFontSize(platform::ui::NamedSize::Large);
  auto list = std::make_shared<platform::ui::ListView>();
  list->SetRowHeight(14);
  // The template is a function that makes a new row on each call. The name is bound to the item
  // itself through ".", while the value is the same fixed text in each row.
  list->SetItemTemplate(platform::ui::DataTemplate([] {
    auto row = std::make_shared<platform::ui::StackLayout>();
    row->SetOrientation(platform::ui::StackOrientation::Horizontal);
    auto name = std::make_shared<platform::ui::Label>();
    name->SetBinding(platform::ui::Label::TextProperty, platform::ui::Binding{"."});
    auto value = std::make_shared<platform::ui::Label>();
    value->SetText("21.5 \u00B0C");
    row->Add(name);
    row->Add(value);
    auto cell = std::make_shared<platform::ui::ViewCell>();
    cell->SetView(row);
    return cell;
  }));
  std::vector<platform::core::Value> items;
  for (int i = 1; i <= 50; ++i) items.emplace_back("Sensor " + std::to_string(i));
  list->SetItems(std::move(items));
  stack->Add(heading);
  stack->Add(list);
  page->SetContent(stack);
  screen.Show(std::make_shared<platform::ui::NavigationPage>(page));
  // The page is built and shown once before the loop, so this measures repeated layout and drawing
  // without construction.
  for (auto _ : state) screen.LayOutAndDraw();
}
BENCHMARK(ReferencePageWithFiftyRows)->Unit(benchmark::kMillisecond);

}  // namespace
