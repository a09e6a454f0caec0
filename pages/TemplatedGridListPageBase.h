#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "pages/OpeningGate.h"
#include "pages/SearchTermReader.h"
#include "pages/views/ButtonGridView.h"
#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/core/Event.h"
#include "platform/core/Value.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/DataTemplate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageEvents.h"
#include "platform/ui/StackLayout.h"
#include "platform/ui/Thickness.h"
#include "util/SearchTermSource.h"
#include "util/SoftkeyboardDisabledEntry.h"

namespace velkaro {

// What the two server search pages share: the search row (its entry takes no system keyboard,
// the on-screen keypad types into it, a scan puts a code there), the result rows with the term
// in bold, the note when a search found nothing, and the tap that opens the chosen result's
// confirmation on the root page's detail navigation. Main thread.
template <class TViewModel>
class TemplatedGridListPageBase : public platform::ui::ContentPage, public SearchTermSource {
 public:
  const std::shared_ptr<TViewModel> ViewModel;
  const std::shared_ptr<platform::ui::StackLayout> ContentStack =
      std::make_shared<platform::ui::StackLayout>();
  const std::shared_ptr<SoftkeyboardDisabledEntry> SearchEntry =
      std::make_shared<SoftkeyboardDisabledEntry>();
  const std::shared_ptr<platform::ui::ListView> ResultList =
      std::make_shared<platform::ui::ListView>(
          platform::ui::ListViewCachingStrategy::RecycleElement);
  const std::shared_ptr<ButtonGridView> Keypad = std::make_shared<ButtonGridView>();

  // The view model's search text at each call.
  std::function<std::optional<std::string>()> SearchTermFunction() const override {
    return termReader_->SearchTermFunction();
  }

  // Raised by RaiseNotified only, for whoever wants to tell the page's listeners.
  platform::core::Event<platform::ui::PageEventArgs>& Notified() { return notified_; }
  void RaiseNotified();

 protected:
  explicit TemplatedGridListPageBase(std::shared_ptr<TViewModel> viewModel);

  // The image, the entry with the placeholder and the scan button, in one row.
  std::shared_ptr<platform::ui::View> BuildSearchRow(const std::string& placeholder);
  // The note shown instead of the rows when a search found nothing.
  std::shared_ptr<platform::ui::Label> BuildNote(const platform::ui::Thickness& margin) const;
  // The rows over the view model's results, hidden while the note shows.
  void BuildResultList(platform::ui::DataTemplate rows);
  // A row label's formatted text: the item's value with the term of the reader in bold.
  static platform::ui::Binding Highlighted(std::string path,
                                           const std::shared_ptr<SearchTermReader>& term);
  const std::shared_ptr<SearchTermReader>& TermReader() const { return termReader_; }
  // Hooks the handlers, hides the keypad and starts the first search. Once, after the layout.
  void Start();

  // The confirmation page of a tapped item, or none when the item is not a result of this page.
  virtual std::shared_ptr<platform::ui::Page> ConfirmationFor(
      const platform::core::Value& item) const = 0;

 private:
  using Weak = std::weak_ptr<TemplatedGridListPageBase>;

  void OnKeypadTextChanged();
  static platform::async::Task<> Scan(Weak weak);
  static platform::async::Task<> OpenResult(Weak weak, platform::core::Value item);
  static void OnSearchFailed(const std::exception_ptr& error);

  const std::shared_ptr<SearchTermReader> termReader_;
  const std::shared_ptr<platform::ui::Button> scanButton_ =
      std::make_shared<platform::ui::Button>();
  platform::core::Event<platform::ui::PageEventArgs> notified_;
  OpeningGate opening_;
  platform::core::Connection scanClicked_;
  platform::core::Connection entryFocused_;
  platform::core::Connection resultTapped_;
  platform::core::Connection keypadTextChanged_;
  platform::core::Connection searchFailed_;
};

}  // namespace velkaro
