/*
 * Stores property values in layers and makes bindings and change events follow the topmost one. A
 * property gets an entry only once it is set or bound; until then it reads as its default. Writes
 * from code, from other layers and from bindings all end in Store, which compares the effective
 * value before and after and stays silent when they are equal. Access by name first finds the
 * property object and then takes the same path.
 */
#include "platform/ui/BindableObject.h"

#include <utility>

#include "platform/async/MainThread.h"
#include "platform/core/Error.h"
#include "platform/ui/BindingExpression.h"

namespace platform::ui {

const BindableProperty BindableObject::BindingContextProperty =
    BindableProperty::Create<core::Value, BindableObject>("BindingContext");

BindableObject::BindableObject() = default;
BindableObject::~BindableObject() = default;

core::Value BindableObject::GetValue(const BindableProperty& property) const {
  // Entries are keyed by the property's address, so two properties of the same name stay apart.
  auto found = entries_.find(&property);
  if (found == entries_.end()) return property.DefaultValue();
  return Effective(property, found->second);
}

void BindableObject::SetValue(const BindableProperty& property, const core::Value& value) {
  async::AssertMainThread("BindableObject::SetValue");
  // Done first, so that a value that does not fit throws before a one-way binding is dropped.
  core::Value normalized = property.Normalize(value);
  auto found = entries_.find(&property);
  if (found != entries_.end() && found->second.Binding &&
      found->second.Binding->Mode() != BindingMode::TwoWay) {
    found->second.Binding.reset();
  }
  Store(property, Layer::Local, std::move(normalized), false);
}

void BindableObject::ClearValue(const BindableProperty& property) {
  // Only the local layer is emptied: a trigger's value above it still shows, and otherwise a
  // style's or inherited one comes back.
  ClearLayerValue(property, Layer::Local);
}

// A layer that holds a value counts even when that value equals the default; an entry made for a
// binding alone does not.
bool BindableObject::IsSet(const BindableProperty& property) const {
  auto found = entries_.find(&property);
  if (found == entries_.end()) return false;
  for (const auto& layer : found->second.Layers) {
    if (layer) return true;
  }
  return false;
}

void BindableObject::SetBinding(const BindableProperty& property, Binding binding) {
  async::AssertMainThread("BindableObject::SetBinding");
  // The callback holds this object and the property without owning them, so both must outlive its
  // last call.
  auto expression = std::make_shared<BindingExpression>(
      *this, std::move(binding), &property, [this, &property](std::optional<core::Value> value) {
        SetFromBinding(property, std::move(value));
      });
  // Stored before it is applied, since applying can reach Store and handlers that replace the
  // binding; the local pointer keeps it alive meanwhile.
  entries_[&property].Binding = expression;
  expression->Apply();
}

void BindableObject::RemoveBinding(const BindableProperty& property) {
  async::AssertMainThread("BindableObject::RemoveBinding");
  auto found = entries_.find(&property);
  // No layer is cleared here, unlike in ClearValue, which leaves the binding and removes the
  // value.
  if (found != entries_.end()) found->second.Binding.reset();
}

const Binding* BindableObject::GetBinding(const BindableProperty& property) const {
  auto found = entries_.find(&property);
  if (found == entries_.end() || !found->second.Binding) return nullptr;
  // Points into the binding itself, so do not keep it past a change of the property's binding.
  return &found->second.Binding->Definition();
}

std::vector<core::PropertyDescriptor> BindableObject::Properties() const {
  std::vector<core::PropertyDescriptor> result;
  // Attached properties are not listed, even when this object carries values for them.
  for (const BindableProperty* property : BindableProperty::DeclaredBy(*this)) {
    result.push_back({property->Name(), property->ValueType(), true});
  }
  return result;
}

std::optional<core::PropertyDescriptor> BindableObject::FindProperty(std::string_view name) const {
  const BindableProperty* property = BindableProperty::Find(*this, name);
  if (property == nullptr) return std::nullopt;
  return core::PropertyDescriptor{property->Name(), property->ValueType(), true};
}

core::Value BindableObject::GetValue(std::string_view name) const {
  const BindableProperty* property = BindableProperty::Find(*this, name);
  if (property == nullptr) throw core::KeyNotFoundError(std::string(name));
  return GetValue(*property);
}

void BindableObject::SetValue(std::string_view name, const core::Value& value) {
  const BindableProperty* property = BindableProperty::Find(*this, name);
  if (property == nullptr) throw core::KeyNotFoundError(std::string(name));
  SetValue(*property, value);
}

core::Connection BindableObject::ObserveChanges(std::string_view name,
                                                ChangeHandler handler) const {
  return propertyChanged_.Subscribe(
      [name = std::string(name), handler = std::move(handler)](const PropertyChangedArgs& args) {
        // An empty name on either side matches: an observer without a name hears of every change,
        // and a change without a name reaches every observer.
        if (name.empty() || args.PropertyName.empty() || args.PropertyName == name) {
          handler(args.PropertyName);
        }
      });
}

std::shared_ptr<core::INamedProperties> BindableObject::FindSourceByName(std::string_view) const {
  return nullptr;
}

void BindableObject::SetLayerValue(const BindableProperty& property, Layer layer,
                                   const core::Value& value) {
  async::AssertMainThread("BindableObject::SetLayerValue");
  Store(property, layer, property.Normalize(value), false);
}

void BindableObject::ClearLayerValue(const BindableProperty& property, Layer layer) {
  async::AssertMainThread("BindableObject::ClearLayerValue");
  // Store would make an entry for a property that has none, so there is nothing to do here.
  if (!entries_.contains(&property)) return;
  Store(property, layer, std::nullopt, false);
}

void BindableObject::SetOrClearLayerValue(const BindableProperty& property, Layer layer,
                                          const std::optional<core::Value>& value) {
  if (value) {
    SetLayerValue(property, layer, *value);
  } else {
    ClearLayerValue(property, layer);
  }
}

void BindableObject::ReapplyNamedBindings() {
  for (const auto& binding : Bindings()) {
    if (binding->Definition().Source.SourceKind() == BindingSource::Kind::ElementName) {
      binding->Apply();
    }
  }
}

void BindableObject::OnPropertyChanged(const BindableProperty&) {}

void BindableObject::OnBindingContextChanged() {}

const core::Value& BindableObject::Effective(const BindableProperty& property,
                                             const Slot& entry) const {
  // Layers are indexed as Inherited 0, Style 1, Local 2, Trigger 3, so walking backwards finds the
  // strongest: with Style and Local set, Local wins.
  for (auto layer = entry.Layers.rbegin(); layer != entry.Layers.rend(); ++layer) {
    if (*layer) return **layer;
  }
  return property.DefaultValue();
}

void BindableObject::Store(const BindableProperty& property, Layer layer,
                           std::optional<core::Value> value, bool fromBinding) {
  // Bindings bring off-main source changes here through the main loop; anything else is a fault.
  async::AssertMainThread("BindableObject value change");
  Slot& entry = entries_[&property];
  // A copy, because the assignment below may overwrite the value that Effective refers to.
  const core::Value before = Effective(property, entry);
  entry.Layers[static_cast<std::size_t>(layer)] = std::move(value);
  const core::Value& after = Effective(property, entry);
  // A write beneath a higher layer ends here too: a local value set while a trigger value is
  // present is kept, but nothing is raised.
  if (property.AreEqual(before, after)) return;
  // Copied again, since handlers may write this property while the value is still needed.
  const core::Value current = after;
  // The entry's binding may be replaced by handlers below; keep this one alive.
  std::shared_ptr<BindingExpression> binding = entry.Binding;
  // Bindings that start from the context are applied again before the events below, so handlers of
  // this change find that already done.
  if (&property == &BindingContextProperty) {
    for (const auto& expression : Bindings()) {
      if (expression->Definition().Source.SourceKind() == BindingSource::Kind::Context) {
        expression->Apply();
      }
    }
  }
  // A value that came from the binding is not sent back to it.
  if (!fromBinding && binding) binding->TargetChanged(current);
  OnPropertyChanged(property);
  propertyChanged_.Raise(PropertyChangedArgs{this, property.Name()});
  if (&property == &BindingContextProperty) {
    OnBindingContextChanged();
    bindingContextChanged_.Raise(BindingContextChangedArgs{this});
  }
}

void BindableObject::SetFromBinding(const BindableProperty& property,
                                    std::optional<core::Value> value) {
  // Bindings share the local layer with code, so whichever wrote last replaces the other's value.
  Store(property, Layer::Local, std::move(value), true);
}

// A snapshot with shared ownership: callers apply the bindings in a loop, which may change the
// entries or drop a binding midway.
std::vector<std::shared_ptr<BindingExpression>> BindableObject::Bindings() const {
  std::vector<std::shared_ptr<BindingExpression>> result;
  for (const auto& [property, entry] : entries_) {
    if (entry.Binding) result.push_back(entry.Binding);
  }
  return result;
}

}  // namespace platform::ui
