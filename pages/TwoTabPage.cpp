/*
 * Shows two chart pages for one entity under a title that follows the first chart's data. Create
 * makes the page, subscribes to that data, then adds the tabs and the refresh item. Results reach
 * the title on the main thread, while the refresh item starts both view models' refresh commands.
 */
#include "pages/TwoTabPage.h"

#include <string>
#include <string_view>
#include <utility>

#include "pages/EntityChartLayout.h"
#include "platform/rx/Filter.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"

namespace velkaro {

namespace {

using DataPtr = EntityListViewModelD::DataPtr;

// Around the latest result in the title.
constexpr std::string_view ResultOpening = " (";
constexpr std::string_view ResultClosing = ")";

}  // namespace

// The tabs are built from the member Entity because the parameter has been moved from; Entity must
// stay declared before them.
TwoTabPage::TwoTabPage(std::shared_ptr<const TextMappedRecord> entity)
    : Entity(std::move(entity)),
      FirstTab(std::make_shared<EntityChartPage5>(Entity)),
      SecondTab(std::make_shared<EntityChartPage6>(Entity)) {
  SetIsSwipePagingEnabled(false);
}

std::shared_ptr<TwoTabPage> TwoTabPage::Create(std::shared_ptr<const TextMappedRecord> entity) {
  // FollowLatestResult calls shared_from_this, so a shared owner must exist before it runs.
  std::shared_ptr<TwoTabPage> page(new TwoTabPage(std::move(entity)));
  page->FollowLatestResult();
  page->Add(page->FirstTab);
  page->Add(page->SecondTab);
  page->AddToolbarItem(EntityChartLayout::RefreshItem(
      [weak = std::weak_ptr<TwoTabPage>(page)] {
        if (const auto alive = weak.lock()) alive->Refresh();
      },
      1));
  return page;
}

void TwoTabPage::FollowLatestResult() {
  // The filter comes first, since the handler dereferences the data.
  latestResult_ = (FirstTab->ViewModel->Data.Changes() |
                   platform::rx::Filter([](const DataPtr& data) { return data != nullptr; }) |
                   platform::rx::ObserveOn(platform::rx::Schedulers::MainThread()))
                      .Subscribe([weak = std::weak_ptr(std::static_pointer_cast<TwoTabPage>(
                                      shared_from_this()))](const DataPtr& data) {
                        if (const auto alive = weak.lock()) alive->UpdateTitle(data->LatestResult);
                      });
}

void TwoTabPage::UpdateTitle(int32_t result) {
  // A result of 7 appends " (7)"; a null entity leaves just that.
  std::string title = Entity ? Entity->DisplayText() : std::string();
  title += ResultOpening;
  title += std::to_string(result);
  title += ResultClosing;
  SetTitle(title);
}

void TwoTabPage::Refresh() const {
  FirstTab->ViewModel->RefreshCommand()->Execute().Launch();
  SecondTab->ViewModel->RefreshCommand()->Execute().Launch();
}

}  // namespace velkaro
