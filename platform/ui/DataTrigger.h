#pragma once

#include <memory>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Setter.h"

namespace platform::ui {

class BindingExpression;
class Element;

// Applies its setters while the bound value equals the trigger's value; when it stops being
// equal the element's values return to what lies beneath.
class DataTrigger {
 public:
  DataTrigger(Binding binding, core::Value value, std::vector<Setter> setters = {});
  DataTrigger(const DataTrigger&) = delete;
  DataTrigger& operator=(const DataTrigger&) = delete;
  ~DataTrigger();

  const Binding& TriggerBinding() const { return binding_; }
  const core::Value& TriggerValue() const { return value_; }
  const std::vector<Setter>& Setters() const { return setters_; }
  void Add(const BindableProperty& property, core::Value value);
  bool IsActive() const { return active_; }

 private:
  friend class Element;

  void Attach(Element& element);
  void Detach();
  void Reapply();
  void Evaluate(const std::optional<core::Value>& value);

  Binding binding_;
  core::Value value_;
  std::vector<Setter> setters_;
  Element* element_ = nullptr;
  std::shared_ptr<BindingExpression> expression_;
  bool active_ = false;
};

}  // namespace platform::ui
