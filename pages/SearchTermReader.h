#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "util/SearchTermSource.h"

namespace velkaro {

// The search term of a view model, read through a weak reference: the rows' highlight converter
// takes it as its parameter, and a strong one would keep the page, its list and their cells
// alive through the cells' bindings.
class SearchTermReader final : public SearchTermSource {
 public:
  // The view model's SearchText while it lives, none after.
  template <class ViewModel>
  static std::shared_ptr<SearchTermReader> Of(const std::shared_ptr<ViewModel>& viewModel) {
    return std::make_shared<SearchTermReader>(
        [weak = std::weak_ptr<ViewModel>(viewModel)]() -> std::optional<std::string> {
          const auto model = weak.lock();
          return model ? model->SearchText.Get() : std::nullopt;
        });
  }

  explicit SearchTermReader(std::function<std::optional<std::string>()> read);

  std::function<std::optional<std::string>()> SearchTermFunction() const override { return read_; }

 private:
  const std::function<std::optional<std::string>()> read_;
};

}  // namespace velkaro
