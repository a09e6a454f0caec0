/*
 * Gives a filtered record list a title and named layout numbers. The constructor sets the bare
 * title and, if asked, subscribes to Items; each change then runs UpdateTitle, which combines the
 * text with the count.
 */
#include "viewmodels/dashboard/DashboardItemBase.h"

#include <utility>

#include "platform/core/Format.h"
#include "viewmodels/ListTitleFormat.h"

namespace velkaro {

DashboardItemBase::DashboardItemBase(std::shared_ptr<StoreJoinViewModel> source,
                                     Predicate predicate, TitleText titleText,
                                     std::vector<int32_t> layouts, bool followItems)
    : PageLauncherViewModel(std::move(source), std::move(predicate)),
      titleText_(titleText),
      layouts_(std::move(layouts)) {
  Title.Set(titleText_().value_or(""));
  for (std::size_t index = 0; index < layouts_.size(); ++index) {
    const int32_t value = layouts_[index];
    // Captures the number by value, since the loop variable is gone when the getter runs.
    DefineProperty<int32_t>("Layout" + std::to_string(index + 1), [value] { return value; });
  }
  if (followItems) RecountOn(Items());
}

void DashboardItemBase::RecountOn(const platform::rx::IReadOnlyObservableList<RecordPtr>& list) {
  // Whichever list raises the change, the title counts Items.
  recount_ = list.CollectionChanged().Subscribe(
      [this](const platform::rx::CollectionChangedArgs&) { UpdateTitle(); });
}

void DashboardItemBase::UpdateTitle() {
  Title.Set(platform::core::Format(TitleFormat, {BareTitle(), std::to_string(Items().Count())}));
}

std::string DashboardItemBase::BareTitle() const { return titleText_().value_or(""); }

std::optional<int32_t> DashboardItemBase::Layout(std::size_t number) const {
  // Zero is refused before the subtraction below, which would wrap. With five numbers, 1 reads
  // index 0 and 6 gives none.
  if (number == 0 || number > layouts_.size()) return std::nullopt;
  return layouts_[number - 1];
}

}  // namespace velkaro
