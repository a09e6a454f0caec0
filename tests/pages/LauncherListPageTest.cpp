/*
 * These tests open the event list page over a local database filled by hand and drive it through a
 * UI harness. Fixture helpers store events, open the page inside a navigation page and turn an
 * event's key into a row to tap. The tests then look at the navigation stack, the selection, the
 * view model and the rendered picture. Data must be stored before the page is opened, since
 * nothing here asks the page to reload. One further test needs no page and checks the converter
 * that picks the images for kinds and statuses.
 */
#include "pages/LauncherListPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/EventImageConverter.h"
#include "pages/TenTabPage.h"
#include "pages/views/ImageNames.h"
#include "platform/core/Culture.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/Value.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationPage.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet2.h"
#include "server/ICurrentContextService.h"
#include "server/database/LocalDatabase.h"
#include "tests/pages/EntityListFixture.h"
#include "tests/support/EmptyChartAnswers.h"
#include "tests/support/FakeServerApi.h"
#include "tests/support/FakeServerApiClientProvider.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::core::DateTime;
using platform::core::TimeSpan;
using platform::core::Value;

// Holds the fake server, the open page and its navigation stack for one test. The three pointers
// without an initialiser stay null until Open has run, so Tap and Top may be used only after it.
class LauncherListPageTest : public EntityListFixture {
 protected:
  // The locator entry and the empty chart replies are in place before a test body runs, so pages
  // made later, including those opened by a tap, find them.
  void SetUp() override {
    EntityListFixture::SetUp();
    platform::locator::Locator::Current().RegisterConstant<IServerApiClientProvider>(provider);
    testing::AnswerChartsWithEmptyReplies(*api);
  }

  // An event that many hours old; an entity event may have its entity, numbered.
  static void StoreEvent(std::string key, EventKind kind, int hours,
                         std::optional<int32_t> entity = std::nullopt,
                         std::optional<std::string> parent = std::nullopt) {
    EventRecord event;
    // The key is copied here because it is read again for the text and finally moved into the
    // entity record, which must stay its last use.
    event.Ref1 = key;
    event.Kind = kind;
    event.Ref2 = std::move(parent);
    event.Text1 = "Text of " + key;
    // The age is taken off in ticks from the present moment, so the events keep their relative
    // order on whatever day the test runs. A larger number of hours means an older event.
    event.Date1 = DateTime(DateTime::UtcNow().Ticks() - TimeSpan::FromHours(hours).Ticks());
    LocalDatabase::Connection().InsertOrReplace(event);
    // Without an entity number only the event is stored. This is how E3 becomes an entity event
    // that has nothing to open.
    if (!entity) return;
    MainEntityRecord record;
    record.Number1 = *entity;
    record.OptionalNumber1 = *entity;
    // This reference ties the entity to its event: it holds the same key as the event's Ref1.
    record.Ref4 = std::move(key);
    LocalDatabase::Connection().InsertOrReplace(record);
  }
  // Entity events E1 and E2 with entities, E3 without, a recent one R1 with its entity, a health
  // event H1 with the child C1, and a note N1.
  static void StoreLevel() {
    // The ages differ so that the order can be checked: E1, E2 and E3 are 30, 40 and 50 hours old.
    // R1 is only one hour old, which keeps it out of the list until a search asks for it.
    StoreEvent("E1", EventKind::EntityEvent, 30, 1);
    StoreEvent("E2", EventKind::EntityEvent, 40, 2);
    StoreEvent("E3", EventKind::EntityEvent, 50);
    StoreEvent("R1", EventKind::EntityEvent, 1, 3);
    StoreEvent("H1", EventKind::HealthEvent, 30);
    // C1 names H1 as its parent and has no entity. It is listed on the first level as well as on
    // the level that H1 opens.
    StoreEvent("C1", EventKind::EntityEvent, 60, std::nullopt, "H1");
    StoreEvent("N1", EventKind::NoteEvent, 30);
  }

  // Call this after storing events. The context service is kept so that a test can check that a
  // child level receives the same one, and the final Settle lets pending work finish before the
  // rows are read.
  void Open() {
    context = platform::locator::Locator::Current().GetService<ICurrentContextService>();
    page = LauncherListPage::Create(StoreQueryViewModel::Create(), context);
    navigation = std::make_shared<ui::NavigationPage>(page);
    Show(navigation);
    Settle();
  }
  // Gives the keys in the order the list shows them. Ref1 is read without a check, which holds
  // because StoreEvent sets it on each event.
  static std::vector<std::string> Keys(const StoreQueryViewModel& model) {
    std::vector<std::string> keys;
    for (const auto& event : model.FilteredEvents.Get()->Items()) keys.push_back(*event->Ref1);
    return keys;
  }
  // Finds the row by key, so the tests don't depend on row numbers. After StoreLevel, for example,
  // E2 is at index 1 and H1 at index 4. A key that isn't listed fails the assertion, which leaves
  // this helper but not the test that called it.
  void Tap(const std::string& key) {
    const auto keys = Keys(*page->ViewModel);
    const auto at = std::find(keys.begin(), keys.end(), key);
    ASSERT_NE(at, keys.end()) << key;
    harness.TapRow(*page->LauncherList, static_cast<std::size_t>(at - keys.begin()));
    Settle();
  }
  std::shared_ptr<ui::Page> Top() const {
    return navigation->StackNavigation().NavigationStack().back();
  }

  // Must stay declared before the provider, whose initialiser uses it: members are initialised in
  // the order of their declaration.
  std::shared_ptr<testing::FakeServerApi> api = std::make_shared<testing::FakeServerApi>();
  std::shared_ptr<testing::FakeServerApiClientProvider> provider =
      std::make_shared<testing::FakeServerApiClientProvider>(api);
  std::shared_ptr<ICurrentContextService> context;
  std::shared_ptr<LauncherListPage> page;
  std::shared_ptr<ui::NavigationPage> navigation;
};

TEST_F(LauncherListPageTest, TheTappedEventsKindDecidesWhatOpens) {
  StoreLevel();
  Open();
  // Seven events are stored and six are listed, as R1 is too recent. The entity events come first,
  // from the newest to the oldest (30, 40, 50 and 60 hours), then the health event and last the
  // note.
  ASSERT_EQ(Keys(*page->ViewModel), (std::vector<std::string>{"E1", "E2", "E3", "C1", "H1", "N1"}));

  // An entity event opens its entity's tabs over the entities this level lists, in its order.
  Tap("E2");
  const auto tabs = std::dynamic_pointer_cast<TenTabPage>(Top());
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->ViewModel->Current()->Number1, 2);
  // Only 1 and 2 are expected: E3 and C1 have no entity, and entity 3 belongs to R1, which this
  // level doesn't list.
  std::vector<int32_t> numbers;
  for (const auto& entity : tabs->ViewModel->Items->Items()) numbers.push_back(entity->Number1);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(tabs->CurrentPage(), tabs->Tab0);
  EXPECT_TRUE(page->LauncherList->SelectedItem().IsAbsent());
  (void)navigation->StackNavigation().PopToRoot(false);
  Settle();

  // Any other kind but a note opens the level of its children over the same events.
  Tap("H1");
  const auto child = std::dynamic_pointer_cast<LauncherListPage>(Top());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(Keys(*child->ViewModel), std::vector<std::string>{"C1"});
  EXPECT_EQ(child->ViewModel->AllEvents(), page->ViewModel->AllEvents());
  EXPECT_EQ(child->ContextService, context);
  EXPECT_TRUE(page->LauncherList->SelectedItem().IsAbsent());
  (void)navigation->StackNavigation().PopToRoot(false);
  Settle();

  // A note, and an entity event whose entity the level does not hold, only clear the selection.
  for (const char* key : {"N1", "E3"}) {
    SCOPED_TRACE(key);
    Tap(key);
    EXPECT_EQ(Top(), page);
    EXPECT_TRUE(page->LauncherList->SelectedItem().IsAbsent());
  }
}

// A tap while a tab page or a level is pushed opens nothing more; once the push has ended, the
// next tap opens again.
TEST_F(LauncherListPageTest, ATapWhileTheNextPageOpensOpensNothingMore) {
  StoreLevel();
  Open();
  // Only looks up the row. Tap can't be used for the double tap because it settles after each tap,
  // which would let the first push end before the second tap arrives.
  const auto row = [&](const std::string& key) {
    const auto keys = Keys(*page->ViewModel);
    return static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
  };
  const auto depth = [&] { return navigation->StackNavigation().NavigationStack().size(); };
  for (const char* key : {"E2", "H1"}) {
    SCOPED_TRACE(key);
    harness.TapRow(*page->LauncherList, row(key));
    // There is no Settle between the two taps, so this one arrives while the page for the first is
    // still opening.
    harness.TapRow(*page->LauncherList, row("E1"));
    Settle();
    // Two pages are the root and the one opened by the first tap. A second opening would make it
    // three.
    EXPECT_EQ(depth(), 2u);
    // Shows that the first tap won: H1 leads to another list page, whereas E2 leads to a tab page,
    // for which the cast gives null.
    EXPECT_EQ(std::dynamic_pointer_cast<LauncherListPage>(Top()) != nullptr, key[0] == 'H');
    (void)navigation->StackNavigation().PopToRoot(false);
    Settle();
  }
  Tap("E1");
  EXPECT_EQ(depth(), 2u);
}

TEST_F(LauncherListPageTest, ATappedItemThatIsNoEventOpensNothing) {
  StoreLevel();
  Open();
  const Value foreign(std::string("not an event"));
  page->LauncherList->SetSelectedItem(foreign);
  // The event is raised by hand because a harness tap would hand over one of the listed events,
  // not a string. The selection is set first, so that the check below can see it being cleared.
  page->LauncherList->ItemTapped().Raise({page->LauncherList.get(), foreign, 0});
  Settle();
  EXPECT_EQ(Top(), page);
  EXPECT_TRUE(page->LauncherList->SelectedItem().IsAbsent());
  // The foreign item is passed over quietly: it isn't logged as an error either.
  EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(LauncherListPageTest, TheSearchBarFiltersAndHidingItBringsBackTheUnsearchedList) {
  StoreLevel();
  Open();
  ASSERT_TRUE(page->LauncherFilterBar->IsVisible());
  EXPECT_EQ(page->LauncherFilterBar->Placeholder(),
            TextResourceSet1::LauncherPlaceholderText().value_or(""));
  page->LauncherFilterBar->Focus();
  // Typed one letter at a time to show that each change reaches the view model by itself, without
  // a key that submits the search.
  ASSERT_TRUE(harness.Type("R"));
  Settle();
  EXPECT_EQ(page->ViewModel->SearchText.Get(), "R");
  ASSERT_TRUE(harness.Type("1"));
  Settle();
  EXPECT_EQ(page->ViewModel->SearchText.Get(), "R1");
  // The search reaches further than the plain list: R1 is found although its age of one hour keeps
  // it out otherwise.
  EXPECT_EQ(Keys(*page->ViewModel), std::vector<std::string>{"R1"});

  const std::string toggle = TextResourceSet1::LauncherSearchItemText().value_or("");
  // The same toolbar item hides the bar and shows it again, so its text is looked up once and used
  // for both taps.
  ASSERT_TRUE(harness.TapToolbarItem(toggle));
  Settle();
  EXPECT_FALSE(page->LauncherFilterBar->IsVisible());
  EXPECT_EQ(page->LauncherFilterBar->Text(), "");
  EXPECT_EQ(page->ViewModel->SearchText.Get(), "");
  // The recent entity event waits again, as before the search.
  EXPECT_EQ(Keys(*page->ViewModel), (std::vector<std::string>{"E1", "E2", "E3", "C1", "H1", "N1"}));

  ASSERT_TRUE(harness.TapToolbarItem(toggle));
  Settle();
  EXPECT_TRUE(page->LauncherFilterBar->IsVisible());
  EXPECT_EQ(page->LauncherFilterBar->Text(), "");
  EXPECT_EQ(Keys(*page->ViewModel).size(), 6u);
}

// Two events are enough here: a parent and its child, whose row also shows the parent's text.
TEST_F(LauncherListPageTest, RowsShowTheEventsTextsAndImages) {
  StoreEvent("H1", EventKind::HealthEvent, 30);
  StoreEvent("C1", EventKind::EntityEvent, 60, std::nullopt, "H1");
  Open();
  EXPECT_EQ(page->Title(), page->ViewModel->Title.Get());
  const auto image = Screenshot();
  EXPECT_TRUE(RowsStacked(image, *page->LauncherList));
  EXPECT_TRUE(ShowsText(image, "Text of H1"));
  EXPECT_TRUE(ShowsText(image, TextResourceSet2::EventKindText2().value_or("")));
  EXPECT_TRUE(ShowsText(image, "0 - Text of H1")) << "the child's parent";
  // The kind's image spans the row's first three lines, the status's sits at the third's end.
  const auto cell = std::dynamic_pointer_cast<ui::ViewCell>(page->LauncherList->RealizedCells()[0]);
  ASSERT_NE(cell, nullptr);
  // The images are picked by their place among the grid's children, the first and the sixth.
  // Reordering the row's children means changing these indexes too.
  const auto& parts = dynamic_cast<const ui::Grid&>(*cell->View()).Children();
  EXPECT_TRUE(HasInk(image, *parts.front()));
  EXPECT_TRUE(HasInk(image, *parts[5]));
}

// The event's local time in the culture's form, its date as the dashboard writes dates.
TEST_F(LauncherListPageTest, RowsShowTheEventsTimeInTheCulturesForm) {
  StoreEvent("H1", EventKind::HealthEvent, 30);
  // Set before the page opens, so that the rows are made under this culture.
  platform::core::Culture::SetCurrent(platform::core::Culture::Get("en"));
  Open();
  const auto cell = std::dynamic_pointer_cast<ui::ViewCell>(page->LauncherList->RealizedCells()[0]);
  ASSERT_NE(cell, nullptr);
  // The fourth child of the row's grid is the date label. Both casts are to references, so a
  // changed layout throws here instead of comparing the wrong view.
  const auto& date = dynamic_cast<const ui::Label&>(
      *dynamic_cast<const ui::Grid&>(*cell->View()).Children().at(3));
  // The expected text is built from the event as the view model holds it, so the test needs no
  // fixed date and works in whatever time zone it runs.
  const Value local(page->ViewModel->FilteredEvents.Get()->Items().at(0)->Date1->ToLocalTime());
  EXPECT_EQ(date.Text(), platform::core::Format("{0:d} {0:t}", {local}));
  platform::core::Culture::SetCurrent(platform::core::Culture::Invariant());
}

TEST(EventImageConverterTest, KindsAndStatusesHaveTheirImages) {
  // Each case pairs an input with its image name, and nullopt stands for an absent result. Kinds
  // come as enum values and statuses as strings. An unknown string, an absent value and a plain
  // number such as 3 have no image.
  const struct {
    Value Input;
    std::optional<std::string_view> Image;
  } cases[] = {
      {Value(EventKind::EntityEvent), ImageNames::EventKindEntity},
      {Value(EventKind::HealthEvent), ImageNames::EventKindHealth},
      {Value(EventKind::SystemEvent), ImageNames::EventKindSystem},
      {Value(EventKind::NoteEvent), ImageNames::EventKindNote},
      {Value(EventKind::None), std::nullopt},
      {Value(std::string(EventRecord::StatusA)), ImageNames::EventStatusAlert},
      {Value(std::string(EventRecord::StatusB)), ImageNames::EventStatusStale},
      {Value(std::string(EventRecord::StatusC)), ImageNames::EventStatusMissing},
      {Value(std::string(EventRecord::StatusD)), ImageNames::EventStatusCurrent},
      {Value(std::string("unknown")), std::nullopt},
      {Value(), std::nullopt},
      {Value(3), std::nullopt},
  };
  const EventImageConverter converter;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input.ToString());
    const Value image =
        converter.Convert(c.Input, typeid(std::string), {}, platform::core::Culture::Current());
    if (c.Image) {
      EXPECT_EQ(image.As<std::string>(), *c.Image);
    } else {
      EXPECT_TRUE(image.IsAbsent());
    }
  }
}

}  // namespace
}  // namespace velkaro::test
