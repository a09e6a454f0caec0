#pragma once

#include <array>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/NamedProperties.h"
#include "platform/core/Value.h"
#include "platform/ui/BindableProperty.h"
#include "platform/ui/Binding.h"
#include "platform/ui/NamedObjects.h"
#include "platform/ui/WeakNamedProperties.h"

namespace platform::ui {

class BindableObject;
class BindingExpression;

struct PropertyChangedArgs {
  BindableObject* Sender;
  std::string PropertyName;
};

struct BindingContextChangedArgs {
  BindableObject* Sender;
};

// An object with bindable properties. Each property's value is the topmost of its layers
// (trigger, local, style, inherited) or the property's default. Property-changed is raised
// only when that value really changes. Values are touched on the main thread only.
class BindableObject : public core::INamedProperties,
                       public std::enable_shared_from_this<BindableObject> {
 public:
  // Any boxed value; inherited from the parent element unless set here.
  static const BindableProperty BindingContextProperty;

  BindableObject();
  BindableObject(const BindableObject&) = delete;
  BindableObject& operator=(const BindableObject&) = delete;
  ~BindableObject() override;

  core::Value GetValue(const BindableProperty& property) const;
  // InvalidCastError when the stored value is of another type.
  template <class T>
  T GetValue(const BindableProperty& property) const {
    return ui::Unbox<T>(GetValue(property));
  }
  // A value from code. It replaces a one-way binding of the property; a two-way binding stays
  // and carries the value to its source. InvalidCastError when the value does not fit.
  void SetValue(const BindableProperty& property, const core::Value& value);
  template <class T>
  requires(!std::same_as<T, core::Value>) void SetValue(const BindableProperty& property,
                                                        const T& value) {
    SetValue(property, ui::Box(value));
  }
  // Removes the value set from code (or by a binding); the binding itself stays.
  void ClearValue(const BindableProperty& property);
  bool IsSet(const BindableProperty& property) const;

  // Replaces any earlier binding of the property and applies the new one at once.
  void SetBinding(const BindableProperty& property, Binding binding);
  void RemoveBinding(const BindableProperty& property);
  const Binding* GetBinding(const BindableProperty& property) const;

  core::Value BindingContext() const { return GetValue(BindingContextProperty); }
  void SetBindingContext(const core::Value& context) { SetValue(BindingContextProperty, context); }
  // An object that is its own context holds itself weakly (see WeakNamedProperties), so that it
  // can still be freed; its context then reads as that weak view of it.
  template <class T>
  void SetBindingContext(std::shared_ptr<T> context) {
    if constexpr (std::is_base_of_v<BindableObject, std::remove_const_t<T>>) {
      if (static_cast<const BindableObject*>(context.get()) == this) {
        std::shared_ptr<core::INamedProperties> self =
            std::const_pointer_cast<std::remove_const_t<T>>(context);
        SetValue(BindingContextProperty,
                 core::Value(std::static_pointer_cast<core::INamedProperties>(
                     std::make_shared<WeakNamedProperties>(self))));
        return;
      }
    }
    SetValue(BindingContextProperty, BoxObject(std::move(context)));
  }

  core::Event<PropertyChangedArgs>& PropertyChanged() const { return propertyChanged_; }
  core::Event<BindingContextChangedArgs>& BindingContextChanged() const {
    return bindingContextChanged_;
  }

  std::vector<core::PropertyDescriptor> Properties() const override;
  std::optional<core::PropertyDescriptor> FindProperty(std::string_view name) const override;
  core::Value GetValue(std::string_view name) const override;
  void SetValue(std::string_view name, const core::Value& value) override;
  core::Connection ObserveChanges(std::string_view name, ChangeHandler handler) const override;

  // The element a binding by element name starts from; null when none has the name.
  virtual std::shared_ptr<core::INamedProperties> FindSourceByName(std::string_view name) const;

 protected:
  enum class Layer { Inherited, Style, Local, Trigger };

  void SetLayerValue(const BindableProperty& property, Layer layer, const core::Value& value);
  void ClearLayerValue(const BindableProperty& property, Layer layer);
  // Sets the layer's value, or clears the layer when there is none.
  void SetOrClearLayerValue(const BindableProperty& property, Layer layer,
                            const std::optional<core::Value>& value);

  // Bindings that start from a named element look it up again (the tree around changed).
  void ReapplyNamedBindings();

  // Called before the property-changed event.
  virtual void OnPropertyChanged(const BindableProperty& property);
  // Called after a change of the effective binding context.
  virtual void OnBindingContextChanged();

 private:
  friend class BindingExpression;

  struct Slot {
    std::array<std::optional<core::Value>, 4> Layers;
    std::shared_ptr<BindingExpression> Binding;
  };

  const core::Value& Effective(const BindableProperty& property, const Slot& entry) const;
  void Store(const BindableProperty& property, Layer layer, std::optional<core::Value> value,
             bool fromBinding);
  // The binding's value for its target; none puts the target back to what lies beneath.
  void SetFromBinding(const BindableProperty& property, std::optional<core::Value> value);
  std::vector<std::shared_ptr<BindingExpression>> Bindings() const;

  std::unordered_map<const BindableProperty*, Slot> entries_;
  mutable core::Event<PropertyChangedArgs> propertyChanged_;
  mutable core::Event<BindingContextChangedArgs> bindingContextChanged_;
};

}  // namespace platform::ui
