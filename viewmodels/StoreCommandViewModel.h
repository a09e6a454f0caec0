#pragma once

#include <memory>
#include <string>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/DerivedList.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "server/records/DataRecord43.h"
#include "util/NumericStringComparer.h"
#include "viewmodels/IconNames.h"

namespace velkaro {

// The stored subject filters by name, numbers by value, as one live list that each load
// refills. It loads once at construction, on the constructing thread. Main thread.
class StoreCommandViewModel final : public platform::rx::NotifyingObject {
 public:
  using FilterPtr = std::shared_ptr<const DataRecord43>;

  static constexpr std::string_view TitleText = "Subjects";

  StoreCommandViewModel();
  ~StoreCommandViewModel() override;
  StoreCommandViewModel(const StoreCommandViewModel&) = delete;
  StoreCommandViewModel& operator=(const StoreCommandViewModel&) = delete;

  platform::rx::Property<std::string> Title{this, "Title", std::string(TitleText)};
  platform::rx::Property<std::string> Icon{this, "Icon", std::string(IconNames::Default)};

  const platform::rx::DerivedList<FilterPtr>& SubjectFilters() const { return subjectFilters_; }
  // Reads the table again into the list; a failure is logged.
  const std::shared_ptr<platform::rx::ReactiveCommand<>>& LoadCommand() const {
    return loadCommand_;
  }

 private:
  void LoadFilters();

  const NumericStringComparer comparer_{};
  platform::rx::ObservableList<FilterPtr> source_;
  platform::rx::DerivedList<FilterPtr> subjectFilters_;
  std::shared_ptr<platform::rx::ReactiveCommand<>> loadCommand_;
  platform::rx::CompositeDisposable disposables_;
};

}  // namespace velkaro
