/*
 * Checks how objects with named properties announce changes, let themselves be observed, and are
 * read and written by name. The view models at the top combine stored properties, properties
 * defined by getter and setter, and an output property fed from a stream. The fixture logs the
 * events raised before and after a change in one list, so tests can check their order as well as
 * their number. The lifetime tests at the end destroy or copy an object and check what becomes of
 * its observers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/core/Value.h"
#include "platform/rx/Filter.h"
#include "platform/rx/Map.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableFactories.h"
#include "platform/rx/OutputProperty.h"
#include "platform/rx/Property.h"
#include "platform/rx/Subject.h"
#include "platform/rx/WhenAny.h"

namespace platform::rx {
namespace {

struct Entity {
  int Number = 0;
};

class SubjectViewModel : public NotifyingObject {
 public:
  Property<std::shared_ptr<const Entity>> Subject{this, "Subject"};
  // The third argument is the starting value, so setting 3 on a fresh object changes nothing.
  Property<int> Months{this, "Months", 3};
};

class ChartViewModel : public SubjectViewModel {
 public:
  // Notice goes through SetNotice even when written by name, so both ways of writing raise the
  // same events. HasNotice is computed from the same field and has no setter, which makes it
  // read-only by name.
  ChartViewModel() {
    DefineProperty<std::optional<std::string>>(
        "Notice", [this] { return notice_; },
        [this](std::optional<std::string> v) { SetNotice(std::move(v)); });
    DefineProperty<bool>("HasNotice", [this] { return notice_.has_value(); });
  }

  Property<core::DateTime> Updated{this, "Updated"};
  OutputProperty<std::string> Title{this, "Title"};

  void SetNotice(std::optional<std::string> notice) {
    // HasNotice is raised second, when its getter already sees the new notice. It follows a change
    // of the notice in general, so replacing one text by another raises it too, although its value
    // stays true.
    if (SetAndRaise(notice_, std::move(notice), "Notice")) RaiseChanged("HasNotice");
  }

 private:
  std::optional<std::string> notice_;
};

class NotifyingObjectTest : public ::testing::Test {
 protected:
  // Both handlers append to the same list, and the prefix tells them apart; two separate lists
  // would lose the order between changing and changed.
  void SetUp() override {
    changing = vm.PropertyChanging().Subscribe(
        [this](const PropertyChangeArgs& a) { events.push_back("changing " + a.PropertyName); });
    changed = vm.PropertyChanged().Subscribe(
        [this](const PropertyChangeArgs& a) { events.push_back("changed " + a.PropertyName); });
  }

  ChartViewModel vm;
  std::vector<std::string> events;
  // The connections come after vm and events, so they are destroyed before the object they listen
  // to and the list their handlers fill.
  core::Connection changing;
  core::Connection changed;
};

TEST_F(NotifyingObjectTest, SetRaisesChangingThenChangedOnlyOnARealChange) {
  EXPECT_FALSE(vm.Months.Set(3));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(vm.Months.Set(6));
  EXPECT_EQ(events, (std::vector<std::string>{"changing Months", "changed Months"}));
  EXPECT_EQ(vm.Months.Get(), 6);
}

TEST_F(NotifyingObjectTest, ReferencesCompareByIdentityDatesByTicksOptionalsByPresence) {
  auto entity = std::make_shared<const Entity>(Entity{7});
  auto sameNumber = std::make_shared<const Entity>(Entity{7});
  EXPECT_TRUE(vm.Subject.Set(entity));
  EXPECT_FALSE(vm.Subject.Set(entity));
  // This entity also holds 7, but it is another object; shared pointers are compared by address
  // and not by content, so the set counts as a change.
  EXPECT_TRUE(vm.Subject.Set(sameNumber));

  const core::DateTime local(2024, 3, 10, 12, 0, 0, 0, core::DateTimeKind::Local);
  EXPECT_TRUE(vm.Updated.Set(local));
  // SpecifyKind alters the kind and keeps the clock reading. The ticks are equal, so the date
  // counts as unchanged and stays as it was.
  EXPECT_FALSE(vm.Updated.Set(core::DateTime::SpecifyKind(local, core::DateTimeKind::Utc)));

  vm.SetNotice(std::string());
  vm.SetNotice(std::string());
  // Of the three calls the first gives the absent notice a value, the second repeats it, and this
  // one takes it away again, which makes two changes.
  vm.SetNotice(std::nullopt);
  EXPECT_EQ(std::count(events.begin(), events.end(), "changed Notice"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "changed Subject"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "changed Updated"), 1);
}

TEST_F(NotifyingObjectTest, ObservationGivesTheCurrentValueThenEachChange) {
  std::vector<int> months;
  std::vector<bool> hasNotice;
  const auto monthsObserver = WhenAny(vm.Months).Subscribe([&](int m) { months.push_back(m); });
  // The lambda reads the value anew whenever HasNotice is raised, since the property has no
  // storage of its own to observe.
  const auto noticeObserver = ObserveProperty<bool>(vm, "HasNotice", [this] {
                                return vm.GetValue("HasNotice").As<bool>();
                              }).Subscribe([&](bool v) { hasNotice.push_back(v); });
  vm.Months.Set(6);
  // Repeating the 6 raises nothing, so months ends as 3, 6.
  vm.Months.Set(6);
  vm.SetNotice("offline");
  EXPECT_EQ(months, (std::vector<int>{3, 6}));
  EXPECT_EQ(hasNotice, (std::vector<bool>{false, true}));
}

TEST_F(NotifyingObjectTest, PairObservationEmitsTheLatestPair) {
  std::vector<std::pair<int, bool>> seen;
  // A change to either property emits one pair, filled up with the current value of the other.
  // Setting the subject gives (3, true), and setting the months then gives (1, true).
  const auto subscription = WhenAny(vm.Months, vm.Subject).Subscribe([&](const auto& pair) {
    seen.emplace_back(pair.first, pair.second != nullptr);
  });
  vm.Subject.Set(std::make_shared<const Entity>());
  vm.Months.Set(1);
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{3, false}, {3, true}, {1, true}}));
}

TEST_F(NotifyingObjectTest, ObservingANullDroppingTriggerOnlyFiresForValues) {
  int loads = 0;
  // WhenAny emits the current value on subscribing, which is null here. The filter drops it, so
  // loading starts only when a subject arrives, and clearing the subject doesn't trigger it
  // either.
  const auto subscription = (WhenAny(vm.Subject) | Filter([](const auto& s) {
                               return s != nullptr;
                             })).Subscribe([&](const auto&) { ++loads; });
  EXPECT_EQ(loads, 0);
  vm.Subject.Set(std::make_shared<const Entity>());
  vm.Subject.Set(nullptr);
  EXPECT_EQ(loads, 1);
}

TEST_F(NotifyingObjectTest, PropertiesAreFoundReadAndWrittenByName) {
  const auto names = [&] {
    std::vector<std::string> result;
    for (const auto& p : vm.Properties()) result.push_back(p.Name);
    return result;
  }();
  // Members register before the constructor body defines its own.
  EXPECT_EQ(names, (std::vector<std::string>{"Subject", "Months", "Updated", "Title", "Notice",
                                             "HasNotice"}));
  ASSERT_TRUE(vm.FindProperty("Months"));
  EXPECT_EQ(vm.FindProperty("Months")->ValueType, typeid(int));
  EXPECT_FALSE(vm.FindProperty("HasNotice")->IsWritable);
  EXPECT_FALSE(vm.FindProperty("Missing"));

  vm.SetValue("Months", core::Value(12));
  EXPECT_EQ(vm.Months.Get(), 12);
  EXPECT_EQ(vm.GetValue("Months"), core::Value(12));
  vm.SetValue("Notice", core::Value("signed out"));
  // Never written itself: it is true because the notice was set by name on the line before.
  EXPECT_EQ(vm.GetValue("HasNotice"), core::Value(true));
  // A value without content becomes an absent optional, the way to clear a notice by name.
  vm.SetValue("Notice", core::Value());
  EXPECT_TRUE(vm.GetValue("Notice").IsAbsent());
  // Nothing has been fed into the output property yet, so it reads as absent instead of as a
  // default text.
  EXPECT_TRUE(vm.GetValue("Title").IsAbsent());

  auto entity = std::make_shared<const Entity>();
  vm.SetValue("Subject", core::Value(entity));
  // Compares pointers, so the very same entity must come back out of the value it was wrapped in.
  EXPECT_EQ(vm.Subject.Get(), entity);
}

// Tells three kinds of failure apart: a name that isn't registered, a property that can't be
// written, and a value that doesn't fit the property's type.
TEST_F(NotifyingObjectTest, ByNameErrors) {
  EXPECT_THROW(vm.GetValue("Missing"), core::KeyNotFoundError);
  EXPECT_THROW(vm.SetValue("Missing", core::Value(1)), core::KeyNotFoundError);
  EXPECT_THROW(vm.SetValue("HasNotice", core::Value(true)), core::InvalidOperationError);
  EXPECT_THROW(vm.SetValue("Title", core::Value("x")), core::InvalidOperationError);
  EXPECT_THROW(vm.SetValue("Months", core::Value("six")), core::InvalidCastError);
  // 2 to the power of 40 is beyond a 32-bit int, and its low 32 bits are all zero. The write has
  // to fail, because cutting the number down would quietly store 0.
  EXPECT_THROW(vm.SetValue("Months", core::Value(int64_t{1} << 40)), core::OverflowError);
}

TEST_F(NotifyingObjectTest, ObserveChangesByNameOrAll) {
  std::vector<std::string> months;
  std::vector<std::string> all;
  core::Connection one =
      vm.ObserveChanges("Months", [&](std::string_view n) { months.emplace_back(n); });
  core::Connection every = vm.ObserveChanges("", [&](std::string_view n) { all.emplace_back(n); });
  vm.Months.Set(1);
  vm.SetNotice("x");
  // Reaches both observers. The one for Months hears this and its own change, but not the two
  // names raised by SetNotice; the other hears all four in order.
  vm.RaiseChanged("");
  EXPECT_EQ(months, (std::vector<std::string>{"Months", ""}));
  EXPECT_EQ(all, (std::vector<std::string>{"Months", "Notice", "HasNotice", ""}));
}

TEST_F(NotifyingObjectTest, OutputPropertyIsAbsentUntilTheFirstValue) {
  Subject<int> count;
  std::vector<std::optional<std::string>> titles;
  const auto subscription =
      WhenAny(vm.Title).Subscribe([&](const auto& t) { titles.push_back(t); });
  // The result of the expression isn't kept, yet later numbers still reach Title.
  count | Map([](int n) { return "Events (" + std::to_string(n) + ")"; }) | ToProperty(vm.Title);
  count.OnNext(2);
  // Maps to the same text as the number before, so the title doesn't change and the observer sees
  // no second entry.
  count.OnNext(2);
  count.OnNext(3);
  EXPECT_EQ(titles,
            (std::vector<std::optional<std::string>>{std::nullopt, "Events (2)", "Events (3)"}));
  EXPECT_EQ(vm.Title.Get(), "Events (3)");
}

TEST(NotifyingObjectLifetimeTest, SubscriptionsMayOutliveTheObject) {
  Subject<int> source;
  core::Connection observation;
  {
    ChartViewModel vm;
    observation = WhenAny(vm.Months).Subscribe([](int) {});
    source | Map([](int n) { return std::to_string(n); }) | ToProperty(vm.Title);
  }
  // The object's end must also end the feed into its Title, or the source would go on holding an
  // observer that writes to a destroyed property.
  EXPECT_FALSE(source.HasObservers());
  // The connection outlives the object it came from, and disconnecting afterwards must do no harm.
  EXPECT_NO_THROW(observation.Disconnect());
}

TEST(NotifyingObjectLifetimeTest, ObservationsOfAnObjectThatIsGoneEnd) {
  struct Seen {
    std::vector<std::string> Values;
    int Completions = 0;
  };
  auto vm = std::make_unique<ChartViewModel>();
  // The handlers below keep references to the Seen elements in this vector. All three entries are
  // added before the first subscription, because growing the vector later could move them.
  std::vector<std::pair<Observable<std::string>, Seen>> observed;
  observed.emplace_back(vm->Months.Changes() | Map([](int m) { return std::to_string(m); }),
                        Seen{});
  observed.emplace_back(vm->Title.Changes() | Map([](const auto& t) { return t.value_or("-"); }),
                        Seen{});
  observed.emplace_back(FromEvent(vm->PropertyChanged()) |
                            Map([](const PropertyChangeArgs& a) { return a.PropertyName; }),
                        Seen{});
  // Holds the subscriptions so that they are still active when the object is destroyed.
  std::vector<decltype(observed[0].first.Subscribe())> live;
  for (auto& [source, seen] : observed) {
    live.push_back(source.Subscribe([&seen](const std::string& v) { seen.Values.push_back(v); }, {},
                                    [&seen] { ++seen.Completions; }));
  }
  vm.reset();
  for (auto& [source, seen] : observed) {
    EXPECT_EQ(seen.Completions, 1);
    // Subscribed after the object went: it ends at once, without reading anything.
    auto late = source.Subscribe([&seen](const std::string& v) { seen.Values.push_back(v); }, {},
                                 [&seen] { ++seen.Completions; });
    // The late subscriber adds its own completion to the one from the object's end. Had it also
    // been given a value, the lists compared below would have an extra entry.
    EXPECT_EQ(seen.Completions, 2);
  }
  // The first two sources emit their current value on subscribing: the starting 3 months, and a
  // dash for the absent title. The raw event has no current value, so its list stays without
  // entries.
  EXPECT_EQ(observed[0].second.Values, std::vector<std::string>{"3"});
  EXPECT_EQ(observed[1].second.Values, std::vector<std::string>{"-"});
  EXPECT_TRUE(observed[2].second.Values.empty());
}

TEST(NotifyingObjectLifetimeTest, ACopyIsANewObjectWithoutObservers) {
  struct Row : NotifyingObject {
    int Count = 0;
  };
  Row row;
  int seen = 0;
  core::Connection c = row.PropertyChanged().Subscribe([&](const PropertyChangeArgs&) { ++seen; });
  // Copies the fields but not the observers: raising a change on the copy must not reach the
  // handler connected to the original.
  Row copy = row;
  copy.RaiseChanged("Count");
  EXPECT_EQ(seen, 0);
  // Count is a plain int that was never registered as a property, which doesn't stop RaiseChanged
  // from taking its name.
  EXPECT_TRUE(copy.Properties().empty());
}

}  // namespace
}  // namespace platform::rx
