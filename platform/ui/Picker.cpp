/*
 * Keeps a list of items, a selected index and a selected item in step, and turns items into
 * display texts. A change of one of the three arrives in OnPropertyChanged, which writes the
 * dependent properties through their setters; those setters can come back into OnPropertyChanged,
 * where the shared syncing_ flag stops the echo from writing back. The items are read through
 * items_, which has to follow a new source before the selection is looked up in it.
 */
#include "platform/ui/Picker.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Format.h"
#include "platform/ui/Font.h"
#include "platform/ui/NamedObjects.h"
#include "platform/ui/TextMeasurer.h"

namespace platform::ui {

const BindableProperty Picker::TitleProperty =
    BindableProperty::Create<std::string, Picker>("Title");
const BindableProperty Picker::ItemsSourceProperty =
    BindableProperty::Create<core::Value, Picker>("ItemsSource");
const BindableProperty Picker::SelectedIndexProperty =
    BindableProperty::Create<int, Picker>("SelectedIndex", -1, BindingMode::TwoWay);
const BindableProperty Picker::SelectedItemProperty = BindableProperty::Create<core::Value, Picker>(
    "SelectedItem", core::Value(), BindingMode::TwoWay);

Picker::Picker() = default;

void Picker::SetItems(std::vector<core::Value> items) {
  SetItemsSource(core::Value(std::make_shared<const std::vector<core::Value>>(std::move(items))));
}

void Picker::SetItemDisplayBinding(Binding binding) { itemDisplayBinding_ = std::move(binding); }

std::vector<std::string> Picker::DisplayTexts() const {
  std::vector<std::string> texts;
  for (const auto& item : Items()) texts.push_back(DisplayText(item));
  return texts;
}

std::string Picker::DisplayText(const core::Value& item) const {
  core::Value shown = item;
  // An item that has no named properties, or lacks the one the path names, shows as empty text,
  // and the format below is not applied.
  if (itemDisplayBinding_ && !itemDisplayBinding_->Path.empty()) {
    auto named = NamedPropertiesOf(item);
    if (!named) return "";
    try {
      shown = named->GetValue(itemDisplayBinding_->Path);
    } catch (const core::KeyNotFoundError&) {
      return "";
    }
  }
  if (itemDisplayBinding_ && !itemDisplayBinding_->StringFormat.empty()) {
    return core::Format(itemDisplayBinding_->StringFormat, {shown});
  }
  return shown.ToString();
}

Size Picker::OnMeasure(double widthConstraint, double) {
  const Size line = TextMeasurer::SingleLineSize(Title().empty() ? " " : Title(), Font{});
  return Size{std::isfinite(widthConstraint) ? widthConstraint : line.Width,
              std::ceil(line.Height) + 14};
}

void Picker::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  if (&property == &ItemsSourceProperty) {
    items_.Follow(ItemsSource(), [this](const rx::CollectionChangedArgs&) {
      // Runs before the event, so that listeners find the selection already matched to the changed
      // items.
      ItemsChanged();
      PropertyChanged().Raise(PropertyChangedArgs{this, ItemsSourceProperty.Name()});
    });
    ItemsChanged();
  } else if (&property == &SelectedIndexProperty) {
    if (!syncing_) {
      const int index = SelectedIndex();
      syncing_ = true;
      SetSelectedItem(index >= 0 && index < static_cast<int>(Items().size())
                          ? Items()[static_cast<std::size_t>(index)]
                          : core::Value());
      syncing_ = false;
    }
    // Raised also while syncing_ is set, so an index change that came from SelectedItem is
    // announced too.
    selectedIndexChanged_.Raise(SelectedIndexChangedArgs{this});
  } else if (&property == &SelectedItemProperty && !syncing_) {
    syncing_ = true;
    SetSelectedIndex(IndexOf(SelectedItem()));
    syncing_ = false;
  }
}

void Picker::ItemsChanged() {
  // The selection stays on its item where the item is still there.
  const int index = IndexOf(SelectedItem());
  // With B selected in A, B, C, removing A moves the index from 1 to 0; without the flag, that
  // index change would write the item again.
  syncing_ = true;
  SetSelectedIndex(index);
  if (index < 0) SetSelectedItem(core::Value());
  syncing_ = false;
}

int Picker::IndexOf(const core::Value& item) const {
  if (item.IsAbsent()) return -1;
  const auto& items = Items();
  auto found = std::find(items.begin(), items.end(), item);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace platform::ui
