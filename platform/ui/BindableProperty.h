#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/BindingMode.h"
#include "platform/ui/PropertyBoxing.h"

namespace platform::ui {

class BindableObject;

// A property declared once per class: its name, value type, default value and default binding
// mode. Objects store values per property; the property object is the key, so it lives as long
// as the program (declare it as a static member).
class BindableProperty {
 public:
  template <class T, class Owner>
  static BindableProperty Create(std::string name, const T& defaultValue = T{},
                                 BindingMode defaultMode = BindingMode::OneWay) {
    return BindableProperty(std::move(name), Traits::Of<T>(), ui::Box(defaultValue), defaultMode,
                            typeid(Owner), &IsOwner<Owner>, false);
  }
  // A property that one class declares and other objects carry (a grid's row on its children).
  template <class T, class Owner>
  static BindableProperty CreateAttached(std::string name, const T& defaultValue = T{},
                                         BindingMode defaultMode = BindingMode::OneWay) {
    return BindableProperty(std::move(name), Traits::Of<T>(), ui::Box(defaultValue), defaultMode,
                            typeid(Owner), nullptr, true);
  }

  BindableProperty(const BindableProperty&) = delete;
  BindableProperty& operator=(const BindableProperty&) = delete;
  ~BindableProperty();

  const std::string& Name() const { return name_; }
  std::type_index ValueType() const { return traits_.Type; }
  std::type_index DeclaringType() const { return declaringType_; }
  const core::Value& DefaultValue() const { return defaultValue_; }
  BindingMode DefaultBindingMode() const { return defaultMode_; }
  bool IsAttached() const { return attached_; }

  // The value in the form the property stores it; InvalidCastError when it does not fit.
  core::Value Normalize(const core::Value& value) const { return traits_.Normalize(value); }
  bool Accepts(const core::Value& value) const { return traits_.Fits(value); }
  bool AreEqual(const core::Value& a, const core::Value& b) const { return traits_.Equal(a, b); }
  // Whether the object's class declares the property (attached properties never).
  bool IsDeclaredBy(const BindableObject& object) const;

  // The properties of that name that the object's classes declare.
  static const BindableProperty* Find(const BindableObject& object, std::string_view name);
  static std::vector<const BindableProperty*> DeclaredBy(const BindableObject& object);

 private:
  struct Traits {
    std::type_index Type;
    core::Value (*Normalize)(const core::Value&);
    bool (*Equal)(const core::Value&, const core::Value&);
    bool (*Fits)(const core::Value&);

    template <class T>
    static Traits Of() {
      return Traits{typeid(T), [](const core::Value& v) { return ui::Box(ui::Unbox<T>(v)); },
                    [](const core::Value& a, const core::Value& b) {
                      if constexpr (std::equality_comparable<T> && !detail::NativeValue<T> &&
                                    !std::same_as<T, core::Value>) {
                        return ui::Unbox<T>(a) == ui::Unbox<T>(b);
                      } else {
                        return a == b;
                      }
                    },
                    [](const core::Value& v) { return ui::CanUnbox<T>(v); }};
    }
  };

  template <class Owner>
  static bool IsOwner(const BindableObject& object) {
    if constexpr (std::is_base_of_v<Owner, BindableObject>) {
      return true;
    } else {
      return dynamic_cast<const Owner*>(&object) != nullptr;
    }
  }

  BindableProperty(std::string name, Traits traits, core::Value defaultValue,
                   BindingMode defaultMode, std::type_index declaringType,
                   bool (*isOwner)(const BindableObject&), bool attached);

  std::string name_;
  Traits traits_;
  core::Value defaultValue_;
  BindingMode defaultMode_;
  std::type_index declaringType_;
  bool (*isOwner_)(const BindableObject&);
  bool attached_;
};

}  // namespace platform::ui
