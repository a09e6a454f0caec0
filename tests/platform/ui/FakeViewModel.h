/*
 * Serves properties from a map of names to values, so that a test can make up a view model without
 * declaring a class for it. Test code changes a value through Set and the property interface
 * through SetValue, which counts the write, refuses unknown names and then goes through Set as
 * well. Set raises one shared event with the changed name, and ObserveChanges filters that event
 * for each subscriber.
 */
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Event.h"
#include "platform/core/NamedProperties.h"
#include "platform/core/Value.h"
#include "platform/ui/NamedObjects.h"

namespace platform::ui::testing {

// A notifying object with properties made up by the test, announcing each change by name.
class FakeViewModel : public core::INamedProperties {
 public:
  FakeViewModel(std::initializer_list<std::pair<const std::string, core::Value>> values = {})
      : values_(values) {}

  // One that bindings can find properties of: the type is registered for lookups by name.
  static std::shared_ptr<FakeViewModel> Make(
      std::initializer_list<std::pair<const std::string, core::Value>> values = {}) {
    RegisterNamedType<FakeViewModel>();
    return std::make_shared<FakeViewModel>(values);
  }

  void Set(const std::string& name, core::Value value) {
    // Indexing adds a default value for a new name, so setting a new name to an equal value adds
    // the property without raising the event.
    auto& slot = values_[name];
    if (slot == value) return;
    slot = std::move(value);
    changed_.Raise(name);
  }
  core::Value Get(const std::string& name) const { return values_.at(name); }
  int Writes() const { return writes_; }
  bool HasObservers() const { return changed_.HasHandlers(); }

  std::vector<core::PropertyDescriptor> Properties() const override {
    std::vector<core::PropertyDescriptor> result;
    for (const auto& [name, value] : values_) result.push_back(*FindProperty(name));
    return result;
  }
  std::optional<core::PropertyDescriptor> FindProperty(std::string_view name) const override {
    if (!values_.contains(std::string(name))) return std::nullopt;
    return core::PropertyDescriptor{std::string(name), typeid(core::Value), true};
  }
  core::Value GetValue(std::string_view name) const override {
    auto found = values_.find(std::string(name));
    if (found == values_.end()) throw core::KeyNotFoundError(std::string(name));
    return found->second;
  }
  void SetValue(std::string_view name, const core::Value& value) override {
    if (!values_.contains(std::string(name))) throw core::KeyNotFoundError(std::string(name));
    // Counted before Set compares the values, so writing an equal value counts although no change
    // is announced.
    ++writes_;
    Set(std::string(name), value);
  }
  core::Connection ObserveChanges(std::string_view name, ChangeHandler handler) const override {
    return changed_.Subscribe([name = std::string(name), handler](const std::string& changed) {
      // An empty name observes the changes of all properties.
      if (name.empty() || changed == name) handler(changed);
    });
  }

 private:
  std::map<std::string, core::Value> values_;
  // Mutable because ObserveChanges is const but still has to subscribe.
  mutable core::Event<std::string> changed_;
  int writes_ = 0;
};

}  // namespace platform::ui::testing
