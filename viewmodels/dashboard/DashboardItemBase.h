#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/rx/Property.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/dashboard/PageLauncherViewModel.h"

namespace velkaro {

// A tile of the dashboard: the records of the source that its rule selects, as a launcher's
// list with a blank search text, and a title with their count. Until the list first changes, the
// title is the bare title text. Main thread.
class DashboardItemBase : public PageLauncherViewModel {
 public:
  using TitleText = std::optional<std::string> (*)();

  platform::rx::Property<std::string> Icon{this, "Icon", std::string(IconNames::Default)};
  platform::rx::Property<std::string> Title{this, "Title", std::string()};

  // The title text read again, then the number of Items.
  void UpdateTitle();
  // The title text alone, read now.
  std::string BareTitle() const;
  // The hosting page's layout number, 1-based; none beyond the item's own.
  std::optional<int32_t> Layout(std::size_t number) const;

 protected:
  // The layout numbers are defined as Layout1 onwards. A list item recounts at its own list's
  // changes rather than at those of Items.
  DashboardItemBase(std::shared_ptr<StoreJoinViewModel> source, Predicate predicate,
                    TitleText titleText, std::vector<int32_t> layouts, bool followItems = true);
  // For list items: recount at every change of the list.
  void RecountOn(const platform::rx::IReadOnlyObservableList<RecordPtr>& list);

 private:
  const TitleText titleText_;
  const std::vector<int32_t> layouts_;
  platform::core::Connection recount_;
};

}  // namespace velkaro
