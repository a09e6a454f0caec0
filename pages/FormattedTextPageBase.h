#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Label.h"
#include "util/CustomButton.h"
#include "viewmodels/EventKeyViewModel.h"

namespace velkaro {

class RootFlyoutPage;

// What the two confirmation pages share: a sentence naming the chosen entity and its key in
// bold, a confirm button running the view model's submission and a cancel button. A success is
// shown in an alert and leads back to a fresh list, as cancel does at once; a failure shows its
// message and keeps the page. An outcome that arrives after the page left the root page's
// detail navigation changes nothing: it would remove the fresh list and the pages below it.
// Main thread.
class FormattedTextPageBase : public platform::ui::ContentPage {
 public:
  using PagePtr = std::shared_ptr<platform::ui::Page>;
  using OutcomeCallback = std::function<void(std::optional<bool>)>;

  const std::shared_ptr<platform::ui::Label> SentenceLabel =
      std::make_shared<platform::ui::Label>();
  const std::shared_ptr<CustomButton> ConfirmButton = std::make_shared<CustomButton>();
  const std::shared_ptr<CustomButton> CancelButton = std::make_shared<CustomButton>();

  // A new callable that hands an outcome to this page while it lives.
  OutcomeCallback OutcomeHandler();

  // Removes this page and the pages its flow pushed below it, closes the menu and pushes a
  // fresh list. Does nothing while the main page is no root page or this page is not on its
  // detail navigation. A list made after a wait is dropped unshown once another root page is
  // the main page, the detail has changed or a notification target has come meanwhile.
  platform::async::Task<> ReopenList();

 protected:
  // The sentence's fixed texts, around the number and the key.
  struct SentenceTexts {
    std::string Lead;
    std::string Middle;
  };

  FormattedTextPageBase(std::shared_ptr<EventKeyViewModel> viewModel, SentenceTexts texts,
                        std::size_t pagesToRemove);

  // Builds the layout and the sentence and follows the outcomes; called once by Create.
  void Build();

  // Where the sentence sits, which the twins set apart.
  virtual void PlaceSentence(platform::ui::Label& label) = 0;
  // The fresh list pushed after the removal, made on the main thread.
  virtual platform::async::Task<PagePtr> MakeList() = 0;

 private:
  static platform::async::Task<> Cancelled(std::shared_ptr<FormattedTextPageBase> page);
  static platform::async::Task<> Outcome(std::shared_ptr<FormattedTextPageBase> page,
                                         bool succeeded);

  void BuildLayout();
  platform::ui::FormattedText Sentence() const;
  platform::async::Task<> ShowOutcome(bool succeeded);
  // The top page of the root page's detail navigation.
  static PagePtr DetailTop(RootFlyoutPage& root);
  // The application's root page while this page is on its detail navigation, else none.
  std::shared_ptr<RootFlyoutPage> RootHoldingThis() const;
  // Whether an outcome is for the page the user sees: not when it left the root page's
  // detail navigation.
  bool MayShowOutcome() const;
  std::string Origin(const char* handler) const;

  const std::shared_ptr<EventKeyViewModel> viewModel_;
  const SentenceTexts texts_;
  const std::size_t pagesToRemove_;
  platform::core::Connection cancelClicked_;
  platform::core::Connection outcomes_;
};

}  // namespace velkaro
