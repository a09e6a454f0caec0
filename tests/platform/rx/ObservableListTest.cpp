/*
 * Checks which notifications a list raises for each mutation, and in what order. The fixture
 * writes collection changes and property names into one log, so an expected vector also fixes how
 * the two kinds interleave. Later tests cover suspended notifications, streams of count and
 * emptiness, and changes reported by the items themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/Property.h"

namespace platform::rx {
namespace {

std::string Describe(const CollectionChangedArgs& a) {
  switch (a.Action) {
    case CollectionAction::Add:
      return "add " + std::to_string(a.NewStartingIndex) + "+" + std::to_string(a.NewCount);
    case CollectionAction::Remove:
      return "remove " + std::to_string(a.OldStartingIndex) + "+" + std::to_string(a.OldCount);
    case CollectionAction::Replace:
      return "replace " + std::to_string(a.NewStartingIndex);
    case CollectionAction::Move:
      return "move " + std::to_string(a.OldStartingIndex) + ">" +
             std::to_string(a.NewStartingIndex);
    case CollectionAction::Reset:
      return "reset";
  }
  return "";
}

class ObservableListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    changes = list.CollectionChanged().Subscribe(
        [this](const CollectionChangedArgs& a) { log.push_back(Describe(a)); });
    names = list.ObserveChanges("", [this](std::string_view n) { log.push_back(std::string(n)); });
  }

  // Members are destroyed in reverse order, so both connections end before the log and the list
  // that their callbacks use.
  ObservableList<std::string> list;
  std::vector<std::string> log;
  core::Connection changes;
  core::Connection names;
};

// Before the removals the list is x, b, A, c, d. RemoveAt(4) takes "d", which leaves "c" at index
// 3, hence "remove 3+1". "IsEmpty" is logged just for the first Add and for Clear, where emptiness
// flips, and the failed Remove logs nothing.
TEST_F(ObservableListTest, EachOperationRaisesOneChangeThenTheCounts) {
  list.Add("a");
  list.AddRange({"b", "c", "d"});
  list.Insert(1, "x");
  list.Replace(0, "A");
  list.Move(0, 2);
  list.RemoveAt(4);
  EXPECT_TRUE(list.Remove("c"));
  EXPECT_FALSE(list.Remove("missing"));
  list.Clear();
  EXPECT_EQ(log,
            (std::vector<std::string>{"add 0+1", "Count", "IsEmpty", "add 1+3", "Count", "add 1+1",
                                      "Count", "replace 0", "move 0>2", "remove 4+1", "Count",
                                      "remove 3+1", "Count", "reset", "Count", "IsEmpty"}));
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ObservableListTest, ContentsAfterOperations) {
  list.AddRange({"a", "b", "c"});
  // An index equal to the count appends: "d" lands at 3, Move takes it to the front, and
  // Replace(1) then hits "a".
  list.Insert(3, "d");
  list.Move(3, 0);
  list.Replace(1, "A");
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"d", "A", "b", "c"}));
  EXPECT_EQ(list.GetValue("Count"), core::Value(4));
}

TEST_F(ObservableListTest, IndexesOutsideTheListAreRejected) {
  list.Add("a");
  EXPECT_THROW(list.Insert(2, "x"), core::ArgumentOutOfRangeError);
  EXPECT_THROW(list.RemoveAt(1), core::ArgumentOutOfRangeError);
  // The start is valid, but 0 + 2 runs past the single item.
  EXPECT_THROW(list.RemoveRange(0, 2), core::ArgumentOutOfRangeError);
  EXPECT_THROW(list.At(1), core::ArgumentOutOfRangeError);
  EXPECT_THROW(list.Move(0, 1), core::ArgumentOutOfRangeError);
  EXPECT_EQ(list.Items(), std::vector<std::string>{"a"});
}

TEST_F(ObservableListTest, SuspensionRaisesOneResetAtTheEndAlsoAfterAFailure) {
  list.Add("old");
  // Drops the entries of the first Add, so the log holds only what suspension lets through.
  log.clear();
  try {
    auto suspension = list.SuspendNotifications();
    list.Clear();
    list.AddRange({"a", "b"});
    {
      auto nested = list.SuspendNotifications();
      list.Add("c");
    }
    EXPECT_TRUE(log.empty());
    throw std::runtime_error("load failed");
  } catch (const std::runtime_error&) {
  }
  // The count went from 1 to 3, so "Count" follows the reset. "IsEmpty" is missing because the
  // list had items both before and after.
  EXPECT_EQ(log, (std::vector<std::string>{"reset", "Count"}));
  EXPECT_EQ(list.Count(), 3u);
}

TEST_F(ObservableListTest, CountAndEmptinessCanBeObserved) {
  std::vector<std::size_t> counts;
  std::vector<bool> empty;
  const auto countObserver =
      list.CountChanges().Subscribe([&](std::size_t n) { counts.push_back(n); });
  const auto emptyObserver = list.IsEmptyChanges().Subscribe([&](bool e) { empty.push_back(e); });
  list.Add("a");
  list.Replace(0, "b");
  list.Add("c");
  list.Clear();
  // Both streams start with the current value at subscription. Replace changes neither, and the
  // second Add changes just the count.
  EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1, 2, 0}));
  EXPECT_EQ(empty, (std::vector<bool>{true, false, true}));
}

class Row : public NotifyingObject {
 public:
  Property<bool> Enabled{this, "Enabled"};
};

TEST(ObservableListTrackingTest, ItemChangesAreReannouncedOnlyWhileTracking) {
  auto first = std::make_shared<Row>();
  auto second = std::make_shared<Row>();
  ObservableList<std::shared_ptr<Row>> rows({first, second});
  std::vector<std::string> seen;
  core::Connection c = rows.ItemChanged().Subscribe([&](const ItemChangedArgs& a) {
    seen.push_back(std::to_string(a.Index) + " " + a.PropertyName);
  });
  first->Enabled.Set(true);
  rows.SetChangeTrackingEnabled(true);
  second->Enabled.Set(true);
  rows.RemoveAt(0);
  // The row has left the list, so this change must stay silent. The other row has moved from index
  // 1 to 0.
  first->Enabled.Set(false);
  second->Enabled.Set(false);
  rows.SetChangeTrackingEnabled(false);
  second->Enabled.Set(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 Enabled", "0 Enabled"}));
}

}  // namespace
}  // namespace platform::rx
