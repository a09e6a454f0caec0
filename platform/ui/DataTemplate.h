#pragma once

#include <functional>
#include <memory>

#include "platform/core/Error.h"
#include "platform/ui/Cell.h"

namespace platform::ui {

// Builds the cell of one item; the list gives the cell its item as binding context.
class DataTemplate {
 public:
  using Factory = std::function<std::shared_ptr<Cell>()>;

  DataTemplate() = default;
  explicit DataTemplate(Factory factory) : factory_(std::move(factory)) {}

  explicit operator bool() const { return static_cast<bool>(factory_); }
  // Throws InvalidOperationError for an empty template or a factory that returns null.
  std::shared_ptr<Cell> CreateContent() const {
    if (!factory_) throw core::InvalidOperationError("The data template is empty.");
    auto cell = factory_();
    if (!cell) throw core::InvalidOperationError("The data template made no cell.");
    return cell;
  }

 private:
  Factory factory_;
};

}  // namespace platform::ui
