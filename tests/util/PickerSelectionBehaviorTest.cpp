/*
 * Exercises a behavior that keeps a picker's selection in step with a desired value stored on the
 * picker as an attached property. The value may come from code, from a binding or from the user's
 * pick, and it is remembered while no item matches it. Changes to the list, or a new list, make
 * the behavior look for the value again. The tests drive both directions through one picker and
 * one observable list, then check that detaching stops them.
 */
#include "util/PickerSelectionBehavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/rx/ObservableList.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Harness.h"
#include "platform/ui/Label.h"
#include "platform/ui/NamedObjects.h"
#include "tests/platform/ui/FakeViewModel.h"

namespace velkaro {
namespace {

using platform::core::Value;
using platform::rx::ObservableList;
using platform::ui::Picker;

class PickerSelectionBehaviorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is in place before the behavior is attached, so the behavior has to take up an
    // existing source as well as later ones.
    picker_->SetItemsSource(platform::ui::BoxObject(items_));
    picker_->AddBehavior(behavior_);
  }

  // An absent selection is turned into a marker first, since it holds no string to read.
  std::string Selected() const {
    return picker_->SelectedItem().IsAbsent() ? "<none>"
                                              : picker_->SelectedItem().As<std::string>();
  }

  const std::shared_ptr<ObservableList<std::string>> items_ =
      std::make_shared<ObservableList<std::string>>(std::vector<std::string>{"a", "b", "c"});
  const std::shared_ptr<Picker> picker_ = std::make_shared<Picker>();
  const std::shared_ptr<PickerSelectionBehavior> behavior_ =
      std::make_shared<PickerSelectionBehavior>();
};

TEST_F(PickerSelectionBehaviorTest, AValueAmongTheItemsIsSelectedAndAnyOtherChangesNothing) {
  PickerSelectionBehavior::SetSelectedValue(*picker_, "b");
  EXPECT_EQ(Selected(), "b");
  EXPECT_EQ(picker_->SelectedIndex(), 1);
  // Neither a value without an item nor an absent one clears the selection, so "b" stays selected.
  PickerSelectionBehavior::SetSelectedValue(*picker_, "z");
  EXPECT_EQ(Selected(), "b");
  PickerSelectionBehavior::SetSelectedValue(*picker_, Value());
  EXPECT_EQ(Selected(), "b");
  EXPECT_EQ(PickerSelectionBehavior::ItemsSourcePropertyName(), "ItemsSource");
}

TEST_F(PickerSelectionBehaviorTest, TheValueIsSelectedInANewListAndWhenItsItemArrives) {
  // Nothing matches yet, but the value is kept. Adding "d" to the list is enough to select it,
  // without setting the value again.
  PickerSelectionBehavior::SetSelectedValue(*picker_, "d");
  EXPECT_EQ(Selected(), "<none>");
  items_->Add("d");
  EXPECT_EQ(Selected(), "d");

  auto others = std::make_shared<ObservableList<std::string>>(std::vector<std::string>{"x", "d"});
  picker_->SetItemsSource(platform::ui::BoxObject(others));
  EXPECT_EQ(Selected(), "d");
  EXPECT_EQ(picker_->SelectedIndex(), 1);
  // The new list is followed; the old one no longer is.
  PickerSelectionBehavior::SetSelectedValue(*picker_, "y");
  // "y" is the awaited value at this point, so a subscription left on the old list would show up
  // here as a changed selection.
  items_->Add("y");
  EXPECT_EQ(Selected(), "d");
  others->Insert(0, "y");
  EXPECT_EQ(Selected(), "y");

  // Replaces the bound list by fixed items. The value "y" is found again, now at index 1.
  picker_->SetItems({Value("p"), Value("y")});
  EXPECT_EQ(Selected(), "y");
  EXPECT_EQ(picker_->SelectedIndex(), 1);
}

TEST_F(PickerSelectionBehaviorTest, WhatTheUserPicksBecomesTheValueAndAClearedChoiceKeepsIt) {
  platform::ui::Harness harness;
  ASSERT_TRUE(harness.Pick(*picker_, "c"));
  EXPECT_EQ(PickerSelectionBehavior::GetSelectedValue(*picker_), Value("c"));
  // Emptying the list takes the selection away but must not write an absent value back. Because
  // "c" survives, the Reset below can select it again.
  items_->Clear();
  EXPECT_EQ(Selected(), "<none>");
  EXPECT_EQ(PickerSelectionBehavior::GetSelectedValue(*picker_), Value("c"));
  items_->Reset({"c", "e"});
  EXPECT_EQ(Selected(), "c");
}

TEST_F(PickerSelectionBehaviorTest, ABoundValueIsSelectedWhenThePageBindsItsViewModel) {
  auto vm = platform::ui::testing::FakeViewModel::Make({{"Choice", "c"}});
  picker_->SetBinding(PickerSelectionBehavior::SelectedValueProperty,
                      platform::ui::Binding{"Choice"});
  // The binding is set up first and delivers "c" when the context arrives.
  picker_->SetBindingContext(vm);
  EXPECT_EQ(Selected(), "c");
  // Selecting the value writes nothing back, so the one-way binding stays.
  vm->Set("Choice", "a");
  EXPECT_EQ(Selected(), "a");
}

TEST_F(PickerSelectionBehaviorTest, TwoWayTheUsersChoiceReachesTheViewModel) {
  auto vm = platform::ui::testing::FakeViewModel::Make({{"Choice", "z"}});
  picker_->SetBinding(PickerSelectionBehavior::SelectedValueProperty,
                      platform::ui::Binding{"Choice", platform::ui::BindingMode::TwoWay});
  picker_->SetBindingContext(vm);
  // "z" has no item, so nothing is selected, and that empty selection does not replace the view
  // model's value.
  EXPECT_EQ(Selected(), "<none>");
  platform::ui::Harness harness;
  ASSERT_TRUE(harness.Pick(*picker_, "b"));
  EXPECT_EQ(vm->Get("Choice"), Value("b"));
  // A view model's value that waits for its item is not overwritten by the selected item
  // moving within the changed list.
  vm->Set("Choice", "n");
  // "b" moves from index 1 to index 2 while "n" arrives at index 3. Writing the moved "b" back
  // would lose "n" before it could be selected.
  items_->Reset({"n0", "n1", "b", "n"});
  EXPECT_EQ(Selected(), "n");
  EXPECT_EQ(vm->Get("Choice"), Value("n"));
}

TEST_F(PickerSelectionBehaviorTest, AfterDetachingNothingReachesTheBehavior) {
  PickerSelectionBehavior::SetSelectedValue(*picker_, "d");
  picker_->RemoveBehavior(behavior_);
  items_->Add("d");
  EXPECT_EQ(Selected(), "<none>");
  // The property still stores the value after detaching, but no selection follows. In the other
  // direction the user's "b" leaves the stored "a" alone.
  PickerSelectionBehavior::SetSelectedValue(*picker_, "a");
  EXPECT_EQ(Selected(), "<none>");
  platform::ui::Harness harness;
  ASSERT_TRUE(harness.Pick(*picker_, "b"));
  EXPECT_EQ(PickerSelectionBehavior::GetSelectedValue(*picker_), Value("a"));
}

TEST(PickerSelectionBehaviorOwnerTest, OnlyAPickerTakesTheBehavior) {
  auto label = std::make_shared<platform::ui::Label>();
  // The check happens on attaching, so the wrong owner is reported at once.
  EXPECT_THROW(label->AddBehavior(std::make_shared<PickerSelectionBehavior>()),
               platform::core::ArgumentError);
}

}  // namespace
}  // namespace velkaro
