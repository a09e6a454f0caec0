/*
 * Runs the element tree: parent links, the inherited binding context, and lookups of names and
 * resources that climb towards the root. Adding or removing a child changes its parent link, then
 * its inherited context, and then walks its subtree so that whatever depends on names is evaluated
 * again. Style, trigger and inherited values each go to a layer of their own, so one can be
 * withdrawn without touching the others. Changes to children, style, triggers and behaviors must
 * come from the main thread.
 */
#include "platform/ui/Element.h"

#include <algorithm>

#include "platform/async/MainThread.h"
#include "platform/core/Error.h"
#include "platform/ui/Application.h"

namespace platform::ui {

Element::Element() = default;

Element::~Element() {
  // Children and triggers are shared and may outlive this element, so their raw pointers back to
  // it are cleared here.
  for (const auto& child : children_) child->parent_ = nullptr;
  for (const auto& trigger : triggers_) trigger->Detach();
}

NameScope* Element::FindNameScope() const {
  for (const Element* element = this; element != nullptr; element = element->parent_) {
    if (element->nameScope_) return element->nameScope_.get();
  }
  return nullptr;
}

NameScope& Element::CreateNameScope() {
  // A second call returns the existing scope, with the names already registered in it.
  if (!nameScope_) nameScope_ = std::make_unique<NameScope>();
  return *nameScope_;
}

void Element::RegisterName(std::string name) {
  NameScope* scope = FindNameScope();
  if (scope == nullptr) {
    throw core::InvalidOperationError("The element has no name scope to register \"" + name +
                                      "\" in.");
  }
  // shared_from_this needs a shared_ptr that already owns the element, so a name cannot be
  // registered from a constructor.
  scope->Register(std::move(name), std::static_pointer_cast<Element>(shared_from_this()));
}

std::shared_ptr<Element> Element::FindByName(std::string_view name) const {
  // Only the nearest scope is asked; when it lacks the name, the scopes of ancestors further up
  // are not tried.
  NameScope* scope = FindNameScope();
  return scope != nullptr ? scope->Find(name) : nullptr;
}

std::shared_ptr<core::INamedProperties> Element::FindSourceByName(std::string_view name) const {
  return FindByName(name);
}

ResourceDictionary& Element::Resources() {
  if (!resources_) resources_ = std::make_unique<ResourceDictionary>();
  return *resources_;
}

core::Value Element::FindResource(std::string_view key) const {
  // The nearest dictionary with the key wins, so an element can override a resource of its
  // ancestors. Elements without resources are passed over, and no dictionary is created by
  // looking.
  for (const Element* element = this; element != nullptr; element = element->parent_) {
    if (element->resources_) {
      if (auto value = element->resources_->TryGet(key)) return *value;
    }
  }
  // Reached by detached elements too, as the climb simply ends at an element without a parent.
  if (Application* application = Application::Current()) {
    if (auto value = application->Resources().TryGet(key)) return *value;
  }
  throw core::KeyNotFoundError("No resource has the key \"" + std::string(key) + "\".");
}

std::shared_ptr<IValueConverter> Element::FindConverter(std::string_view key) const {
  auto converter = InterfaceOf<IValueConverter>(FindResource(key));
  if (!converter) {
    throw core::InvalidCastError("The resource \"" + std::string(key) + "\" is no converter.");
  }
  return converter;
}

std::shared_ptr<const Style> Element::FindStyle(std::string_view key) const {
  const core::Value resource = FindResource(key);
  if (!resource.Is<std::shared_ptr<const Style>>()) {
    throw core::InvalidCastError("The resource \"" + std::string(key) + "\" is no style.");
  }
  return resource.As<std::shared_ptr<const Style>>();
}

void Element::SetStyle(std::shared_ptr<const Style> style) {
  async::AssertMainThread("Element::SetStyle");
  // Checked before anything is cleared, so a refused style leaves the current one in force.
  if (style && !style->AppliesTo(*this)) {
    throw core::ArgumentError("The style is for another element type.");
  }
  // The old style's values go first because the new style may not set the same properties: if the
  // old one sets A and B and the new one only B, A would otherwise keep the old value.
  if (style_) {
    for (const Setter& setter : style_->Setters()) ClearLayerValue(*setter.Property, Layer::Style);
  }
  style_ = std::move(style);
  if (style_) {
    for (const Setter& setter : style_->Setters()) {
      SetLayerValue(*setter.Property, Layer::Style, setter.Value);
    }
  }
}

void Element::AddTrigger(std::shared_ptr<DataTrigger> trigger) {
  async::AssertMainThread("Element::AddTrigger");
  if (!trigger) throw core::ArgumentMissingError("trigger");
  triggers_.push_back(trigger);
  trigger->Attach(*this);
}

void Element::AddBehavior(std::shared_ptr<Behavior> behavior) {
  async::AssertMainThread("Element::AddBehavior");
  if (!behavior) throw core::ArgumentMissingError("behavior");
  behaviors_.push_back(behavior);
  behavior->OnAttachedTo(*this);
}

void Element::RemoveBehavior(const std::shared_ptr<Behavior>& behavior) {
  async::AssertMainThread("Element::RemoveBehavior");
  auto found = std::find(behaviors_.begin(), behaviors_.end(), behavior);
  if (found == behaviors_.end()) return;
  // The copy keeps the behavior alive after the erase, and the argument may itself be a reference
  // into behaviors_, which the erase would change.
  std::shared_ptr<Behavior> removed = *found;
  behaviors_.erase(found);
  removed->OnDetachingFrom(*this);
}

void Element::AddLogicalChild(const std::shared_ptr<Element>& child) {
  InsertLogicalChild(children_.size(), child);
}

void Element::InsertLogicalChild(std::size_t index, const std::shared_ptr<Element>& child) {
  async::AssertMainThread("Element::InsertLogicalChild");
  if (!child) throw core::ArgumentMissingError("child");
  if (child->parent_ != nullptr) {
    throw core::InvalidOperationError("The element already has a parent.");
  }
  // An index past the end appends: with 2 children, index 5 inserts at position 2.
  children_.insert(
      children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())), child);
  Adopt(*child);
}

void Element::RemoveLogicalChild(const std::shared_ptr<Element>& child) {
  async::AssertMainThread("Element::RemoveLogicalChild");
  auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) return;
  // Held here so that Release still has a live child once the list has dropped its reference.
  std::shared_ptr<Element> removed = *found;
  children_.erase(found);
  Release(*removed);
}

void Element::Adopt(Element& child) {
  // The parent link comes first, since the name lookups started by TreeChanged climb through it.
  child.parent_ = this;
  child.SetLayerValue(BindingContextProperty, Layer::Inherited, BindingContext());
  child.TreeChanged();
}

void Element::Release(Element& child) {
  // Cleared before TreeChanged, so that lookups by name no longer reach the scopes of the old
  // tree.
  child.parent_ = nullptr;
  child.ClearLayerValue(BindingContextProperty, Layer::Inherited);
  child.TreeChanged();
}

// Visits the whole subtree, because moving an element can change the nearest scope of every
// descendant. OnParentSet therefore also runs on descendants whose own parent stayed the same,
// parents before children.
void Element::TreeChanged() {
  ReapplyNamedBindings();
  for (const auto& trigger : triggers_) {
    // Of the triggers, those bound by element name are reapplied here; those bound to the context
    // are handled in OnBindingContextChanged.
    if (trigger->TriggerBinding().Source.SourceKind() == BindingSource::Kind::ElementName) {
      trigger->Reapply();
    }
  }
  OnParentSet();
  for (const auto& child : children_) child->TreeChanged();
}

void Element::OnBindingContextChanged() {
  for (const auto& trigger : triggers_) {
    if (trigger->TriggerBinding().Source.SourceKind() == BindingSource::Kind::Context) {
      trigger->Reapply();
    }
  }
  const core::Value context = BindingContext();
  for (const auto& child : children_) {
    // Written to the inherited layer, so a child with a context of its own keeps it.
    child->SetLayerValue(BindingContextProperty, Layer::Inherited, context);
  }
}

void Element::OnParentSet() {}

void Element::SetTriggerValue(const BindableProperty& property, const core::Value& value) {
  SetLayerValue(property, Layer::Trigger, value);
}

void Element::ClearTriggerValue(const BindableProperty& property) {
  ClearLayerValue(property, Layer::Trigger);
}

}  // namespace platform::ui
