#pragma once

#include <functional>
#include <memory>

#include "pages/FormattedTextPageBase.h"
#include "platform/core/Event.h"
#include "viewmodels/RemoveEventKeyViewModel.h"

namespace velkaro {

class FormattedTextPage;

struct NotifiedArgs {
  FormattedTextPage* Sender;
};

// Asks the user to confirm removing the event key of the entity chosen on the search list;
// returns to a fresh search list, in place of this page and the list below it.
class FormattedTextPage final : public FormattedTextPageBase {
 public:
  using ListFactory = std::function<PagePtr()>;

  // The view model holds the chosen entity; makeSearchList makes the fresh search list.
  // Made through its shared owner, since its handlers hold it weakly.
  static std::shared_ptr<FormattedTextPage> Create(
      std::shared_ptr<RemoveEventKeyViewModel> viewModel, ListFactory makeSearchList);

  const std::shared_ptr<RemoveEventKeyViewModel> ViewModel;

  // Raised only by RaiseNotified, never by the page itself.
  platform::core::Event<NotifiedArgs>& Notified() { return notified_; }
  void RaiseNotified();

 private:
  FormattedTextPage(std::shared_ptr<RemoveEventKeyViewModel> viewModel, ListFactory makeSearchList);

  void PlaceSentence(platform::ui::Label& label) override;
  platform::async::Task<PagePtr> MakeList() override;

  const ListFactory makeSearchList_;
  platform::core::Event<NotifiedArgs> notified_;
};

}  // namespace velkaro
