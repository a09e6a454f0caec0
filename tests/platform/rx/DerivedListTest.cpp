/*
 * Checks that a DerivedList keeps a filtered, sorted and optionally converted view of a source
 * list up to date, and that its announcements describe what really changed. The fixture supplies a
 * small source of records, a threshold that drives the filter, and an independent calculation of
 * the right result. Tests edit the source, an item or the threshold, then compare the derived list
 * with that calculation or with literal values, and often with a Mirror that only follows
 * announcements. Later tests cover updates deferred to a scheduler, sort keys, and which thread
 * reads the source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DerivedList.h"
#include "platform/rx/Map.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/Property.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/VirtualTimeScheduler.h"

namespace platform::rx {
namespace {

class Record : public NotifyingObject {
 public:
  Record(int key, std::string name) {
    Key.Set(key);
    Name.Set(std::move(name));
  }
  Property<int> Key{this, "Key"};
  Property<std::string> Name{this, "Name"};
};
using RecordPtr = std::shared_ptr<Record>;

// Replays a list's announcements onto a copy, so a test sees whether they describe the change.
template <class T>
class Mirror {
 public:
  // Starts from a copy of the list, then relies on announcements alone. The callback holds this
  // and a reference to the list, so the mirror must stay where it was built and the list must be
  // alive whenever an announcement arrives.
  template <class L>
  explicit Mirror(const L& list) : items_(list.Items()) {
    connection_ = list.CollectionChanged().Subscribe([this, &list](const CollectionChangedArgs& a) {
      switch (a.Action) {
        case CollectionAction::Add:
          // The new items are read from the live list, so the announced indexes must already be
          // valid there when the event is raised. Going upwards puts each item in its final place:
          // two items added at 1 land at 1 and then 2.
          for (std::size_t i = 0; i < a.NewCount; ++i) {
            items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(a.NewStartingIndex + i),
                          list.At(a.NewStartingIndex + i));
          }
          break;
        case CollectionAction::Remove:
          items_.erase(
              items_.begin() + static_cast<std::ptrdiff_t>(a.OldStartingIndex),
              items_.begin() + static_cast<std::ptrdiff_t>(a.OldStartingIndex + a.OldCount));
          break;
        case CollectionAction::Replace:
          // Handles a single item; a replacement covering several would leave the others stale in
          // the copy.
          items_[a.NewStartingIndex] = list.At(a.NewStartingIndex);
          break;
        case CollectionAction::Move: {
          // The new index counts positions after the item has been taken out. Moving 0 to 2 in a,
          // b, c first gives b, c and then b, c, a. The item is copied beforehand because erase
          // destroys it.
          T item = items_[a.OldStartingIndex];
          items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(a.OldStartingIndex));
          items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(a.NewStartingIndex), item);
          break;
        }
        case CollectionAction::Reset:
          items_ = list.Items();
          break;
      }
      // Counts announcements rather than items, so one Reset or one Add of several items adds 1.
      ++announcements_;
    });
  }
  const std::vector<T>& Items() const { return items_; }
  int Announcements() const { return announcements_; }

 private:
  std::vector<T> items_;
  int announcements_ = 0;
  // Declared last and therefore destroyed first, ahead of the items its callback writes to.
  core::Connection connection_;
};

std::vector<std::string> Names(const std::vector<RecordPtr>& records) {
  std::vector<std::string> names;
  for (const auto& r : records) names.push_back(r->Name.Get());
  return names;
}

class DerivedListTest : public ::testing::Test {
 protected:
  DerivedListTest() {
    for (auto [key, name] : std::vector<std::pair<int, std::string>>{
             {5, "e"}, {1, "a"}, {3, "c"}, {-1, "hidden"}, {3, "c2"}}) {
      // The order matters: c stands before c2 with the same key 3, which gives the tie checks
      // something to look at, and -1 falls below the starting threshold of 0.
      source.Add(std::make_shared<Record>(key, name));
    }
    // Tracking goes on once the five records are in and before a test edits the Key or Name of a
    // stored record.
    source.SetChangeTrackingEnabled(true);
  }

  // What the derived list must hold: the visible source records by key, ties in source order.
  std::vector<std::string> Expected() const {
    std::vector<RecordPtr> kept;
    for (const auto& r : source) {
      if (r->Key.Get() >= threshold.Value()) kept.push_back(r);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const RecordPtr& a, const RecordPtr& b) {
      return a->Key.Get() < b->Key.Get();
    });
    return Names(kept);
  }

  // The lambda captures the fixture and reads the threshold at the time of each call. A new
  // threshold therefore changes nothing by itself; Reevaluate has to fire to have the items
  // filtered again, and only the signal counts, so Map drops the number. The comparer returns the
  // difference of the keys, which requires keys close enough together for it to fit an int.
  DerivedListOptions<RecordPtr, RecordPtr> Options() {
    return {.Filter = [this](const RecordPtr& r) { return r->Key.Get() >= threshold.Value(); },
            .Comparer = [](const RecordPtr& a,
                           const RecordPtr& b) { return a->Key.Get() - b->Key.Get(); },
            .Reevaluate = threshold | Map([](int) { return Unit{}; })};
  }

  ObservableList<RecordPtr> source;
  BehaviorSubject<int> threshold{0};
};

// Each step works on the source as the earlier ones left it, so inserting, dropping or reordering
// a step changes which record a later index refers to. Comparing with Expected checks the
// contents, while comparing with the mirror catches a list that is right but announced its change
// wrongly.
TEST_F(DerivedListTest, FollowsEveryKindOfSourceChange) {
  DerivedList<RecordPtr> derived(source, Options());
  Mirror<RecordPtr> mirror(derived);
  EXPECT_EQ(Names(derived.Items()), (std::vector<std::string>{"a", "c", "c2", "e"}));

  const std::vector<std::pair<std::string, std::function<void()>>> steps{
      {"add", [&] { source.Add(std::make_shared<Record>(2, "b")); }},
      {"insert equal key first", [&] { source.Insert(0, std::make_shared<Record>(3, "c0")); }},
      {"insert hidden", [&] { source.Insert(1, std::make_shared<Record>(-5, "h2")); }},
      {"remove", [&] { source.RemoveAt(2); }},
      {"remove hidden", [&] { source.RemoveAt(1); }},
      {"replace", [&] { source.Replace(0, std::make_shared<Record>(9, "z")); }},
      {"replace into hidden", [&] { source.Replace(1, std::make_shared<Record>(-2, "h3")); }},
      {"move changes tie order", [&] { source.Move(source.Count() - 1, 0); }},
      {"add range",
       [&] {
         source.AddRange({std::make_shared<Record>(4, "d"), std::make_shared<Record>(0, "zero")});
       }},
      {"item key change reorders", [&] { source[0]->Key.Set(10); }},
      {"item leaves the filter", [&] { source[2]->Key.Set(-7); }},
      {"item enters the filter", [&] { source[2]->Key.Set(6); }},
      {"item change in place", [&] { source[2]->Name.Set("renamed"); }},
      {"re-filter trigger", [&] { threshold.OnNext(4); }},
      {"clear then add range",
       [&] {
         source.Clear();
         source.AddRange({std::make_shared<Record>(8, "p"), std::make_shared<Record>(4, "q")});
       }},
      {"suspended fill",
       [&] {
         // The suspension lasts until the lambda returns, so both edits are over and notifications
         // are on again before the loop compares. The source then holds q and r.
         auto suspension = source.SuspendNotifications();
         source.Add(std::make_shared<Record>(5, "r"));
         source.RemoveAt(0);
       }},
  };
  for (const auto& [name, step] : steps) {
    step();
    EXPECT_EQ(Names(derived.Items()), Expected()) << "after " << name;
    EXPECT_EQ(Names(mirror.Items()), Names(derived.Items())) << "announcements after " << name;
  }
}

TEST_F(DerivedListTest, AnnouncesItsCountAndIsReadableByName) {
  DerivedList<RecordPtr> derived(source, Options());
  std::vector<std::size_t> counts;
  const auto subscription =
      derived.CountChanges().Subscribe([&](std::size_t n) { counts.push_back(n); });
  source.Add(std::make_shared<Record>(-3, "hidden too"));
  source.Add(std::make_shared<Record>(7, "g"));
  threshold.OnNext(100);
  // The current count of 4 comes first on subscribing. The record with key -3 is filtered out and
  // causes no entry, key 7 makes it 5, and threshold 100 empties the list.
  EXPECT_EQ(counts, (std::vector<std::size_t>{4, 5, 0}));
  EXPECT_EQ(derived.GetValue("IsEmpty"), core::Value(true));
}

TEST_F(DerivedListTest, DerivedOverDerivedAndWithASelector) {
  DerivedList<RecordPtr> visible(source, Options());
  DerivedList<RecordPtr, std::string> names(
      visible,
      {.Selector = [](const RecordPtr& r) { return r->Name.Get(); },
       .Comparer = [](const std::string& a, const std::string& b) { return b.compare(a); }});
  Mirror<std::string> mirror(names);
  EXPECT_EQ(names.Items(), (std::vector<std::string>{"e", "c2", "c", "a"}));
  source.Add(std::make_shared<Record>(2, "b"));
  // Record a drops out of the first list because of its key. The second list has no filter of its
  // own, so it must lose the name by following the first.
  source[1]->Key.Set(-1);
  EXPECT_EQ(names.Items(), (std::vector<std::string>{"e", "c2", "c", "b"}));
  EXPECT_EQ(mirror.Items(), names.Items());
}

TEST_F(DerivedListTest, WithASchedulerItFollowsThereByOneReevaluation) {
  auto scheduler = std::make_shared<VirtualTimeScheduler>();
  auto options = Options();
  options.Scheduler = scheduler;
  DerivedList<RecordPtr> derived(source, options);
  Mirror<RecordPtr> mirror(derived);
  source.Add(std::make_shared<Record>(2, "b"));
  source.RemoveAt(0);
  // The list was filled on construction, but later changes wait for the scheduler. It still shows
  // e, which the source has already lost, and lacks b.
  EXPECT_EQ(Names(derived.Items()), (std::vector<std::string>{"a", "c", "c2", "e"}));
  scheduler->RunDue();
  EXPECT_EQ(Names(derived.Items()), Expected());
  // Two source changes were pending, yet they arrive as one announcement.
  EXPECT_EQ(mirror.Announcements(), 1);
}

TEST_F(DerivedListTest, AListGoneBeforeItsScheduledRebuildIsLeftAlone) {
  auto scheduler = std::make_shared<VirtualTimeScheduler>();
  auto options = Options();
  options.Scheduler = scheduler;
  {
    DerivedList<RecordPtr> derived(source, options);
    source.Add(std::make_shared<Record>(2, "b"));
  }
  // The list is destroyed with work still queued. There is nothing to compare; the test passes if
  // running that work doesn't touch the list that is gone.
  scheduler->RunDue();
}

TEST(DerivedListPlainTest, WithoutComparerKeepsSourceOrder) {
  ObservableList<int> numbers({4, 1, 3});
  DerivedList<int> odd(numbers, {.Filter = [](int n) { return n % 2 == 1; }});
  numbers.Insert(0, 7);
  numbers.Add(5);
  // Overwrites the 4, which the filter had kept out. The new 9 must enter between 7 and 1, its
  // place in the source, and not at the end.
  numbers.Replace(1, 9);
  EXPECT_EQ(odd.Items(), (std::vector<int>{7, 9, 1, 3, 5}));
}

TEST(DerivedListPlainTest, ASortKeyGivesTheComparersOrder) {
  // By tens, then by units downwards; the key knows only the tens. Equal items keep source order.
  const auto byTensThenUnitsDown = [](int a, int b) {
    if (a / 10 != b / 10) return a / 10 < b / 10 ? -1 : 1;
    return a % 10 > b % 10 ? -1 : (a % 10 < b % 10 ? 1 : 0);
  };
  // The key may be coarser than the comparer but must not contradict it. Here 13 and 17 share the
  // key 1, so the comparer still has to put 17 first.
  const auto tens = [](int n) -> std::pair<int64_t, int64_t> { return {n / 10, 0}; };
  // Covers an unordered list with 13 twice, one that is already in order, and one without items.
  for (const std::vector<int>& items : {std::vector<int>{25, 13, 21, 17, 30, 13, 11},
                                        std::vector<int>{17, 13, 11, 25, 30}, std::vector<int>{}}) {
    ObservableList<int> numbers(items);
    DerivedList<int> plain(numbers, {.Comparer = byTensThenUnitsDown});
    DerivedList<int> keyed(numbers, {.Comparer = byTensThenUnitsDown, .SortKey = tens});
    EXPECT_EQ(keyed.Items(), plain.Items());
    numbers.Reset(items);
    // After the full reload a single item is added; 19 has to come first, as the highest unit
    // among the lowest tens.
    numbers.Add(19);
    EXPECT_EQ(keyed.Items(), plain.Items());
  }
  ObservableList<int> numbers({25, 13, 21, 17, 30, 11});
  const DerivedList<int> keyed(numbers, {.Comparer = byTensThenUnitsDown, .SortKey = tens});
  EXPECT_EQ(keyed.Items(), (std::vector<int>{17, 13, 11, 25, 21, 30}));
}

// A list owned by the thread that made it, counting the reads from any other thread.
class OwnedList final : public IReadOnlyObservableList<int> {
 public:
  explicit OwnedList(std::vector<int> items) : items_(std::move(items)) {}
  void Add(int item) { items_.Add(item); }
  int ForeignReads() const { return foreignReads_; }

  std::size_t Count() const override {
    Note();
    return items_.Count();
  }
  const int& At(std::size_t index) const override {
    Note();
    return items_.At(index);
  }
  core::Event<CollectionChangedArgs>& CollectionChanged() const override {
    return items_.CollectionChanged();
  }
  core::Event<ItemChangedArgs>& ItemChanged() const override { return items_.ItemChanged(); }

 private:
  // Called from Count and At only, so reaching for the two events is not counted as a read.
  void Note() const {
    if (std::this_thread::get_id() != owner_) ++foreignReads_;
  }

  ObservableList<int> items_;
  const std::thread::id owner_ = std::this_thread::get_id();
  // Mutable because const reads update it, and atomic because those reads may come from several
  // pool threads.
  mutable std::atomic<int> foreignReads_{0};
};

// Shows that the list can be rebuilt on a pool thread without that thread touching the source: the
// values it needs must have been taken on the thread that owns them.
TEST(DerivedListPlainTest, OnAPoolSchedulerItReadsTheSourceOnlyOnTheSourcesThread) {
  OwnedList numbers({4, 1, 6});
  DerivedList<int> odd(
      numbers, {.Filter = [](int n) { return n % 2 == 1; }, .Scheduler = Schedulers::TaskPool()});
  // A promise can be set only once and a second set_value throws, so the test makes exactly one
  // change after subscribing.
  std::promise<void> rebuilt;
  const core::Connection connection =
      odd.CollectionChanged().Subscribe([&](const CollectionChangedArgs&) { rebuilt.set_value(); });
  numbers.Add(3);
  // Waiting on the future also makes the pool's work visible to this thread before Items is read.
  // The time limit turns a rebuild that never comes into a failure instead of a hang.
  ASSERT_EQ(rebuilt.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(numbers.ForeignReads(), 0);
  EXPECT_EQ(odd.Items(), (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace platform::rx
