/*
 * Restores, holds and changes the base URL of the chosen server environment. The constructor
 * publishes an unfinished task, then pool work reads the stored index, turns it into a URL and
 * completes that task. Select goes the other way, from URL to index, and need not wait for the
 * restore. Both meet in the shared State, whose mutex guards the task, the URL and the selection
 * flag; it is released before the store is written or the event raised.
 */
#include "settings/ApiEnvironmentService.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"
#include "settings/ApiEnvironmentList.h"
#include "settings/SharedDefaultsKeys.h"

namespace velkaro {

using platform::async::Task;
using platform::async::TaskCompletionSource;

struct ApiEnvironmentService::State {
  explicit State(std::shared_ptr<IKeyValueStore> store) : Store(std::move(store)) {}

  const std::shared_ptr<IKeyValueStore> Store;
  mutable std::mutex Mutex;
  Task<bool> Initialization = Task<bool>::FromResult(false);
  std::optional<std::string> CurrentBaseUrl;
  // Set by Select, so a restore that finishes later does not undo the user's choice.
  bool Selected = false;
};

// Never fails: whatever goes wrong restores production, and the initialisation always finishes.
Task<> ApiEnvironmentService::Restore(std::shared_ptr<State> state,
                                      TaskCompletionSource<bool> done) {
  std::size_t index = 0;
  try {
    const int32_t stored =
        co_await state->Store->GetAsync<int32_t>(std::string(SharedDefaultsKeys::ApiUrl))
            .ResumeOffMain();
    // With six environments, 0 to 5 are accepted; a stored 6 or -1 leaves the index at 0.
    if (stored >= 0 && static_cast<std::size_t>(stored) < ApiEnvironmentList::Count) {
      index = static_cast<std::size_t>(stored);
    }
  } catch (...) {
    index = 0;
  }
  {
    std::lock_guard lock(state->Mutex);
    // Checked and assigned under one lock, the same that Select holds for its two writes, so a
    // selection cannot slip in between and be overwritten.
    if (!state->Selected) {
      state->CurrentBaseUrl = ApiEnvironmentService::Environments()[index].BaseUrl;
    }
  }
  // Completed after the URL is settled, so code that awaits this task finds CurrentBaseUrl filled.
  done.TrySetResult(true);
}

ApiEnvironmentService::ApiEnvironmentService(std::shared_ptr<IKeyValueStore> store)
    : state_(std::make_shared<State>(std::move(store))) {
  TaskCompletionSource<bool> done;
  SetInitializationTask(done.GetTask());
  // The lambda captures the state and not this, so the restore never touches a destroyed service.
  platform::async::RunOnThreadPool([state = state_, done] { return Restore(state, done); });
}

const std::vector<ApiEnvironment>& ApiEnvironmentService::Environments() {
  // Built on first use; the language runs this initialiser once even when the restore and Select
  // arrive together.
  static const std::vector<ApiEnvironment> environments = [] {
    static constexpr std::array<std::string_view, ApiEnvironmentList::Count> names{
        "Production", "Test", "Beta", "Development", "Private network", "Developer machine"};
    std::vector<ApiEnvironment> list;
    for (std::size_t i = 0; i < ApiEnvironmentList::Count; ++i) {
      list.push_back(ApiEnvironment{std::string(names[i]),
                                    ApiEnvironmentList::BaseUrl(ApiEnvironmentList::Hosts()[i])});
    }
    return list;
  }();
  return environments;
}

Task<bool> ApiEnvironmentService::InitializationTask() const {
  std::lock_guard lock(state_->Mutex);
  return state_->Initialization;
}

void ApiEnvironmentService::SetInitializationTask(Task<bool> task) {
  std::lock_guard lock(state_->Mutex);
  state_->Initialization = std::move(task);
}

std::optional<std::string> ApiEnvironmentService::CurrentBaseUrl() const {
  std::lock_guard lock(state_->Mutex);
  return state_->CurrentBaseUrl;
}

void ApiEnvironmentService::Select(std::string_view baseUrl) {
  const auto& environments = Environments();
  std::size_t index = 0;
  for (std::size_t i = 0; i < environments.size(); ++i) {
    if (environments[i].BaseUrl == baseUrl) {
      index = i;
      // Should two environments share a URL, the lower index is the one stored.
      break;
    }
  }
  {
    std::lock_guard lock(state_->Mutex);
    // Taken from the list and not from the argument, so an unknown URL never becomes current.
    state_->CurrentBaseUrl = environments[index].BaseUrl;
    state_->Selected = true;
  }
  // The outcome of the write is not looked at; a failure reaches the unobserved-failure handler.
  state_->Store->SetAsync<int32_t>(std::string(SharedDefaultsKeys::ApiUrl),
                                   static_cast<int32_t>(index));
  environmentChanged_.Raise(EnvironmentChangedArgs{this});
}

}  // namespace velkaro
