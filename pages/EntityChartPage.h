#pragma once

#include <memory>
#include <utility>

#include "pages/EntityChartLayout.h"
#include "platform/ui/ContentPage.h"

namespace velkaro {

// Where a chart page's refresh comes from.
enum class ChartRefresh {
  // The page's refresh item; the page starts none itself.
  FromToolbar,
  // Once while the page is made, before its layout; no item.
  OnceAtStart,
};

// One chart of one entity or subject, over the chart view model the page makes for it. The
// view model is the binding context; the page shows its title, icon and chart. A refresh is
// started and not awaited: its failures are the view model's to report.
template <class TViewModel, class TItem, ChartRefresh Refresh>
class EntityChartPage : public platform::ui::ContentPage {
 public:
  using ItemPtr = std::shared_ptr<const TItem>;

  // Kept for the page's life; the tab pages set its item when they step.
  const std::shared_ptr<TViewModel> ViewModel;

 protected:
  explicit EntityChartPage(ItemPtr item) : ViewModel(TViewModel::Create(std::move(item))) {
    SetBindingContext(ViewModel);
    if constexpr (Refresh == ChartRefresh::OnceAtStart) StartRefresh(*ViewModel);
    EntityChartLayout::Build(*this);
    if constexpr (Refresh == ChartRefresh::FromToolbar) {
      // Every press starts one more execution, also while one runs.
      AddToolbarItem(EntityChartLayout::RefreshItem(
          [model = std::weak_ptr<TViewModel>(ViewModel)] {
            if (const auto alive = model.lock()) StartRefresh(*alive);
          },
          0));
    }
  }

 private:
  static void StartRefresh(TViewModel& model) { model.RefreshCommand()->Execute().Launch(); }
};

}  // namespace velkaro
