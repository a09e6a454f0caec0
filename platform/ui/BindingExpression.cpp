/*
 * Follows a dotted path from a binding's source to its last value and hands the result to a sink.
 * Apply and step changes lead to Rebuild, which walks the path and subscribes to each object on
 * it, then to Push, which converts, formats and fits the value to the target. TargetChanged goes
 * the other way, through the last link. The handlers hold the binding weakly through
 * weak_from_this, so a shared_ptr must own it before Apply runs, or they would do nothing.
 */
#include "platform/ui/BindingExpression.h"

#include <exception>
#include <limits>
#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/core/Culture.h"
#include "platform/core/Error.h"
#include "platform/core/Format.h"
#include "platform/locator/Locator.h"
#include "platform/ui/BindableObject.h"
#include "platform/ui/BindableProperty.h"
#include "platform/ui/NamedObjects.h"
#include "platform/ui/TargetConversions.h"

namespace platform::ui {

namespace {

// "A.B" gives the steps A and B. "A..B", ".A" and "A." throw, since each leaves an empty step.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> steps;
  if (path.empty() || path == ".") return steps;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    std::string step =
        path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (step.empty())
      throw core::ArgumentError("The binding path \"" + path + "\" has an empty step.");
    steps.push_back(std::move(step));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return steps;
}

// Marks that no catch-up is waiting; as the largest index, it gives way to any real step.
constexpr std::size_t kNoStep = std::numeric_limits<std::size_t>::max();

// Lowers the earliest changed step to the step; true when no catch-up was waiting, so one must be
// posted.
bool MarkChanged(std::atomic<std::size_t>& earliest, std::size_t step) {
  std::size_t before = earliest.load();
  do {
    // The waiting catch-up starts at this step or before it, so it covers this change too. With 2
    // waiting, step 1 lowers the mark to 1 and posts nothing more.
    if (before <= step) return false;
  } while (!earliest.compare_exchange_weak(before, step));
  return before == kNoStep;
}

void LogFailure(std::exception_ptr error, const std::string& path, std::string_view what) {
  locator::Locator::Current().GetLogger<BindingExpression>()->Warn(
      error, std::string(what) + " of the binding \"" + path + "\" failed; the value is kept.");
}

}  // namespace

BindingExpression::BindingExpression(const BindableObject& host, Binding binding,
                                     const BindableProperty* target, Sink sink)
    : host_(host),
      binding_(std::move(binding)),
      target_(target),
      sink_(std::move(sink)),
      mode_(binding_.Mode),
      steps_(SplitPath(binding_.Path)),
      changedOffMain_(std::make_shared<std::atomic<std::size_t>>(kNoStep)) {
  if (mode_ == BindingMode::Default) {
    mode_ = target_ != nullptr ? target_->DefaultBindingMode() : BindingMode::OneWay;
  }
}

void BindingExpression::Apply() { Rebuild(0); }

std::optional<core::Value> BindingExpression::SourceRoot() const {
  switch (binding_.Source.SourceKind()) {
    case BindingSource::Kind::Context:
      return host_.BindingContext();
    case BindingSource::Kind::ElementName: {
      auto element = host_.FindSourceByName(binding_.Source.Name());
      if (!element) return std::nullopt;
      return core::Value(std::move(element));
    }
    case BindingSource::Kind::Object:
      return binding_.Source.ObjectValue();
  }
  return std::nullopt;
}

// Link i holds the object that step i is read from, so the first links up to from stay valid. For
// "A.B.C", a change of B (step 1) calls Rebuild(2): links 0 and 1 stay, B is read again from link
// 1, and only C gets a new link.
void BindingExpression::Rebuild(std::size_t from) {
  links_.resize(from);
  std::optional<core::Value> value;
  if (from == 0) {
    value = SourceRoot();
  } else if (auto holder = links_[from - 1].Object.lock()) {
    try {
      value = holder->GetValue(steps_[from - 1]);
    } catch (const core::KeyNotFoundError&) {
      value.reset();
    }
  }
  for (std::size_t step = from; value && step < steps_.size(); ++step) {
    auto object = NamedPropertiesOf(*value);
    if (!object) {
      value.reset();
      break;
    }
    // Subscribing before reading means that a change between the two is still heard.
    links_.push_back(Link{object, object->ObserveChanges(steps_[step], StepHandler(step))});
    try {
      value = object->GetValue(steps_[step]);
    } catch (const core::KeyNotFoundError&) {
      // Ends the walk with no value, but the link stays, so a later change of this step is still
      // noticed.
      value.reset();
    }
  }
  Push(std::move(value));
}

core::INamedProperties::ChangeHandler BindingExpression::StepHandler(std::size_t step) {
  return [weak = weak_from_this(), earliest = changedOffMain_, step](std::string_view) {
    if (async::MainLoop::IsMainThread()) {
      if (auto self = weak.lock()) self->StepChanged(step);
      return;
    }
    if (!MarkChanged(*earliest, step)) return;
    async::MainLoop::Instance().Post([weak, earliest] {
      // The mark is reset before the rebuild, so a change arriving during it posts a catch-up of
      // its own.
      const std::size_t from = earliest->exchange(kNoStep);
      if (auto self = weak.lock()) self->StepChanged(from);
    });
  };
}

void BindingExpression::StepChanged(std::size_t step) {
  // Ignores the echo of the binding's own write, and a step whose link an earlier rebuild has
  // dropped.
  if (writingBack_ || step >= links_.size()) return;
  Rebuild(step + 1);
}

// No value goes straight to the sink, past the converter. A failed conversion or format returns
// without calling the sink, so the target keeps what it had.
void BindingExpression::Push(std::optional<core::Value> leaf) {
  if (!leaf) {
    sink_(std::nullopt);
    return;
  }
  const core::Culture& culture = core::Culture::Current();
  core::Value value = std::move(*leaf);
  if (binding_.Converter) {
    try {
      value = binding_.Converter->Convert(
          value, target_ != nullptr ? target_->ValueType() : std::type_index(typeid(core::Value)),
          binding_.ConverterParameter, culture);
    } catch (...) {
      LogFailure(std::current_exception(), binding_.Path, "Converting");
      return;
    }
  }
  if (!binding_.StringFormat.empty()) {
    try {
      value = core::Format(culture, binding_.StringFormat, {value});
    } catch (...) {
      LogFailure(std::current_exception(), binding_.Path, "Formatting");
      return;
    }
  }
  if (target_ != nullptr) {
    auto converted = ConvertForTarget(value, *target_, culture);
    if (!converted) {
      LogFailure(std::make_exception_ptr(core::InvalidCastError(
                     "A " + value.ToString(culture) + " does not fit " + target_->Name() + ".")),
                 binding_.Path, "Converting");
      return;
    }
    value = std::move(*converted);
  }
  sink_(std::move(value));
}

void BindingExpression::TargetChanged(const core::Value& value) {
  // Fewer links than steps means the path broke off before its last object; with no steps there is
  // no property to write to.
  if (mode_ != BindingMode::TwoWay || writingBack_ || steps_.empty() ||
      links_.size() != steps_.size()) {
    return;
  }
  auto holder = links_.back().Object.lock();
  if (!holder) return;
  core::Value back = value;
  if (binding_.Converter) {
    try {
      auto type = holder->FindProperty(steps_.back());
      back = binding_.Converter->ConvertBack(
          value, type ? type->ValueType : std::type_index(typeid(core::Value)),
          binding_.ConverterParameter, core::Culture::Current());
    } catch (...) {
      LogFailure(std::current_exception(), binding_.Path, "Converting back");
      return;
    }
  }
  // While set, a change raised by SetValue on this thread neither rebuilds the path nor writes
  // back again. Catching everything below lets the flag be cleared after a failed write.
  writingBack_ = true;
  try {
    holder->SetValue(steps_.back(), back);
  } catch (...) {
    LogFailure(std::current_exception(), binding_.Path, "Writing back");
  }
  writingBack_ = false;
}

}  // namespace platform::ui
