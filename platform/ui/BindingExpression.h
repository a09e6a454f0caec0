#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/NamedProperties.h"
#include "platform/core/Value.h"
#include "platform/ui/Binding.h"

namespace platform::ui {

class BindableObject;
class BindableProperty;

// A binding in force: follows its path from the source, re-subscribing from the step whose
// object changed, and hands the converted value to its sink. A path that cannot be followed
// hands over none (the target falls back to what lies beneath). Two-way bindings carry target
// changes back to the last object of the path. The binding itself lives on the main thread, but
// its source may change on any: such a change is followed on the main loop, with the values the
// source has by then, so quick changes arrive in order and the latest wins.
class BindingExpression : public std::enable_shared_from_this<BindingExpression> {
 public:
  using Sink = std::function<void(std::optional<core::Value>)>;

  // The host gives the binding context and the name scope; the target property, when there is
  // one, gives the type the value is converted to.
  BindingExpression(const BindableObject& host, Binding binding, const BindableProperty* target,
                    Sink sink);
  BindingExpression(const BindingExpression&) = delete;
  BindingExpression& operator=(const BindingExpression&) = delete;

  const Binding& Definition() const { return binding_; }
  BindingMode Mode() const { return mode_; }

  // Follows the path again from its source.
  void Apply();
  // A new target value; written to the source by two-way bindings.
  void TargetChanged(const core::Value& value);

 private:
  // Held weakly: a binding to an ancestor by name must not keep the ancestor alive.
  struct Link {
    std::weak_ptr<core::INamedProperties> Object;
    core::Connection Changes;
  };

  void Rebuild(std::size_t from);
  core::INamedProperties::ChangeHandler StepHandler(std::size_t step);
  void StepChanged(std::size_t step);
  void Push(std::optional<core::Value> leaf);
  std::optional<core::Value> SourceRoot() const;

  const BindableObject& host_;
  Binding binding_;
  const BindableProperty* target_;
  Sink sink_;
  BindingMode mode_;
  std::vector<std::string> steps_;
  std::vector<Link> links_;
  bool writingBack_ = false;
  // The earliest step changed off the main thread since the last catch-up was posted; shared with
  // the handlers so that they need not reach the binding off the main thread.
  std::shared_ptr<std::atomic<std::size_t>> changedOffMain_;
};

}  // namespace platform::ui
