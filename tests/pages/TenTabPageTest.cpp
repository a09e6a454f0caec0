/*
 * Exercises a tabbed page made from a rights set, a list of entities, a selected entity and a tab
 * number. The tests open it through one fixture helper, which creates the page, shows it in a
 * navigation page and lets pending work settle, and then compare its tabs, titles, view models or
 * telemetry with what is expected. Platform and system version are static state shared by all
 * tests, so a test that needs a certain layout sets it before opening the page. Services go into
 * the locator before the page is made, and the server behind them is a fake whose charts get empty
 * replies.
 */
#include "pages/TenTabPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pages/views/ImageNames.h"
#include "platform/async/VirtualClock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/ios/app/DeviceInfo.h"
#include "platform/locator/Locator.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationPage.h"
#include "resources/TextResourceSet1.h"
#include "server/ICurrentContextService.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/support/CapturedTelemetry.h"
#include "tests/support/EmptyChartAnswers.h"
#include "tests/support/FakeCurrentContext.h"
#include "tests/support/FakeServerApi.h"
#include "tests/support/FakeServerApiClientProvider.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "util/TelemetryService.h"
#include "viewmodels/IconNames.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::ios::DeviceInfo;
using platform::ios::SystemVersion;
using RecordPtr = TenTabPage::RecordPtr;

// A fixed UTC time keeps the entities the same whatever the day the tests run.
const platform::core::DateTime TabDay(2026, 3, 4, 12, 0, 0, 0, platform::core::DateTimeKind::Utc);

// The number times 100 is what the page shows as its title, so entity 12 gives "1200". Two calls
// with one number make equal but separate records, which the stale row test relies on.
RecordPtr TabEntity(int32_t number) {
  auto entity = std::make_shared<MainEntityRecord>();
  entity->Number1 = number;
  entity->OptionalNumber1 = number * 100;
  auto detail = std::make_shared<DetailRecord>();
  detail->Optional1 = TabDay;
  detail->Optional3 = TabDay;
  entity->Ref8 = std::move(detail);
  return entity;
}

// An empty list still yields a rights object, which is a different input from the null pointer one
// test passes to Open.
std::shared_ptr<const RightsSet> SharedRights(std::vector<std::string> names) {
  RightsSet rights;
  rights.RightNames = std::move(names);
  return std::make_shared<const RightsSet>(std::move(rights));
}

// Together these three bring up all six tabs; leaving some out is how the cases make tabs absent.
const std::vector<std::string> TabRights = {"EntityDetails", "EntityPeriods", "EntityCommands"};

struct Device {
  const char* Platform;
  SystemVersion Version;
};
// The three layouts arrange tabs 3 and 4 differently: iOS 14 nests them in a page of their own,
// iOS 11 puts them last with a top padding, and Android keeps them in number order.
const Device ModernIOS{ui::Device::kIOS, {14, 0}};
const Device OlderIOS{ui::Device::kIOS, {11, 0}};
const Device Android{ui::Device::kAndroid, {14, 0}};

// The page's children by tab number; the nested page as "N(3 4)", a tab with the top padding
// with a "+".
std::string TabOrder(const TenTabPage& page) {
  // The position in this array is the tab number that gets printed. A tab the page did not make is
  // null here.
  const std::shared_ptr<ui::Page> tabs[] = {page.Tab0, page.Tab1, page.Tab2,
                                            page.Tab3, page.Tab4, page.Tab5};
  const auto name = [&](const std::shared_ptr<ui::Page>& child) {
    for (int i = 0; i < 6; ++i) {
      // The null check keeps an absent tab from matching anything. Children are matched by
      // identity, and a top padding of exactly 40 adds the plus sign.
      if (tabs[i] && tabs[i] == child) {
        return std::to_string(i) + (child->Padding().Top == 40 ? "+" : "");
      }
    }
    // A child that is none of the six still leaves a mark, so an unexpected page makes the
    // comparison fail instead of going unnoticed.
    return std::string("?");
  };
  std::string order;
  for (const auto& child : page.Children()) {
    if (!order.empty()) order += " ";
    if (child == page.NestedTabs) {
      order += "N(";
      // The inner names are joined without a space, so tabs 3 and 4 come out as N(34), the form
      // the case table uses.
      for (const auto& inner : page.NestedTabs->Children()) order += name(inner);
      order += ")";
    } else {
      order += name(child);
    }
  }
  return order;
}

// The names of the events sent, in order.
class RecordedTelemetry final : public TelemetryService {
 public:
  // The properties are dropped, as the test using this class compares names alone.
  void TrackEvent(std::string name, platform::telemetry::TelemetryProperties) override {
    names.push_back(std::move(name));
  }
  std::vector<std::string> names;
};

class TenTabPageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    testing::TemporaryLocalDatabase::EnsureOpen();
    // The base TearDown resets the locator, so the provider has to be registered anew for each
    // test, before its body makes a page.
    platform::locator::Locator::Current().RegisterConstant<IServerApiClientProvider>(provider);
    testing::AnswerChartsWithEmptyReplies(*api);
  }
  void TearDown() override {
    // The fixture lets go of its page before the base pumps the remaining work and resets the
    // locator. The application may still hold the page at this point.
    page.reset();
    PageFixture::TearDown();
    // The layout outlives the fixture, so without this an Android or iOS 11 case would leak into
    // the next test.
    Use(ModernIOS);
  }

  // Call it before Open, because the tabs are already arranged when Open returns.
  static void Use(const Device& layout) {
    ui::Device::SetRuntimePlatform(layout.Platform);
    DeviceInfo::SetSystemVersion(layout.Version);
  }
  // May be called repeatedly in one test: the new page replaces the old one both in the fixture
  // and as the main page. The tab number must lie in 0 to 5, or Create throws.
  void Open(std::shared_ptr<const RightsSet> rights, std::vector<RecordPtr> entities,
            RecordPtr selected, int32_t tab = 0) {
    page = TenTabPage::Create(std::move(rights), std::move(entities), std::move(selected), tab);
    // The navigation page around it gives the toolbar items a place, so the stepping test can tap
    // them.
    Show(std::make_shared<ui::NavigationPage>(page));
    Settle();
  }

  // Members are initialised in order of declaration, so this must stay above the provider, which
  // is built from it.
  std::shared_ptr<testing::FakeServerApi> api = std::make_shared<testing::FakeServerApi>();
  std::shared_ptr<testing::FakeServerApiClientProvider> provider =
      std::make_shared<testing::FakeServerApiClientProvider>(api);
  std::shared_ptr<TenTabPage> page;
};

// EntityPeriods alone adds tabs 3 and 4 to the two that are always expected, and the full set adds
// 2 and 5 as well. On iOS 11 tab 5 comes before the padded tabs 3 and 4, hence "0 1 2 5 3+ 4+".
TEST_F(TenTabPageTest, TheRightsAndTheLayoutChooseTheTabs) {
  struct Case {
    const char* Name;
    Device On;
    std::vector<std::string> Rights;
    const char* Order;
  };
  const Case cases[] = {
      {"no rights, iOS 14", ModernIOS, {}, "0 1"},
      {"no rights, iOS 11", OlderIOS, {}, "0 1"},
      {"no rights, Android", Android, {}, "0 1"},
      {"periods alone, iOS 14", ModernIOS, {"EntityPeriods"}, "0 1 N(34)"},
      {"periods alone, iOS 11", OlderIOS, {"EntityPeriods"}, "0 1 3+ 4+"},
      {"periods alone, Android", Android, {"EntityPeriods"}, "0 1 3 4"},
      {"all, iOS 14", ModernIOS, TabRights, "0 1 2 N(34) 5"},
      {"all, iOS 11", OlderIOS, TabRights, "0 1 2 5 3+ 4+"},
      {"all, Android", Android, TabRights, "0 1 2 3 4 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Use(c.On);
    const RecordPtr entity = TabEntity(3);
    Open(SharedRights(c.Rights), {entity}, entity);
    EXPECT_EQ(TabOrder(*page), c.Order);
    EXPECT_EQ(page->CurrentPage(), page->Tab0);
    EXPECT_EQ(page->OffscreenPageLimit(), TenTabPage::TabLimit);
    EXPECT_FALSE(page->IsSwipePagingEnabled());
    // Just the iOS 14 cases with EntityPeriods have a nested page; the order string has already
    // checked whether it should be there.
    if (page->NestedTabs) {
      EXPECT_EQ(page->NestedTabs->Title(), TextResourceSet1::ColumnChartsTabText().value_or(""));
      EXPECT_EQ(page->NestedTabs->IconImageSource().File, IconNames::Chart);
    }
    EXPECT_TRUE(TabsShown(Screenshot(), *page));
  }
}

TEST_F(TenTabPageTest, NoRightsObjectShowsTheTwoTabsOfEveryone) {
  const RecordPtr entity = TabEntity(4);
  // Tab 2 is a valid number, so Create accepts it, but the page has no such tab and stays on its
  // first one.
  Open(nullptr, {entity}, entity, 2);
  EXPECT_EQ(TabOrder(*page), "0 1");
  EXPECT_EQ(page->CurrentPage(), page->Tab0) << "tab 2 is absent";
}

TEST_F(TenTabPageTest, SelectTabShowsTheTabOrChangesNothingAndRefusesOtherNumbers) {
  struct Case {
    const char* Name;
    Device On;
    std::vector<std::string> Rights;
    int32_t Index;
    int Current;
    int Nested;
  };
  // -1: the nested page; 9: no nested page.
  const Case cases[] = {
      {"details", ModernIOS, TabRights, 0, 0, 9},
      {"periods", ModernIOS, TabRights, 1, 1, 9},
      {"recent chart", ModernIOS, TabRights, 2, 2, 9},
      {"first column chart, nested", ModernIOS, TabRights, 3, -1, 3},
      {"second column chart, nested", ModernIOS, TabRights, 4, -1, 4},
      {"second column chart, Android", Android, TabRights, 4, 4, 9},
      {"temperature chart", ModernIOS, TabRights, 5, 5, 9},
      {"absent tab", ModernIOS, {}, 3, 1, 9},
      {"absent tab 5", Android, {"EntityPeriods"}, 5, 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Use(c.On);
    const RecordPtr entity = TabEntity(5);
    // Opening on tab 1 tells a selection that changes nothing from one that falls back to tab 0.
    Open(SharedRights(c.Rights), {entity}, entity, 1);
    page->SelectTab(c.Index);
    const std::shared_ptr<ui::Page> tabs[] = {page->Tab0, page->Tab1, page->Tab2,
                                              page->Tab3, page->Tab4, page->Tab5};
    // The nested number is read on this branch alone, so the 9 in the other cases never indexes
    // the array.
    if (c.Current < 0) {
      EXPECT_EQ(page->CurrentPage(), page->NestedTabs);
      EXPECT_EQ(page->NestedTabs->CurrentPage(), tabs[c.Nested]);
    } else {
      EXPECT_EQ(page->CurrentPage(), tabs[c.Current]);
    }
  }
  // These are the nearest numbers outside 0 to 5. A number within the range whose tab is absent is
  // ignored, while one outside it throws.
  for (const int32_t index : {-1, 6}) {
    EXPECT_THROW(page->SelectTab(index), platform::core::ArgumentOutOfRangeError) << index;
  }
  EXPECT_THROW(TenTabPage::Create(SharedRights(TabRights), {}, nullptr, 6),
               platform::core::ArgumentOutOfRangeError)
      << "the page is not made with a tab outside 0-5";
}

TEST_F(TenTabPageTest, ATapOnAStatusTileOpensItsCharts) {
  // With no selected entity the page opens on the list's single one. The nested page expected
  // below belongs to the iOS 14 layout.
  Open(SharedRights(TabRights), {TabEntity(6)}, nullptr);
  ASSERT_TRUE(page->Tab0->FirstStatusTile->IsVisible());
  ASSERT_TRUE(harness.Tap(*page->Tab0->FirstStatusTile));
  Settle();
  EXPECT_EQ(page->CurrentPage(), page->Tab2);

  // The second tile sits on tab 0, so that tab must be showing again before the tile can be
  // tapped.
  page->SelectTab(0);
  Settle();
  ASSERT_TRUE(harness.Tap(*page->Tab0->SecondStatusTile));
  Settle();
  EXPECT_EQ(page->CurrentPage(), page->NestedTabs);
  EXPECT_EQ(page->NestedTabs->CurrentPage(), page->Tab3);
}

TEST_F(TenTabPageTest, ATileTapWithoutTheChartsChangesNothing) {
  Open(SharedRights({}), {TabEntity(7)}, nullptr);
  // The tap itself must succeed, so the unchanged page comes from the missing chart tab and not
  // from a tile that was never hit.
  ASSERT_TRUE(harness.Tap(*page->Tab0->SecondStatusTile));
  Settle();
  ASSERT_TRUE(harness.Tap(*page->Tab0->FirstStatusTile));
  Settle();
  EXPECT_EQ(page->CurrentPage(), page->Tab0);
}

TEST_F(TenTabPageTest, SteppingRetitlesThePageAndHandsTheEntityToEveryTabInOrder) {
  // Android has all six tabs side by side, with no nested page in between.
  Use(Android);
  const std::vector<RecordPtr> entities = {TabEntity(11), TabEntity(12), TabEntity(13)};
  Open(SharedRights(TabRights), entities, entities[1]);
  EXPECT_EQ(page->Title(), "1200");
  EXPECT_EQ(page->PreviousItem->Text(), TextResourceSet1::PreviousItemText().value_or(""));
  EXPECT_EQ(page->PreviousItem->IconImageSource().File, ImageNames::Previous);
  EXPECT_EQ(page->NextItem->IconImageSource().File, ImageNames::Next);
  EXPECT_EQ(page->NextItem->Priority(), 1);
  EXPECT_EQ(page->NextItem->Order(), ui::ToolbarItemOrder::Default);

  std::vector<int> order;
  std::vector<platform::core::Connection> connections;
  const auto follow = [&](const auto& property, int tab) {
    // Keeping the connections holds the subscriptions for the rest of the test. The order list is
    // declared before them and so is destroyed after them, which keeps the captured reference
    // valid.
    connections.push_back(
        property.Changes().Subscribe([&order, tab](const RecordPtr&) { order.push_back(tab); }));
  };
  follow(page->Tab0->ViewModel->Record, 0);
  follow(page->Tab1->ViewModel->Record, 1);
  follow(page->Tab2->ViewModel->Entity, 2);
  follow(page->Tab3->ViewModel->Entity, 3);
  follow(page->Tab4->ViewModel->Entity, 4);
  follow(page->Tab5->ViewModel->Entity, 5);
  // Drops whatever was recorded while subscribing, so that the list holds the effects of the next
  // step alone.
  order.clear();

  ASSERT_TRUE(harness.TapToolbarItem(page->NextItem->Text()));
  Settle();
  EXPECT_EQ(page->Title(), "1300");
  // Each tab gets the new entity exactly once, and tab 3 gets it before tab 2, so the expected
  // order is not the numeric one.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 2, 4, 5}));
  EXPECT_EQ(page->Tab0->ViewModel->Record.Get(), entities[2]);
  EXPECT_EQ(page->Tab5->ViewModel->Entity.Get(), entities[2]);
  EXPECT_FALSE(page->NextItem->IsEnabled()) << "the last entity has no next";
  // A tap on a disabled item reports false, so the page cannot step past the end.
  EXPECT_FALSE(harness.TapToolbarItem(page->NextItem->Text()));

  ASSERT_TRUE(harness.TapToolbarItem(page->PreviousItem->Text()));
  Settle();
  // Two steps back lead from 1300 through 1200 to 1100, the first entity.
  ASSERT_TRUE(harness.TapToolbarItem(page->PreviousItem->Text()));
  Settle();
  EXPECT_EQ(page->Title(), "1100");
  EXPECT_EQ(page->Tab1->ViewModel->Record.Get(), entities[0]);
  EXPECT_FALSE(page->PreviousItem->IsEnabled()) << "the first entity has no previous";
  EXPECT_TRUE(page->NextItem->IsEnabled());
}

TEST_F(TenTabPageTest, AStaleSelectedRowIsFoundByNumberOrShownAlone) {
  const std::vector<RecordPtr> entities = {TabEntity(21), TabEntity(22), TabEntity(23)};
  // Has the number of the second entity but is another object, so a search by pointer would not
  // find it.
  const RecordPtr stale = TabEntity(22);
  Open(SharedRights({}), entities, stale);
  EXPECT_EQ(page->ViewModel->Index.Get(), 1);
  EXPECT_EQ(page->ViewModel->Current(), entities[1]) << "the list's own copy";
  EXPECT_EQ(page->ViewModel->Items->Count(), 3u);

  // Number 29 is not in the list, so the page drops the list and holds this entity alone: index 0,
  // count 1 and nowhere to step.
  const RecordPtr gone = TabEntity(29);
  Open(SharedRights({}), entities, gone);
  EXPECT_EQ(page->ViewModel->Index.Get(), 0);
  EXPECT_EQ(page->ViewModel->Current(), gone);
  EXPECT_EQ(page->ViewModel->Items->Count(), 1u);
  EXPECT_EQ(page->Title(), "2900");
  EXPECT_FALSE(page->NextItem->IsEnabled());
  EXPECT_FALSE(page->PreviousItem->IsEnabled());
}

TEST_F(TenTabPageTest, TimesItsLoadWhenShownAndGoesWithItsTabsWhenDropped) {
  auto telemetry = std::make_shared<RecordedTelemetry>();
  platform::locator::Locator::Current().RegisterConstant<TelemetryService>(telemetry);
  const RecordPtr entity = TabEntity(31);
  Open(SharedRights(TabRights), {entity}, entity);
  const std::string load = std::string(LoadTimer::LoadEventPrefix) + TenTabPage::TrackerName;
  EXPECT_EQ(telemetry->names, (std::vector<std::string>{load})) << "a complete first result";

  // Weak pointers watch the page, its view model and two of its tabs without keeping them alive.
  const std::weak_ptr<TenTabPage> gone = page;
  const std::weak_ptr<RecordPagerViewModel> model = page->ViewModel;
  const std::weak_ptr<EntityDetailPage> details = page->Tab0;
  const std::weak_ptr<EntityChartPage4> chart = page->Tab5;
  // Replacing the main page takes the tabbed page off the screen, and the display event is the
  // last one sent by then. The fixture still owns the page until the reset below.
  application.SetMainPage(std::make_shared<ui::ContentPage>());
  Settle();
  EXPECT_EQ(telemetry->names.back(),
            std::string(LoadTimer::DisplayEventPrefix) + TenTabPage::TrackerName);

  page.reset();
  // Queued work may still hold references, so it has to run out before the pointers are checked.
  Settle();
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(model.expired());
  EXPECT_TRUE(details.expired());
  EXPECT_TRUE(chart.expired());
}

TEST_F(TenTabPageTest, TheTrackerBeginsBeforeTheViewModelIsMade) {
  // This clock moves when told to, so the measured phase is an exact number and does not depend on
  // the machine.
  const auto clock = platform::async::VirtualClock::Install();
  auto telemetry = std::make_shared<testing::CapturedTelemetry>();
  platform::locator::Locator::Current().RegisterConstant<TelemetryService>(telemetry);
  // The view model takes 40 ms to make: it asks for the user's context.
  platform::locator::Locator::Current().RegisterLazy<ICurrentContextService>(
      [clock]() -> std::shared_ptr<ICurrentContextService> {
        clock->Advance(platform::core::TimeSpan::FromMilliseconds(40));
        return std::make_shared<testing::FakeCurrentContext>();
      });
  const RecordPtr entity = TabEntity(31);
  Open(SharedRights({}), {entity}, entity);
  ASSERT_FALSE(telemetry->Lines().empty());
  // A tracker begun after the view model was made would miss the 40 ms. The space after 40 ends
  // the number, so 400 would not match.
  EXPECT_TRUE(telemetry->Lines().front().starts_with(std::string(LoadTimer::LoadEventPrefix) +
                                                     TenTabPage::TrackerName + " " +
                                                     std::string(LoadTimer::PhaseTimeKey) + "=40 "))
      << telemetry->Lines().front();
}

}  // namespace
}  // namespace velkaro::test
