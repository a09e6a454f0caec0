/*
 * Loads the workspaces once during construction, lists their names for the page and turns a
 * selected name back into a workspace to open. The load reports on the main thread, to
 * OnEntriesLoaded or OnLoadFailed. The names go to ActionEntries and the full records to entries_,
 * which ChosenWorkspace searches under the mutex that also guards the selection. Choose is static
 * and works on its own copies, so it needs nothing of the view model while the start runs.
 */
#include "viewmodels/ActionListViewModel.h"

#include <utility>

#include "platform/async/Detach.h"
#include "platform/async/MainLoop.h"
#include "platform/core/Error.h"
#include "platform/core/Format.h"
#include "platform/locator/Locator.h"
#include "platform/rx/ICommand.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/TaskObservables.h"
#include "platform/ui/Application.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/Page.h"
#include "resources/TextResourceSet3.h"
#include "server/IServerApi.h"
#include "server/IServerApiClientProvider.h"
#include "server/IShellStateService.h"
#include "util/IAppPages.h"
#include "util/SharedHelpers.h"
#include "viewmodels/RequiredService.h"

namespace velkaro {

using platform::async::MainLoop;
using platform::async::Task;
using platform::rx::ReactiveCommand;

namespace {

constexpr const char* Origin = "ActionListViewModel";
constexpr std::string_view ChoiceEndedText =
    "The chosen workspace was not opened, as the app is ending.";

std::shared_ptr<platform::locator::Logger> ActionListLog() {
  return platform::locator::Locator::Current().GetLogger<ActionListViewModel>();
}

// The shown main page and the page maker, or none with an error line.
std::shared_ptr<IAppPages> Pages(platform::ui::Application*& application) {
  // The caller's pointer is written even when no page maker is returned, so callers test the
  // returned pointer before they use the application.
  application = platform::ui::Application::Current();
  auto pages = platform::locator::Locator::Current().GetService<IAppPages>();
  if (application == nullptr || !application->MainPage() || !pages) {
    ActionListLog()->Warn("There is no main page or page maker to navigate with.");
    return nullptr;
  }
  return pages;
}

void PushLoadingPage() {
  platform::ui::Application* application = nullptr;
  const auto pages = Pages(application);
  if (!pages) return;
  // This runs as a plain main loop callback, which cannot await, so the page task is detached.
  platform::async::Detach(
      application->MainPage()->GetNavigation().PushModal(pages->MakeLoadingPage(), true), Origin);
}

void PopLoadingPage() {
  platform::ui::Application* application = nullptr;
  // The page maker itself is not needed for a pop; the call is made for its check that a main page
  // exists.
  if (!Pages(application)) return;
  platform::async::Detach(application->MainPage()->GetNavigation().PopModal(true), Origin);
}

}  // namespace

ActionListViewModel::ActionListViewModel()
    : ActionListViewModel(RequiredService<IShellStateService>("shell state service"),
                          RequiredService<IServerApiClientProvider>("server client provider")) {}

// The command lambdas copy shell before shell_, which is declared after them, takes it by move.
// Moving shell_ ahead of the commands in the class would leave them an empty pointer.
ActionListViewModel::ActionListViewModel(std::shared_ptr<IShellStateService> shell,
                                         const std::shared_ptr<IServerApiClientProvider>& clients)
    : Title(this, "Title", TextResourceSet3::ActionListTitleText().value_or("")),
      ActionEntries(std::make_shared<platform::rx::ObservableList<std::string>>()),
      ChooseCommand(
          ReactiveCommand<>::Create([this, shell] { return Choose(shell, ChosenWorkspace()); })),
      ShellFlagCommand(ReactiveCommand<>::Create([shell] { return shell->SignOutAsync(true); })),
      shell_(std::move(shell)) {
  ActionListLog()->Info("The action list opens.");
  DefineProperty<std::shared_ptr<platform::rx::ObservableList<std::string>>>(
      "ActionEntries", [this] { return ActionEntries; });
  DefineProperty<std::optional<std::string>>(
      "SelectedEntry", [this] { return SelectedEntry(); },
      [this](std::optional<std::string> entry) { SetSelectedEntry(std::move(entry)); });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("ChooseCommand",
                                                          [this] { return ChooseCommand; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("ShellFlagCommand",
                                                          [this] { return ShellFlagCommand; });
  // Subscribed last, so both handlers find the members and commands set up. ObserveOn is needed
  // because LoadEntries finishes off the main thread, while the handlers change what the page
  // shows.
  load_ = (platform::rx::FromTask(LoadEntries(clients)) |
           platform::rx::ObserveOn(platform::rx::Schedulers::MainThread()))
              .Subscribe([this](const ActionEntriesReply& reply) { OnEntriesLoaded(reply); },
                         [this](std::exception_ptr error) { OnLoadFailed(error); });
}

std::optional<std::string> ActionListViewModel::SelectedEntry() const {
  std::lock_guard lock(mutex_);
  return selectedEntry_;
}

void ActionListViewModel::SetSelectedEntry(std::optional<std::string> entry) {
  std::lock_guard lock(mutex_);
  selectedEntry_ = std::move(entry);
}

void ActionListViewModel::OnEntriesLoaded(const ActionEntriesReply& reply) {
  ActionListLog()->Info(platform::core::Format(EntryCountFormat, {reply.Items.size()}));
  std::vector<std::string> names;
  names.reserve(reply.Items.size());
  // A missing name still takes a place, which keeps the names in step with entries_: "A", none and
  // "B" become "A", "" and "B".
  for (const WorkspaceInfo& entry : reply.Items) names.push_back(entry.DisplayName.value_or(""));
  {
    // The records are stored before the names are announced, so a choice made as soon as the names
    // appear finds its workspace. The lock ends before AddRange, as a listener that sets
    // SelectedEntry in response would otherwise wait for a mutex its own thread holds.
    std::lock_guard lock(mutex_);
    entries_ = reply.Items;
  }
  ActionEntries->AddRange(std::move(names));
  IsLoading.Set(false);
  IsEmpty.Set(ActionEntries->IsEmpty());
}

void ActionListViewModel::OnLoadFailed(std::exception_ptr error) {
  // A load the app's end cut off says nothing of the user, who stays signed in.
  if (SharedHelpers::ComesFromTheAppsEnd(error)) {
    ActionListLog()->Info(
        platform::core::Format(LoadEndedFormat, {platform::core::MessageOf(error)}));
    return;
  }
  // Nobody waits for the sign-out; its failure is only told.
  const Task<> signOut = shell_->SignOutAsync(true);
  // The callback holds its own copy of the task, so it can still read the error after this method
  // has returned.
  signOut.OnCompleted([signOut] {
    if (auto failure = signOut.Error())
      ActionListLog()->Error(failure, "The sign-out after it failed too.");
  });
  ActionListLog()->Warn(
      platform::core::Format(LoadFailedFormat, {platform::core::MessageOf(error)}));
}

// Static, with the provider taken by value, so the running load keeps the provider alive and
// touches no member of the view model.
Task<ActionEntriesReply> ActionListViewModel::LoadEntries(
    std::shared_ptr<IServerApiClientProvider> clients) {
  const std::shared_ptr<IServerApi> api = co_await clients->GetClientAsync().ResumeOffMain();
  co_return co_await api->Operation01().ResumeOffMain();
}

// Compares names the way OnEntriesLoaded listed them, a missing one as "". When several workspaces
// share a name, the first in reply order is returned. The result is a copy, so it stays valid
// after the lock is released.
std::optional<WorkspaceInfo> ActionListViewModel::ChosenWorkspace() const {
  std::lock_guard lock(mutex_);
  if (!selectedEntry_) return std::nullopt;
  for (const WorkspaceInfo& entry : entries_) {
    if (entry.DisplayName.value_or("") == *selectedEntry_) return entry;
  }
  return std::nullopt;
}

Task<> ActionListViewModel::Choose(std::shared_ptr<IShellStateService> shell,
                                   std::optional<WorkspaceInfo> workspace) {
  // Posted before the start begins, so the push is queued ahead of the pop that may follow at the
  // end.
  MainLoop::Instance().Post(&PushLoadingPage);
  // Kept instead of handled in the catch block, so that an error and a start that opened nothing
  // go through the same checks below.
  std::exception_ptr failure;
  try {
    if (!workspace) {
      // Thrown inside the try so that a missing choice ends like a failed start, with an error
      // line and the loading page removed.
      throw platform::core::InvalidOperationError("No loaded workspace is selected.");
    }
    co_await shell->StartWorkspaceAsync(std::move(*workspace)).ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  // A started workspace's root page is the shell's to show, once its rights are there; the
  // loading page goes with the main page it replaces. A start that found nobody signed in
  // started nothing, so no root page comes.
  if (!failure && shell->HasWorkspace()) co_return;
  // Once the app's end has begun nothing follows the choice, and the page on top may no longer
  // be the loading page.
  if (SharedHelpers::ComesFromTheAppsEnd(failure)) {
    // The failure is null when the start returned normally but left no workspace open.
    if (failure) {
      ActionListLog()->Warn(failure, ChoiceEndedText);
    } else {
      ActionListLog()->Info(ChoiceEndedText);
    }
    co_return;
  }
  if (failure) {
    ActionListLog()->Error(failure, "The chosen workspace could not be opened.");
  } else {
    ActionListLog()->Warn("The chosen workspace did not open, as nobody is signed in.");
  }
  // Posted because the code after the awaited start may run off the main thread, where pages must
  // not be changed.
  MainLoop::Instance().Post(&PopLoadingPage);
}

}  // namespace velkaro
