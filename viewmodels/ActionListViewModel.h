#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "server/records/ActionEntriesReply.h"
#include "server/records/WorkspaceInfo.h"

namespace velkaro {

class IServerApiClientProvider;
class IShellStateService;

// The workspaces the user may open, loaded once from the server when the view model is made;
// choosing one opens it behind a loading page, which stays until the shell shows its root page.
class ActionListViewModel final : public platform::rx::NotifyingObject {
 public:
  static constexpr std::string_view EntryCountFormat = "{0} action entries were loaded.";
  static constexpr std::string_view LoadFailedFormat =
      "The action entries could not be loaded: {0}";
  static constexpr std::string_view LoadEndedFormat =
      "The action entries were not loaded, as the app is ending: {0}";

  // Needs a registered IShellStateService and IServerApiClientProvider; main thread only.
  ActionListViewModel();

  platform::rx::Property<std::string> Title;
  // The names of the loaded workspaces, in reply order; a workspace without one lists as "".
  const std::shared_ptr<platform::rx::ObservableList<std::string>> ActionEntries;
  // The page's filter text, both ways; the view model itself does nothing with it.
  platform::rx::Property<std::optional<std::string>> FilterText{this, "FilterText"};
  // Set by the page: one text of ActionEntries.
  std::optional<std::string> SelectedEntry() const;
  void SetSelectedEntry(std::optional<std::string> entry);
  // Opens the workspace of SelectedEntry; its parameter is not used. A failure, no workspace of
  // that name, or a start that leaves no workspace open takes the loading page away again and
  // does not reach the error stream; once the app's end has begun, or when the end cut the start
  // off, it is only logged.
  const std::shared_ptr<platform::rx::ReactiveCommand<>> ChooseCommand;
  // Signs out on this device only.
  const std::shared_ptr<platform::rx::ReactiveCommand<>> ShellFlagCommand;
  platform::rx::Property<std::optional<std::string>> StatusText{this, "StatusText"};
  platform::rx::Property<bool> IsEmpty{this, "IsEmpty", false};
  // Stays on after a failed load.
  platform::rx::Property<bool> IsLoading{this, "IsLoading", true};

  // The load's two outcomes, on the main thread. A failure signs out on this device, unless it
  // comes from the app's end, which is only logged.
  void OnEntriesLoaded(const ActionEntriesReply& reply);
  void OnLoadFailed(std::exception_ptr error);

 private:
  ActionListViewModel(std::shared_ptr<IShellStateService> shell,
                      const std::shared_ptr<IServerApiClientProvider>& clients);

  static platform::async::Task<ActionEntriesReply> LoadEntries(
      std::shared_ptr<IServerApiClientProvider> clients);
  static platform::async::Task<> Choose(std::shared_ptr<IShellStateService> shell,
                                        std::optional<WorkspaceInfo> workspace);
  std::optional<WorkspaceInfo> ChosenWorkspace() const;

  std::shared_ptr<IShellStateService> shell_;
  mutable std::mutex mutex_;
  std::optional<std::string> selectedEntry_;
  // The loaded workspaces, in the order of ActionEntries.
  std::vector<WorkspaceInfo> entries_;
  platform::core::Connection load_;
};

}  // namespace velkaro
