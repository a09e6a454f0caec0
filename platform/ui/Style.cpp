/*
 * Appends values to a style in the order they are applied.
 */
#include "platform/ui/Style.h"

namespace platform::ui {

// The setter keeps the property's address, so the property must outlive the style.
void Style::Add(const BindableProperty& property, core::Value value) {
  setters_.push_back(Setter{&property, std::move(value)});
}

}  // namespace platform::ui
