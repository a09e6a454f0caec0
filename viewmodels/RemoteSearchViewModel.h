#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/Task.h"
#include "platform/locator/Logger.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/OutputProperty.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "server/IServerApi.h"
#include "server/records/PageEnvelope.h"
#include "viewmodels/IconNames.h"

namespace velkaro {

// A list that searches the server as the user types: one second after the last change of the
// search text, the first ten matches of the text, or of everything for a blank one. A text that
// comes while a search runs is searched after it, the newest only. Busy from each change of the
// text until the search of the text in the box has ended. Main thread.
template <class Item>
class RemoteSearchViewModel : public platform::rx::NotifyingObject {
 public:
  using Reply = PageEnvelope<Item>;
  using Text = std::optional<std::string>;
  using SearchFn = std::function<platform::async::Task<Reply>(IServerApi& api, const Text& text)>;
  using Caption = std::optional<std::string> (*)();
  using Command = platform::rx::ReactiveCommand<Text, Reply>;

  static constexpr int32_t PageSize = 10;

  ~RemoteSearchViewModel() override;
  RemoteSearchViewModel(const RemoteSearchViewModel&) = delete;
  RemoteSearchViewModel& operator=(const RemoteSearchViewModel&) = delete;

  // The caption and TotalCount.
  platform::rx::OutputProperty<std::string> Title{this, "Title"};
  platform::rx::Property<std::string> Icon{this, "Icon", std::string(IconNames::Default)};
  platform::rx::Property<Text> SearchText{this, "SearchText", std::nullopt};
  platform::rx::Property<bool> IsRefreshing{this, "IsRefreshing", false};
  platform::rx::Property<int32_t> TotalCount{this, "TotalCount", 0};
  // False until a search has completed, then whether it found nothing.
  platform::rx::Property<bool> HasNoResults{this, "HasNoResults", false};

  const platform::rx::ObservableList<Item>& Items() const { return items_; }
  // Searches the server; a failed or unreadable reply is logged and changes no list.
  const std::shared_ptr<Command>& SearchCommand() const { return searchCommand_; }

 protected:
  // The search calls the pair's operation with (text, 1, PageSize) or (1, PageSize).
  RemoteSearchViewModel(SearchFn search, Caption caption);

 private:
  void ShowResults(const Reply& reply);
  // A search ended: busy no longer, unless the box holds another text than the last searched.
  void SearchEnded();

  const std::shared_ptr<platform::locator::Logger> log_;
  platform::rx::ObservableList<Item> items_;
  // The text of the search started last.
  Text lastSearched_;
  std::shared_ptr<Command> searchCommand_;
  platform::rx::CompositeDisposable disposables_;
};

}  // namespace velkaro
