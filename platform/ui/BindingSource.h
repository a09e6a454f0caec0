#pragma once

#include <memory>
#include <string>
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
  template <class T>
  static BindingSource Object(std::shared_ptr<T> object) {
    BindingSource source;
    source.kind_ = Kind::Object;
    source.object_ = BoxObject(std::move(object));
    return source;
  }

  Kind SourceKind() const { return kind_; }
  const std::string& Name() const { return name_; }
  const core::Value& ObjectValue() const { return object_; }

 private:
  Kind kind_ = Kind::Context;
  std::string name_;
  core::Value object_;
};

}  // namespace platform::ui
