/*
 * Tests a set of small independent helpers: dictionary lookups, property notification, sorting by
 * a member, raising events, reading bindable values, replacing list items and services that do
 * nothing. Much of what is checked concerns edge cases, such as absent keys, null events and equal
 * sort ranks. Where the order or number of notifications matters, handlers record them in local
 * variables that the test then compares.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableList.h"
#include "platform/ui/Label.h"
#include "util/DictionaryHelpers.h"
#include "util/GetBindableValue.h"
#include "util/NullAnswerService.h"
#include "util/NullFlagService.h"
#include "util/PropertySelector.h"
#include "util/RaiseEvent.h"
#include "util/ReplaceItems.h"
#include "util/SetAndNotify.h"

namespace velkaro {
namespace {

TEST(DictionaryHelpersTest, GetValueOrDefaultLooksUpOnlyPresentKeys) {
  const std::map<std::string, int> counts{{"a", 1}};
  // An absent key gives the default just as an unknown one does.
  EXPECT_EQ(GetValueOrDefault(counts, std::optional<std::string>(), 7), 7);
  EXPECT_EQ(GetValueOrDefault(counts, std::optional<std::string>("b"), 7), 7);
  EXPECT_EQ(GetValueOrDefault(counts, std::optional<std::string>("a"), 7), 1);
}

TEST(DictionaryHelpersTest, ToDictionaryFirstWinsKeepsTheFirstItemOfEachKey) {
  using Item = std::pair<std::optional<std::string>, int>;
  // The second "a" loses to the first, and the item without a key is left out of byLetter.
  const std::vector<Item> items{{"a", 1}, {"b", 2}, {"a", 3}, {std::nullopt, 4}};
  const auto byLetter = ToDictionaryFirstWins(items, [](const Item& item) { return item.first; });
  EXPECT_EQ(byLetter, (std::map<std::string, Item>{{"a", {"a", 1}}, {"b", {"b", 2}}}));
  // The key function may also return a plain value. The remainders are 1, 0, 1, 0, so 1 keeps the
  // first item and 0 the second, although the item without a letter takes part here.
  const auto byNumber =
      ToDictionaryFirstWins(items, [](const Item& item) { return item.second % 2; });
  EXPECT_EQ(byNumber.at(1).second, 1);
  EXPECT_EQ(byNumber.at(0).second, 2);
}

class ReadingObject : public platform::rx::NotifyingObject {
 public:
  double Celsius = 0;
  void SetCelsius(double value) {
    // The two further names are properties that depend on Celsius and are announced along with it.
    SetAndNotify(*this, Celsius, value, "Celsius", {"Fahrenheit", "Text"});
  }
};

TEST(SetAndNotifyTest, AnnouncesThePropertyAndItsDependentsAroundTheStore) {
  ReadingObject reading;
  std::vector<std::string> events;
  reading.PropertyChanging().Add([&](const platform::rx::PropertyChangeArgs& args) {
    events.push_back("changing " + args.PropertyName + " at " + std::to_string(reading.Celsius));
  });
  reading.PropertyChanged().Add([&](const platform::rx::PropertyChangeArgs& args) {
    events.push_back("changed " + args.PropertyName + " at " + std::to_string(reading.Celsius));
  });
  // Equal to the stored value, so neither event is raised.
  reading.SetCelsius(0);
  EXPECT_TRUE(events.empty());
  reading.SetCelsius(2);
  // The handlers read the field themselves. All three "changing" events see 0 and all three
  // "changed" events see 2, so the store lies between the two groups.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "changing Celsius at 0.000000", "changing Fahrenheit at 0.000000",
                        "changing Text at 0.000000", "changed Celsius at 2.000000",
                        "changed Fahrenheit at 2.000000", "changed Text at 2.000000"}));
  double field = 1;
  // Returns the value now stored. The field may be any variable, not just a member of the
  // notifying object.
  EXPECT_EQ(SetAndNotify(reading, field, 5.0, "Other"), 5.0);
}

struct Row {
  std::string Name;
  std::optional<int> Rank;
};

TEST(PropertySelectorTest, OrdersStablyUpAndDownByTheSelectedMember) {
  const std::vector<Row> rows{{"b", 2}, {"a", std::nullopt}, {"c", 2}, {"d", 1}};
  EXPECT_EQ(PropertySelector(&Row::Rank)(rows[0]), platform::core::Value(2));
  const auto names = [](const std::vector<Row>& sorted) {
    std::string text;
    for (const Row& row : sorted) text += row.Name;
    return text;
  };
  // Ascending: the absent rank comes first, then 1, then the two rows of rank 2 in their original
  // order.
  EXPECT_EQ(names(ApplySelectorA(rows, &Row::Rank)), "adbc");
  // Descending is not the ascending result reversed: "b" stays ahead of "c" because equal ranks
  // keep their order.
  EXPECT_EQ(names(ApplySelectorB(rows, &Row::Rank)), "bcda");
  EXPECT_EQ(names(ApplySelectorB(rows, &Row::Name)), "dcba");
}

TEST(RaiseEventTest, AnswersWhetherAHandlerRan) {
  platform::core::Event<ValueEventArgs<int>> changed;
  // The type is spelled out because it can't be deduced from nullptr. Both a null event and one
  // without handlers answer false.
  EXPECT_FALSE(RaiseEvent<ValueEventArgs<int>>(nullptr, ValueEventArgs<int>(1)));
  EXPECT_FALSE(RaiseEvent(&changed, ValueEventArgs<int>(1)));
  std::vector<int> values;
  changed.Add([&](const ValueEventArgs<int>& args) { values.push_back(args.Value()); });
  EXPECT_TRUE(RaiseEvent(&changed, ValueEventArgs<int>(2)));
  RaiseValue(&changed, 3);
  RaiseValue<int>(nullptr, 4);
  // The 1 was raised before the handler was added and the 4 on a null event, so neither arrives.
  EXPECT_EQ(values, (std::vector<int>{2, 3}));
  ValueEventArgs<int> args(5);
  args.SetValue(6);
  EXPECT_EQ(args.Value(), 6);
}

TEST(SmallHelpersTest, BindableValuesListsAndInertServices) {
  platform::ui::Label label;
  label.SetText("Ready");
  EXPECT_EQ(GetBindableValue<std::string>(label, platform::ui::Label::TextProperty), "Ready");
  // The property holds a string. Asking for another type throws instead of converting.
  EXPECT_THROW(GetBindableValue<int>(label, platform::ui::Label::TextProperty),
               platform::core::InvalidCastError);

  platform::rx::ObservableList<int> list(std::vector<int>{1, 2});
  int resets = 0;
  list.CollectionChanged().Add([&](const platform::rx::CollectionChangedArgs& args) {
    if (args.Action == platform::rx::CollectionAction::Reset) ++resets;
  });
  ReplaceItems(list, {7, 8, 9});
  EXPECT_EQ(list.Items(), (std::vector<int>{7, 8, 9}));
  // Three new items cause a single Reset, so a listener can refresh once.
  EXPECT_EQ(resets, 1);

  EXPECT_FALSE(NullAnswerService().Answer());
  const NullFlagService flags;
  flags.Notify();
  // The flag is present and false, which differs from an absent optional.
  EXPECT_EQ(flags.Flag(), std::optional<bool>(false));
  EXPECT_EQ(flags.Flag(platform::core::Value("key")), std::optional<bool>(false));
}

}  // namespace
}  // namespace velkaro
