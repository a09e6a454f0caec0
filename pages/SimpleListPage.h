#pragma once

#include <memory>

#include "pages/OpeningGate.h"
#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/core/Event.h"
#include "platform/core/Value.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageEvents.h"
#include "util/NumericSearchBar.h"
#include "viewmodels/CommandListViewModel.h"

namespace velkaro {

// The stored entries without an event key, one order number a row, narrowed as the user types
// digits, with a note when none matches; the title counts the rows while the page shows. A tapped
// entry opens the key search for it on the root page's detail navigation. Main thread.
class SimpleListPage final : public platform::ui::ContentPage {
 public:
  static constexpr double FilterHeight = 40;
  static constexpr double Spacing = 20;

  // Made through its shared owner, since its handlers hold it weakly.
  static std::shared_ptr<SimpleListPage> Create(std::shared_ptr<CommandListViewModel> viewModel);

  const std::shared_ptr<CommandListViewModel> ViewModel;
  const std::shared_ptr<NumericSearchBar> CommandFilterBar = std::make_shared<NumericSearchBar>();
  const std::shared_ptr<platform::ui::ListView> CommandList =
      std::make_shared<platform::ui::ListView>(
          platform::ui::ListViewCachingStrategy::RecycleElement);

  // Raised by RaiseNotified only, for whoever wants to tell the page's listeners.
  platform::core::Event<platform::ui::PageEventArgs>& Notified() { return notified_; }
  void RaiseNotified();

 protected:
  // Gives the bar the focus, since filtering is why the user came, and counts the rows in the
  // title again.
  void OnAppearing() override;

 private:
  explicit SimpleListPage(std::shared_ptr<CommandListViewModel> viewModel);

  void BuildLayout();
  void Connect();
  static platform::async::Task<> OpenEntry(std::weak_ptr<SimpleListPage> weak,
                                           platform::core::Value item);

  platform::core::Event<platform::ui::PageEventArgs> notified_;
  OpeningGate opening_;
  platform::core::Connection entryTapped_;
  platform::core::Connection textChanged_;
};

}  // namespace velkaro
