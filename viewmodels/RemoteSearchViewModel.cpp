/*
 * Turns changes of a search text into server requests, and each reply into a list with its count
 * and title. A text passes the typing pause and enters the search command; replies go on to
 * ShowResults and errors to the log. Both paths finish in SearchEnded, which compares the text
 * searched last with the one in the box to decide whether the busy flag falls. The member
 * templates are defined here, so the instantiations at the end provide them for two item types.
 */
#include "viewmodels/RemoteSearchViewModel.h"

#include <exception>
#include <utility>

#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/locator/Locator.h"
#include "platform/rx/InvokeCommand.h"
#include "platform/rx/Map.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/Throttle.h"
#include "server/IServerApiClientProvider.h"
#include "server/records/DataRecord14.h"
#include "server/records/KeyedIntRecordD.h"
#include "viewmodels/ListTitleFormat.h"
#include "viewmodels/SearchErrorText.h"

namespace velkaro {

namespace {

constexpr platform::core::TimeSpan TypingPause =
    platform::core::TimeSpan(platform::core::TimeSpan::TicksPerSecond);

template <class Reply, class SearchFn>
platform::async::Task<Reply> SearchAsync(SearchFn search, std::optional<std::string> text) {
  const auto provider =
      platform::locator::Locator::Current().GetService<IServerApiClientProvider>();
  // As this is a coroutine, the exception for a missing provider ends up in the returned task and
  // is reported like a failed search.
  if (!provider) throw platform::core::Error("No server client provider is registered.");
  // The server's work continues on the pool; the command brings the reply to the main thread.
  const std::shared_ptr<IServerApi> api = co_await provider->GetClientAsync().ResumeOffMain();
  co_return co_await search(*api, text).ResumeOffMain();
}

}  // namespace

template <class Item>
RemoteSearchViewModel<Item>::RemoteSearchViewModel(SearchFn search, Caption caption)
    : log_(platform::locator::Locator::Current().GetLogger<RemoteSearchViewModel>()) {
  namespace rx = platform::rx;
  searchCommand_ = Command::Create([this, search = std::move(search)](Text text) {
    // Noted before the request starts, because SearchEnded compares it with the text in the box.
    lastSearched_ = text;
    return SearchAsync<Reply>(search, std::move(text));
  });
  disposables_.Add(searchCommand_->Errors().Subscribe([this](std::exception_ptr error) {
    log_->Error(error, SearchErrorText);
    SearchEnded();
  }));
  disposables_.Add(SearchText.Changes() | rx::Throttle(TypingPause, rx::Schedulers::MainThread()) |
                   rx::InvokeCommandLatest(searchCommand_));
  // Not throttled, so the list is already busy during the typing pause.
  disposables_.Add(SearchText.Changes().Subscribe([this](const Text&) { IsRefreshing.Set(true); }));
  disposables_.Add(Title.Follow(
      TotalCount.Changes() | rx::Map([caption](int32_t count) {
        return platform::core::Format(TitleFormat, {caption().value_or(""), std::to_string(count)});
      })));
  disposables_.Add(
      searchCommand_->Results().Subscribe([this](const Reply& reply) { ShowResults(reply); }));
  DefineProperty<const platform::rx::IReadOnlyObservableList<Item>*>("Items",
                                                                     [this] { return &items_; });
  DefineProperty<std::shared_ptr<rx::ICommand>>("SearchCommand", [this] { return searchCommand_; });
}

template <class Item>
RemoteSearchViewModel<Item>::~RemoteSearchViewModel() {
  disposables_.Dispose();
}

template <class Item>
void RemoteSearchViewModel<Item>::ShowResults(const Reply& reply) {
  // The count comes from the reply, not from the items: a reply with 10 items and a TotalCount of
  // 37 puts 37 in the title.
  TotalCount.Set(reply.TotalCount);
  items_.Clear();
  items_.AddRange(reply.Items);
  HasNoResults.Set(items_.IsEmpty());
  SearchEnded();
}

template <class Item>
void RemoteSearchViewModel<Item>::SearchEnded() {
  // A newer text runs already, or waits out the typing pause: its own search ends the flag.
  if (!searchCommand_->IsExecutingNow() && SearchText.Get() == lastSearched_) {
    IsRefreshing.Set(false);
  }
}

template class RemoteSearchViewModel<DataRecord14>;
template class RemoteSearchViewModel<KeyedIntRecordD>;

}  // namespace velkaro
