#pragma once

#include <memory>

#include "pages/EntityChartPage5.h"
#include "pages/EntityChartPage6.h"
#include "platform/core/Connection.h"
#include "platform/ui/TabbedPage.h"
#include "server/records/TextMappedRecord.h"

namespace velkaro {

// The two level charts of one subject as tabs, with one refresh item for both. Its title shows
// the subject with the latest result of the first chart, once there is one.
class TwoTabPage final : public platform::ui::TabbedPage {
 public:
  // Made through its shared owner, since the title follows a result delivered later.
  static std::shared_ptr<TwoTabPage> Create(std::shared_ptr<const TextMappedRecord> entity);

  std::shared_ptr<const TextMappedRecord> Entity;
  const std::shared_ptr<EntityChartPage5> FirstTab;
  const std::shared_ptr<EntityChartPage6> SecondTab;

 private:
  explicit TwoTabPage(std::shared_ptr<const TextMappedRecord> entity);

  void FollowLatestResult();
  void UpdateTitle(int32_t result);
  // Starts both charts' refreshes without waiting; their failures are the view models' to
  // report.
  void Refresh() const;

  platform::core::Connection latestResult_;
};

}  // namespace velkaro
