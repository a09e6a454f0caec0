#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/Binding.h"
#include "platform/ui/ItemsFollower.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Picker;

struct SelectedIndexChangedArgs {
  Picker* Sender;
};

// A choice of one item out of a list, each item shown by a text: the item itself, a member of
// the item named by the display binding's path, either through the binding's string format
// ("{0:HH:mm}" for times). SelectedIndex (-1 for none) and SelectedItem follow each other;
// property-changed names ItemsSource also when the items of a followed collection change.
class Picker : public View {
 public:
  static const BindableProperty TitleProperty;
  static const BindableProperty ItemsSourceProperty;
  static const BindableProperty SelectedIndexProperty;
  static const BindableProperty SelectedItemProperty;

  Picker();

  std::string Title() const { return GetValue<std::string>(TitleProperty); }
  void SetTitle(const std::string& value) { SetValue(TitleProperty, value); }
  core::Value ItemsSource() const { return GetValue(ItemsSourceProperty); }
  void SetItemsSource(const core::Value& value) { SetValue(ItemsSourceProperty, value); }
  void SetItems(std::vector<core::Value> items);
  int SelectedIndex() const { return GetValue<int>(SelectedIndexProperty); }
  void SetSelectedIndex(int value) { SetValue(SelectedIndexProperty, value); }
  core::Value SelectedItem() const { return GetValue(SelectedItemProperty); }
  void SetSelectedItem(const core::Value& value) { SetValue(SelectedItemProperty, value); }

  const std::optional<Binding>& ItemDisplayBinding() const { return itemDisplayBinding_; }
  void SetItemDisplayBinding(Binding binding);

  const std::vector<core::Value>& Items() const { return items_.Items(); }
  // The texts shown for the items, in order.
  std::vector<std::string> DisplayTexts() const;
  std::string DisplayText(const core::Value& item) const;

  core::Event<SelectedIndexChangedArgs>& SelectedIndexChanged() { return selectedIndexChanged_; }

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  void ItemsChanged();
  int IndexOf(const core::Value& item) const;

  ItemsFollower items_;
  std::optional<Binding> itemDisplayBinding_;
  core::Event<SelectedIndexChangedArgs> selectedIndexChanged_;
  bool syncing_ = false;
};

}  // namespace platform::ui
