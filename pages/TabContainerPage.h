#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "pages/CodeChartPage.h"
#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/ui/TabbedPage.h"
#include "platform/ui/ToolbarItem.h"

namespace velkaro {

// Two distribution charts as tabs, one per data kind, with a toolbar that refreshes the shown
// tab's chart and chooses the period of both, three or six months. Main thread.
class TabContainerPage final : public platform::ui::TabbedPage {
 public:
  // The data kinds of the two tabs.
  static constexpr std::string_view FirstKind = "heat";
  static constexpr std::string_view SecondKind = "health";
  // The periods on offer, in months; the tabs start with the first.
  static constexpr int32_t ShortPeriod = 3;
  static constexpr int32_t LongPeriod = 6;

  // Made through its shared owner, since the toolbar's handlers hold the page weakly.
  static std::shared_ptr<TabContainerPage> Create();

  const std::shared_ptr<CodeChartPage> FirstTab;
  const std::shared_ptr<CodeChartPage> SecondTab;
  // Its icon shows the chosen period.
  const std::shared_ptr<platform::ui::ToolbarItem> PeriodChoiceItem;

  // Shows the tab at the index; any index that is no tab's changes nothing.
  void SelectTab(int index);

 private:
  TabContainerPage();

  void BuildToolbar();
  // Refreshes the shown tab's chart; its failures stay with its view model.
  void RefreshShownTab() const;
  // Asks for the period and sets it on both tabs; an answer that is no choice changes nothing.
  platform::async::Task<> ChoosePeriod();
  void SetPeriod(int32_t months);

  platform::core::Connection periodClicked_;
};

}  // namespace velkaro
