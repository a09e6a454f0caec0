#include "platform/ui/TargetConversions.h"

#include <string>

#include "platform/core/Color.h"
#include "platform/ui/BindableProperty.h"
#include "platform/ui/ImageSource.h"

namespace platform::ui {

namespace {

std::optional<core::Value> BuiltIn(const core::Value& value, const BindableProperty& target,
                                   const core::Culture& culture) {
  if (target.ValueType() == typeid(std::string)) {
    return value.IsAbsent() ? core::Value(std::string()) : core::Value(value.ToString(culture));
  }
  if (target.ValueType() == typeid(ImageSource) && value.Is<std::string>()) {
    return ui::Box(ImageSource::FromFile(value.As<std::string>()));
  }
  if (target.ValueType() == typeid(core::Color) && value.Is<std::string>()) {
    // Text that is no colour falls through to the empty result instead of giving some default
    // colour.
    if (auto color = core::Color::Parse(value.As<std::string>())) return core::Value(*color);
  }
  return std::nullopt;
}

}  // namespace

std::optional<core::Value> ConvertForTarget(const core::Value& value,
                                            const BindableProperty& target,
                                            const core::Culture& culture) {
  // Comes before the test for absence, so a property that accepts an absent value gets it rather
  // than its default.
  if (target.Accepts(value)) return target.Normalize(value);
  if (value.IsAbsent()) {
    // Text properties get empty text here, even if their own default is something else.
    if (target.ValueType() == typeid(std::string)) return core::Value(std::string());
    return target.DefaultValue();
  }
  return BuiltIn(value, target, culture);
}

}  // namespace platform::ui
