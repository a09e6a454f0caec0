/*
 * Checks the controls a user works with: text input, focus, switch, picker, buttons, toolbar items
 * and images. Most tests change a value from one side, such as the control, a view model, a
 * command or a list, and then check that the other side followed and that events came as often as
 * expected. The focused view is shared by all input views, so the focus test gives the focus up
 * again before it ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/rx/ObservableList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Entry.h"
#include "platform/ui/LoaderImage.h"
#include "platform/ui/Picker.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Switch.h"
#include "platform/ui/ToolbarItem.h"
#include "tests/platform/ui/FakeCommand.h"
#include "tests/platform/ui/FakeViewModel.h"

namespace platform::ui {
namespace {

using testing::FakeCommand;
using testing::FakeViewModel;

// Input views of an app that ask for a keyboard of their own.
class NoKeyboardEntry final : public Entry {
 public:
  // The keyboard is chosen in the constructor, so each instance has it from the start.
  NoKeyboardEntry() { SetKeyboard(Keyboard::None); }
};
class NumberPadSearchBar final : public SearchBar {
 public:
  NumberPadSearchBar() { SetKeyboard(Keyboard::NumberPad); }
};

TEST(InputViewTest, TextChangedOnEveryChangeAndTwoWayText) {
  auto vm = FakeViewModel::Make({{"Query", ""}});
  auto search = std::make_shared<SearchBar>();
  search->SetBindingContext(vm);
  search->SetBinding(InputView::TextProperty, Binding{"Query"});
  std::vector<std::pair<std::string, std::string>> changes;
  search->TextChanged().Add([&](const TextChangedArgs& args) {
    changes.emplace_back(args.OldTextValue, args.NewTextValue);
  });
  search->SetText("12");    // typed
  vm->Set("Query", "123");  // from the view model
  search->SetText("");      // cleared from code
  // Exactly one entry per change, wherever it came from: the write-back to the view model must not
  // return as an extra change.
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{
                         {"", "12"}, {"12", "123"}, {"123", ""}}));
  EXPECT_EQ(vm->Get("Query"), core::Value(""));
  ASSERT_NE(search->GetBinding(InputView::TextProperty), nullptr);  // two-way stays
}

TEST(InputViewTest, OneViewHasTheFocusAndKeyboardsFollowTheKind) {
  auto entry = std::make_shared<Entry>();
  auto keypadEntry = std::make_shared<NoKeyboardEntry>();
  auto numeric = std::make_shared<NumberPadSearchBar>();
  EXPECT_EQ(entry->Keyboard(), Keyboard::Default);
  EXPECT_EQ(keypadEntry->Keyboard(), Keyboard::None);
  EXPECT_EQ(numeric->Keyboard(), Keyboard::NumberPad);

  int focused = 0;
  int unfocused = 0;
  keypadEntry->Focused().Add([&](const FocusEventArgs&) { ++focused; });
  entry->Unfocused().Add([&](const FocusEventArgs&) { ++unfocused; });
  EXPECT_TRUE(entry->Focus());
  // Moving the focus is one call: the view that had it loses it and raises its own event, which
  // the counts below confirm.
  EXPECT_TRUE(keypadEntry->Focus());  // takes the focus without a keyboard
  EXPECT_FALSE(entry->IsFocused());
  EXPECT_EQ(InputView::FocusedView(), keypadEntry.get());
  EXPECT_EQ(focused, 1);
  EXPECT_EQ(unfocused, 1);
  keypadEntry->Unfocus();
  EXPECT_EQ(InputView::FocusedView(), nullptr);
  entry->SetIsEnabled(false);
  // A disabled view refuses the focus and says so through the result.
  EXPECT_FALSE(entry->Focus());
}

TEST(SwitchTest, ToggledTwoWayByDefault) {
  auto vm = FakeViewModel::Make({{"IsOn", false}});
  auto toggle = std::make_shared<Switch>();
  toggle->SetBindingContext(vm);
  toggle->SetBinding(Switch::IsToggledProperty, Binding{"IsOn"});
  std::vector<bool> toggled;
  toggle->Toggled().Add([&](const ToggledArgs& args) { toggled.push_back(args.Value); });
  toggle->Toggle();
  EXPECT_EQ(vm->Get("IsOn"), core::Value(true));
  vm->Set("IsOn", false);
  toggle->SetIsEnabled(false);
  toggle->Toggle();
  // The first entry comes from Toggle and the second from the view model. The Toggle on the
  // disabled switch adds nothing.
  EXPECT_EQ(toggled, (std::vector<bool>{true, false}));
}

TEST(PickerTest, ItemsShownAsTextsTimesOrMembers) {
  // Without a display binding the item's own text is shown. With an empty path the item itself
  // goes through the format, so 8:30 becomes "08:30"; with the path "Value" the text comes from
  // that member.
  struct Case {
    std::vector<core::Value> Items;
    std::optional<Binding> Display;
    std::vector<std::string> Expected;
  };
  const std::vector<Case> cases = {
      {{"Heat", "Health"}, std::nullopt, {"Heat", "Health"}},
      {{core::DateTime(2026, 1, 1, 8, 30, 0), core::DateTime(2026, 1, 1, 17, 5, 0)},
       Binding{"", BindingMode::OneWay, nullptr, {}, "{0:HH:mm}"},
       {"08:30", "17:05"}},
      {{FakeViewModel::Make({{"Key", 1}, {"Value", "One"}}),
        FakeViewModel::Make({{"Key", 2}, {"Value", "Two"}})},
       Binding{"Value"},
       {"One", "Two"}},
  };
  for (const Case& c : cases) {
    auto picker = std::make_shared<Picker>();
    if (c.Display) picker->SetItemDisplayBinding(*c.Display);
    picker->SetItems(c.Items);
    EXPECT_EQ(picker->DisplayTexts(), c.Expected);
  }
}

TEST(PickerTest, SelectedIndexAndItemFollowEachOther) {
  auto items = std::make_shared<rx::ObservableList<std::string>>();
  items->AddRange({"a", "b", "c"});
  auto picker = std::make_shared<Picker>();
  std::vector<std::string> names;
  picker->PropertyChanged().Add(
      [&](const PropertyChangedArgs& args) { names.push_back(args.PropertyName); });
  int indexChanges = 0;
  picker->SelectedIndexChanged().Add([&](const SelectedIndexChangedArgs&) { ++indexChanges; });
  picker->SetItemsSource(BoxObject(items));
  // With nothing selected the index is -1, even though the list has items.
  EXPECT_EQ(picker->SelectedIndex(), -1);

  picker->SetSelectedIndex(1);
  EXPECT_EQ(picker->SelectedItem(), core::Value("b"));
  picker->SetSelectedItem("c");
  EXPECT_EQ(picker->SelectedIndex(), 2);
  // Setting the item moves the index as well, so each of the two selections raises the event once.
  EXPECT_EQ(indexChanges, 2);

  // Cleared so that the search below sees only the names raised by the insert.
  names.clear();
  items->Insert(0, "z");  // the selected item moves along
  EXPECT_EQ(picker->SelectedIndex(), 3);
  // A change inside the list is announced under the name of the source property, although the list
  // object is the same. The insert at 0 pushed "c" from index 2 to 3.
  EXPECT_NE(std::find(names.begin(), names.end(), "ItemsSource"), names.end());
  items->Clear();
  // With its item gone the selection is dropped on both sides: index -1 and an absent item.
  EXPECT_EQ(picker->SelectedIndex(), -1);
  EXPECT_TRUE(picker->SelectedItem().IsAbsent());
}

TEST(CommandTest, ButtonsAndToolbarItemsFollowCanExecute) {
  auto command = std::make_shared<FakeCommand>();
  auto button = std::make_shared<Button>();
  button->SetCommand(command);
  button->SetCommandParameter("key 7");
  int clicks = 0;
  button->Clicked().Add([&](const ClickedArgs&) { ++clicks; });
  button->SendClicked();
  command->SetEnabled(false);
  EXPECT_FALSE(button->IsEnabled());
  button->SendClicked();
  command->SetEnabled(true);
  EXPECT_TRUE(button->IsEnabled());
  // The click sent while the command was disabled is dropped whole: no event and no execution.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(command->executions, (std::vector<core::Value>{"key 7"}));

  int actions = 0;
  auto item = std::make_shared<ToolbarItem>("Refresh", "refresh.png", [&] { ++actions; });
  auto previous = std::make_shared<FakeCommand>();
  auto next = std::make_shared<FakeCommand>();
  item->SetCommand(previous);
  previous->SetEnabled(false);
  EXPECT_FALSE(item->IsEnabled());
  // The current command is disabled, so this runs neither the action nor the command.
  item->Activate();
  item->SetCommand(next);  // the new command decides from now on
  EXPECT_TRUE(item->IsEnabled());
  // The old command signals once more after being replaced; the item must have stopped listening
  // to it.
  previous->SetEnabled(false);
  EXPECT_TRUE(item->IsEnabled());
  item->Activate();
  // Only the second activation counted, and it ran both the action given at construction and the
  // new command.
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(next->executions.size(), 1u);
  EXPECT_TRUE(previous->executions.empty());
  item->SetIconImageSource(ImageSource::FromFile("done.png"));
  EXPECT_EQ(item->IconImageSource().File, "done.png");
}

TEST(ImageTest, SourcesFromBoundTextsAndTintFromColourText) {
  auto vm = FakeViewModel::Make({{"IconName", "flag_de.png"}});
  auto image = std::make_shared<LoaderImage>();
  image->SetBindingContext(vm);
  image->SetBinding(Image::SourceProperty, Binding{"IconName"});
  // The bound text is converted to an image source that names a file.
  EXPECT_EQ(image->Source(), ImageSource::FromFile("flag_de.png"));
  // An absent value empties the source instead of keeping the old picture.
  vm->Set("IconName", core::Value());
  EXPECT_TRUE(image->Source().IsEmpty());
  // A width that was never set reads as -1, so adding 1 gives about 0.
  EXPECT_LT(std::abs(image->Width() + 1), 0.1);

  image->SetTransformations({std::make_shared<TintTransform>("#FF8000")});
  const auto* tint = dynamic_cast<const TintTransform*>(image->GetTransformations().front().get());
  ASSERT_NE(tint, nullptr);
  // The text is read as pairs of hex digits: FF is 255, 80 is 128 and 00 is 0.
  EXPECT_EQ(tint->TintColor(), core::Color::FromRgb(255, 128, 0));
  // The whole expression is tested, building the transform and reading its colour, so it does not
  // matter which of the two rejects the text.
  EXPECT_THROW(TintTransform("orange-ish").TintColor(), core::FormatError);
}

}  // namespace
}  // namespace platform::ui
