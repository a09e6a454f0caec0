#pragma once

#include <memory>

#include "platform/core/NamedProperties.h"
#include "platform/core/Value.h"

namespace platform::ui {

// The named properties of an object that is held weakly: an element that is its own binding
// context holds itself through this, so that it can still be freed. Once the object is gone it
// has no properties.
class WeakNamedProperties final : public core::INamedProperties {
 public:
  explicit WeakNamedProperties(std::weak_ptr<core::INamedProperties> target)
      : target_(std::move(target)) {}

  std::shared_ptr<core::INamedProperties> Target() const { return target_.lock(); }

  std::vector<core::PropertyDescriptor> Properties() const override;
  std::optional<core::PropertyDescriptor> FindProperty(std::string_view name) const override;
  core::Value GetValue(std::string_view name) const override;
  void SetValue(std::string_view name, const core::Value& value) override;
  core::Connection ObserveChanges(std::string_view name, ChangeHandler handler) const override;

 private:
  std::weak_ptr<core::INamedProperties> target_;
};

}  // namespace platform::ui
