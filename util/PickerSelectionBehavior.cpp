/*
 * Two directions run through four subscriptions. A change of binding context, item list, list
 * contents or value leads to ApplySelectedValue, which moves the selection; an index change leads
 * to OnSelectedIndexChanged, which writes the value. Each direction compares before it writes, so
 * a notification that finds both sides equal goes no further. The handlers use picker_ unchecked,
 * so it is set before they are subscribed and cleared after they are disconnected.
 */
#include "util/PickerSelectionBehavior.h"

#include <algorithm>
#include <utility>

#include "platform/core/Error.h"
#include "platform/ui/NamedObjects.h"

namespace velkaro {

using platform::core::Value;
using platform::ui::Picker;

const platform::ui::BindableProperty PickerSelectionBehavior::SelectedValueProperty =
    platform::ui::BindableProperty::CreateAttached<Value, PickerSelectionBehavior>("SelectedValue");

Value PickerSelectionBehavior::GetSelectedValue(const Picker& picker) {
  return picker.GetValue(SelectedValueProperty);
}

void PickerSelectionBehavior::SetSelectedValue(Picker& picker, const Value& value) {
  picker.SetValue(SelectedValueProperty, value);
}

std::string_view PickerSelectionBehavior::ItemsSourcePropertyName() {
  return Picker::ItemsSourceProperty.Name();
}

void PickerSelectionBehavior::OnAttachedTo(platform::ui::Element& element) {
  auto* picker = dynamic_cast<Picker*>(&element);
  if (picker == nullptr) throw platform::core::ArgumentError("The behavior serves pickers only.");
  picker_ = picker;
  // Taken before the index subscription, so the first index change is compared with the selection
  // found here.
  selectedItem_ = picker->SelectedItem();
  bindingContextChanged_ = picker->BindingContextChanged().Subscribe(
      [this](const platform::ui::BindingContextChangedArgs&) {
        UpdateItemsSubscription();
        ApplySelectedValue();
      });
  propertyChanged_ =
      picker->PropertyChanged().Subscribe([this](const platform::ui::PropertyChangedArgs& args) {
        OnPropertyChanged(args.PropertyName);
      });
  selectedIndexChanged_ = picker->SelectedIndexChanged().Subscribe(
      [this](const platform::ui::SelectedIndexChangedArgs&) { OnSelectedIndexChanged(); });
}

void PickerSelectionBehavior::OnDetachingFrom(platform::ui::Element&) {
  bindingContextChanged_.Disconnect();
  propertyChanged_.Disconnect();
  selectedIndexChanged_.Disconnect();
  collectionChanged_.Disconnect();
  observed_.reset();
  picker_ = nullptr;
}

// The old list is let go first, so it can no longer trigger a selection after it was replaced. A
// list without change announcements leaves observed_ empty.
void PickerSelectionBehavior::UpdateItemsSubscription() {
  collectionChanged_.Disconnect();
  observed_ =
      platform::ui::InterfaceOf<platform::rx::IObservableCollection>(picker_->ItemsSource());
  if (!observed_) return;
  collectionChanged_ = observed_->CollectionChanged().Subscribe(
      [this](const platform::rx::CollectionChangedArgs&) { ApplySelectedValue(); });
}

void PickerSelectionBehavior::ApplySelectedValue() {
  const Value value = GetSelectedValue(*picker_);
  if (value.IsAbsent()) return;
  const auto& items = picker_->Items();
  // A value without its item stays stored, and the next change of the list tries it again.
  if (std::find(items.begin(), items.end(), value) == items.end()) return;
  if (value == picker_->SelectedItem()) return;
  picker_->SetSelectedItem(value);
}

void PickerSelectionBehavior::OnPropertyChanged(std::string_view name) {
  if (name == ItemsSourcePropertyName()) {
    UpdateItemsSubscription();
    ApplySelectedValue();
  } else if (name == SelectedValueProperty.Name()) {
    // A new value, from code or a binding, selects its item.
    ApplySelectedValue();
  }
}

void PickerSelectionBehavior::OnSelectedIndexChanged() {
  const Value item = picker_->SelectedItem();
  // Stored before the early return, so a cleared selection is remembered too: after A, none, A,
  // the second A counts as a new choice.
  const Value previous = std::exchange(selectedItem_, item);
  // An item that only moved within a changed list is no new choice, and must not overwrite a
  // value that waits for its item.
  if (item.IsAbsent() || item == previous) return;
  // Writing the value it already has would only drop a one-way binding of it.
  if (item != GetSelectedValue(*picker_)) SetSelectedValue(*picker_, item);
  // Reads the value back: if the write left a different value that is among the items, the
  // selection follows it.
  ApplySelectedValue();
}

}  // namespace velkaro
