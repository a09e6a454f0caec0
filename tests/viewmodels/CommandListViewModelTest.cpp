/*
 * Runs the list view model against a real local database table. Each test first puts the table
 * into the wanted state, then constructs the model, lets the main loop go idle and compares the
 * entries, title and empty flag. The filled case goes on to change the search text on that one
 * model, so every new text must replace the result of the text before.
 */
#include "viewmodels/CommandListViewModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "resources/TextResourceSet3.h"
#include "server/records/EventRecord.h"
#include "server/records/MainEntityRecord.h"
#include "tests/viewmodels/LocalListFixture.h"

namespace velkaro::test {
namespace {

class CommandListViewModelTest : public LocalListFixture {
 protected:
  static std::vector<int32_t> Numbers(const CommandListViewModel& model) {
    std::vector<int32_t> numbers;
    for (const auto& entry : model.Entries.Get()->Items()) numbers.push_back(entry->Number);
    return numbers;
  }
  static std::string TitleOf(int count) {
    return TextResourceSet3::EntryListCaption().value_or("") + " (" + std::to_string(count) + ")";
  }
  static void Settle() { platform::async::MainLoop::Instance().RunUntilIdle(); }
};

TEST_F(CommandListViewModelTest, ListsTheEntitiesWithoutEventKeyWhoseOrderNumberHoldsTheText) {
  // Order numbers against the entity numbers: the list goes by order number, absent last.
  const std::optional<int32_t> orderNumbers[] = {123, 21, 12, std::nullopt, 1};
  for (int32_t number = 1; number <= 5; ++number) {
    MainEntityRecord entity;
    entity.Number1 = number;
    entity.OptionalNumber1 = orderNumbers[number - 1];
    // Order number 1 would put this entity first and match the text "1", so its absence from the
    // expected lists shows that a set Ref4 excludes it.
    if (number == 5) entity.Ref4 = "K";
    Database().InsertOrReplace(entity);
  }
  CommandListViewModel model;
  // Read before the loop has run: the title is still the bare caption, and the count comes only
  // with the settled list.
  EXPECT_EQ(model.Title.Get(), TextResourceSet3::EntryListCaption().value_or(""));
  Settle();
  struct Case {
    std::optional<std::string> Text;
    std::vector<int32_t> Numbers;
  };
  // The digits may stand anywhere in the order number: "2" finds 12, 21 and 123, which are
  // entities 3, 2 and 1, while "23" finds only 123. An absent order number matches no digits, so
  // entity 4 appears only when the text is none, empty or blank.
  const Case cases[] = {{std::nullopt, {3, 2, 1, 4}},
                        {"1", {3, 2, 1}},
                        {"12", {3, 1}},
                        {"", {3, 2, 1, 4}},
                        {"2", {3, 2, 1}},
                        {"23", {1}},
                        {"9", {}},
                        {" ", {3, 2, 1, 4}}};
  for (const Case& c : cases) {
    model.SearchText.Set(c.Text);
    Settle();
    SCOPED_TRACE(c.Text.value_or("(none)"));
    EXPECT_EQ(Numbers(model), c.Numbers);
    EXPECT_EQ(model.EntryCount(), static_cast<int32_t>(c.Numbers.size()));
    EXPECT_EQ(model.Title.Get(), TitleOf(static_cast<int>(c.Numbers.size())));
    EXPECT_EQ(model.IsEmpty.Get(), c.Numbers.empty());
    EXPECT_FALSE(model.IsRefreshing.Get());
  }
}

TEST_F(CommandListViewModelTest, AnEmptyTableGivesAnEmptyListWithTheCountZero) {
  CommandListViewModel model;
  Settle();
  EXPECT_TRUE(model.Entries.Get()->IsEmpty());
  EXPECT_TRUE(model.IsEmpty.Get());
  EXPECT_EQ(model.Title.Get(), TitleOf(0));
}

TEST_F(CommandListViewModelTest, AFailingReadLeavesTheConstructor) {
  Database().DropTable<MainEntityRecord>();
  // The table is read inside the constructor itself, so the error reaches the caller and no loop
  // run is needed.
  EXPECT_ANY_THROW(CommandListViewModel{});
  Database().CreateTable<MainEntityRecord>();
}

}  // namespace
}  // namespace velkaro::test
