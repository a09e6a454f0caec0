#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pages/DayPeriodPage.h"
#include "pages/EntityChartPage1.h"
#include "pages/EntityChartPage2.h"
#include "pages/EntityChartPage3.h"
#include "pages/EntityChartPage4.h"
#include "pages/EntityDetailPage.h"
#include "platform/core/Connection.h"
#include "platform/ui/TabbedPage.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/RightsSet.h"
#include "util/PageTracker.h"
#include "viewmodels/RecordPagerViewModel.h"

namespace velkaro {

// The pages of one entity as tabs: its details and status periods always, its charts by the
// user's rights; two items step to the previous or next entity of the list it was opened from,
// and every tab follows. Which tabs exist and their order are fixed when the page is made.
class TenTabPage final : public platform::ui::TabbedPage {
 public:
  using RecordPtr = std::shared_ptr<const MainEntityRecord>;

  static constexpr int TabLimit = 10;
  static constexpr const char* TrackerName = "TenTabPage";

  // The page steps through a copy of the entities. The selected entity is found in it by
  // identity, else by number; one found in neither way is shown alone. No rights are none.
  // The first tab shown is that of SelectTab(tab).
  static std::shared_ptr<TenTabPage> Create(std::shared_ptr<const RightsSet> rights,
                                            std::vector<RecordPtr> entities, RecordPtr selected,
                                            int32_t tab);

  // Makes tab 0-5 the current page, through the nested page for tabs 3 and 4 when there is
  // one; an absent tab changes nothing. ArgumentOutOfRangeError for any other index.
  void SelectTab(int32_t index);

 private:
  // Made before the view model, so that its begin comes first.
  PageTracker tracker_{TrackerName};

 public:
  const std::shared_ptr<RecordPagerViewModel> ViewModel;
  // The tabs by the number SelectTab takes; null when absent.
  std::shared_ptr<EntityDetailPage> Tab0;
  std::shared_ptr<DayPeriodPage> Tab1;
  std::shared_ptr<EntityChartPage1> Tab2;
  std::shared_ptr<EntityChartPage3> Tab3;
  std::shared_ptr<EntityChartPage2> Tab4;
  std::shared_ptr<EntityChartPage4> Tab5;
  // Holds tabs 3 and 4 in the modern layout on iOS.
  std::shared_ptr<platform::ui::TabbedPage> NestedTabs;
  std::shared_ptr<platform::ui::ToolbarItem> PreviousItem;
  std::shared_ptr<platform::ui::ToolbarItem> NextItem;

 protected:
  void OnAppearing() override;
  void OnDisappearing() override;

 private:
  TenTabPage();

  // iOS from 12.1 on, or the second platform.
  static bool ModernTabLayout();

  // The off-screen page limit and the tracker's begin, then the view model.
  std::shared_ptr<RecordPagerViewModel> MakeViewModel();
  void LoadEntities(std::vector<RecordPtr> entities, const RecordPtr& selected);
  void FollowIndex();
  void AddTabs(const RightsSet& rights);
  void AddStepItems();
  void FollowSteps();
  void UpdateTitle(int32_t index);
  void UpdateTabs();

  std::vector<platform::core::Connection> connections_;
};

}  // namespace velkaro
