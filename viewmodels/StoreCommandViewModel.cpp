/*
 * Keeps a sorted view over a source list that is refilled from the local table. The constructor
 * sets up the view, the load command and its error log, then starts the first load. Later loads
 * take the same path through LoadFilters, and the view follows the source, so callers keep the
 * same list object.
 */
#include "viewmodels/StoreCommandViewModel.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/locator/Locator.h"
#include "platform/sql/TableQuery.h"
#include "server/database/LocalDatabase.h"

namespace velkaro {

namespace {

constexpr std::string_view SubjectFiltersLoadErrorText = "The subject filters could not be loaded.";

}  // namespace

StoreCommandViewModel::StoreCommandViewModel()
    : subjectFilters_(source_, {.Comparer = [this](const FilterPtr& a, const FilterPtr& b) {
                        return comparer_.Compare(a->Ref1, b->Ref1);
                      }}) {
  source_.SetChangeTrackingEnabled(true);
  loadCommand_ = platform::rx::ReactiveCommand<>::Create([this] { LoadFilters(); });
  // Subscribed before the first load at the end of the constructor, so that a failure of that load
  // is logged too.
  disposables_.Add(loadCommand_->Errors().Subscribe(
      [log = platform::locator::Locator::Current().GetLogger<StoreCommandViewModel>()](
          std::exception_ptr error) { log->Error(error, SubjectFiltersLoadErrorText); }));
  DefineProperty<const platform::rx::IReadOnlyObservableList<FilterPtr>*>(
      "SubjectFilters", [this] { return &subjectFilters_; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("LoadCommand",
                                                          [this] { return loadCommand_; });
  loadCommand_->Execute().Launch();
}

StoreCommandViewModel::~StoreCommandViewModel() { disposables_.Dispose(); }

// Reads all rows into a local vector first: if the reading throws, the source has not been cleared
// and the earlier filters stay.
void StoreCommandViewModel::LoadFilters() {
  std::vector<FilterPtr> filters;
  LocalDatabase::Connection().Table<DataRecord43>().ForEach([&](DataRecord43&& row) {
    filters.push_back(std::make_shared<const DataRecord43>(std::move(row)));
  });
  source_.Clear();
  source_.AddRange(std::move(filters));
}

}  // namespace velkaro
