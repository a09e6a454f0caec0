#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/Value.h"
#include "platform/ui/NamedObjects.h"

namespace platform::ui {

// Where a binding's path starts: the target's binding context (the default), an element found
// by name in the target's name scope, or a given object.
class BindingSource {
 public:
  enum class Kind { Context, ElementName, Object };

  BindingSource() = default;
  static BindingSource ElementName(std::string name) {
    BindingSource source;
    source.kind_ = Kind::ElementName;
    source.name_ = std::move(name);
    return source;
  }
  // An object with named properties is held weakly, so that an element bound to its own page
  // does not keep the page alive; other values are kept.
  template <class T>
  static BindingSource Object(std::shared_ptr<T> object) {
    BindingSource source;
    source.kind_ = Kind::Object;
    if constexpr (std::is_base_of_v<core::INamedProperties, T>) {
      source.named_ = std::const_pointer_cast<std::remove_const_t<T>>(object);
    } else {
      source.object_ = BoxObject(std::move(object));
    }
    return source;
  }
  static BindingSource Object(core::Value value) {
    BindingSource source;
    source.kind_ = Kind::Object;
    source.object_ = std::move(value);
    return source;
  }

  Kind SourceKind() const { return kind_; }
  const std::string& Name() const { return name_; }
  // Absent once a weakly held object has gone.
  core::Value ObjectValue() const {
    if (auto named = named_.lock()) return core::Value(std::move(named));
    return object_;
  }

 private:
  Kind kind_ = Kind::Context;
  std::string name_;
  core::Value object_;
  std::weak_ptr<core::INamedProperties> named_;
};

}  // namespace platform::ui
