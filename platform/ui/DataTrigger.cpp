/*
 * Watches one bound value on behalf of an element, setting the setters' trigger values when it
 * starts to match and clearing them when it stops. Attach builds the binding expression, whose
 * callback leads to Evaluate; the element calls Reapply when its context or place in the tree
 * changes.
 */
#include "platform/ui/DataTrigger.h"

#include "platform/core/Error.h"
#include "platform/ui/BindingExpression.h"
#include "platform/ui/Element.h"

namespace platform::ui {

DataTrigger::DataTrigger(Binding binding, core::Value value, std::vector<Setter> setters)
    : binding_(std::move(binding)), value_(std::move(value)), setters_(std::move(setters)) {}

DataTrigger::~DataTrigger() = default;

void DataTrigger::Add(const BindableProperty& property, core::Value value) {
  setters_.push_back(Setter{&property, std::move(value)});
}

void DataTrigger::Attach(Element& element) {
  // A trigger keeps a single element and expression, so it cannot be shared between elements.
  if (element_ != nullptr) {
    throw core::InvalidOperationError("The trigger already belongs to an element.");
  }
  element_ = &element;
  expression_ = std::make_shared<BindingExpression>(
      element, binding_, nullptr, [this](std::optional<core::Value> value) { Evaluate(value); });
  expression_->Apply();
}

void DataTrigger::Detach() {
  expression_.reset();
  element_ = nullptr;
}

void DataTrigger::Reapply() {
  if (expression_) expression_->Apply();
}

void DataTrigger::Evaluate(const std::optional<core::Value>& value) {
  // A binding that yields no value counts as not equal, which turns an active trigger off.
  const bool active = value && *value == value_;
  // Only a change of state goes further, so repeated results with the same outcome do not write
  // the setters again.
  if (active == active_ || element_ == nullptr) return;
  active_ = active;
  for (const Setter& setter : setters_) {
    if (active_) {
      element_->SetTriggerValue(*setter.Property, setter.Value);
    } else {
      element_->ClearTriggerValue(*setter.Property);
    }
  }
}

}  // namespace platform::ui
