#include "platform/ui/TargetConversions.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/core/Color.h"
#include "platform/ui/BindableProperty.h"
#include "platform/ui/ImageSource.h"

namespace platform::ui {

namespace {

struct Conversions {
  std::mutex Mutex;
  std::unordered_map<std::type_index, TargetConversion> ByTarget;
};

Conversions& Registry() {
  static Conversions conversions;
  return conversions;
}

std::optional<core::Value> BuiltIn(const core::Value& value, const BindableProperty& target,
                                   const core::Culture& culture) {
  if (target.ValueType() == typeid(std::string)) {
    return value.IsAbsent() ? core::Value(std::string()) : core::Value(value.ToString(culture));
  }
  if (target.ValueType() == typeid(ImageSource) && value.Is<std::string>()) {
    return ui::Box(ImageSource::FromFile(value.As<std::string>()));
  }
  if (target.ValueType() == typeid(core::Color) && value.Is<std::string>()) {
    if (auto color = core::Color::Parse(value.As<std::string>())) return core::Value(*color);
  }
  return std::nullopt;
}

}  // namespace

void RegisterTargetConversion(std::type_index targetType, TargetConversion conversion) {
  Conversions& conversions = Registry();
  std::lock_guard lock(conversions.Mutex);
  conversions.ByTarget.insert_or_assign(targetType, std::move(conversion));
}

std::optional<core::Value> ConvertForTarget(const core::Value& value,
                                            const BindableProperty& target,
                                            const core::Culture& culture) {
  if (target.Accepts(value)) return target.Normalize(value);
  if (value.IsAbsent()) {
    if (target.ValueType() == typeid(std::string)) return core::Value(std::string());
    return target.DefaultValue();
  }
  if (auto converted = BuiltIn(value, target, culture)) return converted;
  TargetConversion conversion;
  {
    Conversions& conversions = Registry();
    std::lock_guard lock(conversions.Mutex);
    auto found = conversions.ByTarget.find(target.ValueType());
    if (found == conversions.ByTarget.end()) return std::nullopt;
    conversion = found->second;
  }
  auto converted = conversion(value, culture);
  if (converted && target.Accepts(*converted)) return target.Normalize(*converted);
  return std::nullopt;
}

}  // namespace platform::ui
