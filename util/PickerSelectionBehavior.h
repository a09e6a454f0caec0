#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Connection.h"
#include "platform/core/Value.h"
#include "platform/rx/IObservableCollection.h"
#include "platform/ui/Behavior.h"
#include "platform/ui/BindableProperty.h"
#include "platform/ui/Picker.h"

namespace velkaro {

// Keeps a picker's selected item and its SelectedValue in step both ways: the item the user
// picks becomes the value (bind it two-way to bring the choice to a view model), and a value that
// is one of the items (by equality) becomes the selection whenever the value, the item list, the
// items of a list that announces changes or the binding context change. A cleared selection leaves
// the value. Attaching applies nothing until the first of those changes.
class PickerSelectionBehavior final : public platform::ui::Behavior {
 public:
  // Attached to the picker: any value, absent by default, one-way.
  static const platform::ui::BindableProperty SelectedValueProperty;

  static platform::core::Value GetSelectedValue(const platform::ui::Picker& picker);
  static void SetSelectedValue(platform::ui::Picker& picker, const platform::core::Value& value);
  // The name under which the picker announces a change of its item list.
  static std::string_view ItemsSourcePropertyName();

  // Only a picker takes the behavior; ArgumentError for any other element.
  void OnAttachedTo(platform::ui::Element& element) override;
  void OnDetachingFrom(platform::ui::Element& element) override;

  // Follows the changes of the picker's current item list when it announces them.
  void UpdateItemsSubscription();
  // Selects the value when it is one of the items and not selected already.
  void ApplySelectedValue();

 private:
  void OnPropertyChanged(std::string_view name);
  void OnSelectedIndexChanged();

  platform::ui::Picker* picker_ = nullptr;
  // The selected item as the last index change left it.
  platform::core::Value selectedItem_;
  std::shared_ptr<platform::rx::IObservableCollection> observed_;
  platform::core::Connection bindingContextChanged_;
  platform::core::Connection propertyChanged_;
  platform::core::Connection selectedIndexChanged_;
  platform::core::Connection collectionChanged_;
};

}  // namespace velkaro
