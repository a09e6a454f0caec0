#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/Behavior.h"
#include "platform/ui/BindableObject.h"
#include "platform/ui/DataTrigger.h"
#include "platform/ui/NameScope.h"
#include "platform/ui/ResourceDictionary.h"
#include "platform/ui/Style.h"

namespace platform::ui {

// A node of the element tree. The tree owns its children; a child's parent link does not own.
// Children inherit the binding context unless they set their own.
class Element : public BindableObject {
 public:
  Element();
  ~Element() override;

  Element* Parent() const { return parent_; }
  const std::vector<std::shared_ptr<Element>>& LogicalChildren() const { return children_; }

  // The scope this element registers names in, its own or the nearest ancestor's.
  NameScope* FindNameScope() const;
  // Gives the element a scope of its own (pages and reusable views).
  NameScope& CreateNameScope();
  // Registers this element under the name in its name scope; InvalidOperationError without one.
  void RegisterName(std::string name);
  std::shared_ptr<Element> FindByName(std::string_view name) const;
  std::shared_ptr<core::INamedProperties> FindSourceByName(std::string_view name) const override;

  ResourceDictionary& Resources();
  bool HasResources() const { return resources_ != nullptr; }
  // Looks in this element's resources, then its ancestors', then the application's; throws
  // KeyNotFoundError when none has the key.
  core::Value FindResource(std::string_view key) const;
  // The converter kept under the key, found as FindResource finds it; InvalidCastError when the
  // resource is no converter.
  std::shared_ptr<IValueConverter> FindConverter(std::string_view key) const;
  // The style kept under the key; InvalidCastError when the resource is no style.
  std::shared_ptr<const Style> FindStyle(std::string_view key) const;

  const std::shared_ptr<const Style>& GetStyle() const { return style_; }
  // Takes the style's values beneath the element's own; null removes the style. Throws
  // ArgumentError for a style of another element type.
  void SetStyle(std::shared_ptr<const Style> style);

  const std::vector<std::shared_ptr<DataTrigger>>& Triggers() const { return triggers_; }
  void AddTrigger(std::shared_ptr<DataTrigger> trigger);

  const std::vector<std::shared_ptr<Behavior>>& Behaviors() const { return behaviors_; }
  void AddBehavior(std::shared_ptr<Behavior> behavior);
  void RemoveBehavior(const std::shared_ptr<Behavior>& behavior);

 protected:
  void AddLogicalChild(const std::shared_ptr<Element>& child);
  void InsertLogicalChild(std::size_t index, const std::shared_ptr<Element>& child);
  void RemoveLogicalChild(const std::shared_ptr<Element>& child);
  // Puts the child in the slot, and among the logical children in place of the one there before;
  // false when the slot already holds it.
  template <typename T>
  bool ReplaceLogicalChild(std::shared_ptr<T>& slot, std::shared_ptr<T> child) {
    if (slot == child) return false;
    if (slot) RemoveLogicalChild(slot);
    slot = std::move(child);
    if (slot) AddLogicalChild(slot);
    return true;
  }

  void OnBindingContextChanged() override;
  // After the element has been added to a parent or removed from it.
  virtual void OnParentSet();

 private:
  friend class DataTrigger;

  void Adopt(Element& child);
  void Release(Element& child);
  void TreeChanged();
  void SetTriggerValue(const BindableProperty& property, const core::Value& value);
  void ClearTriggerValue(const BindableProperty& property);

  Element* parent_ = nullptr;
  std::vector<std::shared_ptr<Element>> children_;
  std::unique_ptr<NameScope> nameScope_;
  std::unique_ptr<ResourceDictionary> resources_;
  std::shared_ptr<const Style> style_;
  std::vector<std::shared_ptr<DataTrigger>> triggers_;
  std::vector<std::shared_ptr<Behavior>> behaviors_;
};

}  // namespace platform::ui
