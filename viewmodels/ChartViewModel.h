#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/Detach.h"
#include "platform/async/MainLoop.h"
#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/core/Error.h"
#include "platform/core/TypeTraits.h"
#include "platform/locator/Logger.h"
#include "platform/rx/Filter.h"
#include "platform/rx/ICommand.h"
#include "platform/rx/InvokeCommand.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/Unit.h"
#include "server/IServerApiClientProvider.h"
#include "util/SharedHelpers.h"
#include "viewmodels/ChartCache.h"
#include "viewmodels/ChartRequest.h"
#include "viewmodels/ChartTexts.h"
#include "viewmodels/DayPeriodCompactViewModelCore.h"
#include "viewmodels/DayPeriodViewModelCore.h"
#include "viewmodels/KeyedReply.h"
#include "viewmodels/RequiredService.h"

namespace velkaro {

// What every chart view model shares: a load that reads the chart cache first and a refresh that
// asks the server and rewrites the entry, each clearing the chart first; their results in Data
// while they are for the record shown (their key is CacheKey), Data drawn whenever it changes;
// failures logged and handed to the shared error handler.
// Over a period base (TBase), each load or refresh first runs the base's markers the same way.
// A derived class says what to ask for, how to clear and how to draw; it lives in a shared_ptr
// made by its Create, which calls Connect.
template <class TData, class TBase = platform::rx::NotifyingObject>
class ChartViewModel : public TBase {
 public:
  using DataPtr = std::shared_ptr<const TData>;
  using Command = platform::rx::ReactiveCommand<platform::rx::Unit, KeyedReply<TData>>;

  static constexpr std::string_view LoadErrorText = "The chart data could not be loaded.";
  static constexpr std::string_view RefreshErrorText = "The chart data could not be refreshed.";

  platform::rx::Property<std::string> Title{this, "Title"};
  platform::rx::Property<std::string> Icon{this, "Icon"};
  // The result of either command that arrived last for the record shown; null until the first.
  platform::rx::Property<DataPtr> Data{this, "Data"};

  // From the server, bypassing the cache; the reply replaces the cache entry.
  const std::shared_ptr<Command>& RefreshCommand() const { return refresh_; }
  // From the cache, or from the server when it has no fresh entry.
  const std::shared_ptr<Command>& LoadCommand() const { return load_; }
  // None while there is nothing to show.
  virtual std::optional<std::string> CacheKey() const = 0;

 protected:
  template <class... BaseArguments>
  ChartViewModel(std::string title, std::string icon, ChartTexts texts,
                 std::shared_ptr<platform::locator::Logger> log, BaseArguments&&... base)
      : TBase(std::forward<BaseArguments>(base)...), texts_(texts), log_(std::move(log)) {
    Title.Set(std::move(title));
    Icon.Set(std::move(icon));
    this->template DefineProperty<std::shared_ptr<platform::rx::ICommand>>(
        "RefreshCommand", [this] { return refresh_; });
    this->template DefineProperty<std::shared_ptr<platform::rx::ICommand>>(
        "LoadCommand", [this] { return load_; });
    this->template DefineProperty<std::optional<std::string>>("CacheKey",
                                                              [this] { return CacheKey(); });
  }

  // What a load or refresh asks for, read on the executing thread when it starts; none without
  // an entity or subject.
  virtual std::optional<ChartRequest<TData>> Request() const = 0;
  // Main thread.
  virtual void ClearChart() = 0;
  // Main thread, for each new value of Data.
  virtual void ShowData(const TData& data) = 0;
  // Main thread, after a load or refresh asked for the record still shown failed.
  virtual void OnFailed() {}

  // Wires the base's markers, the commands' results and failures and the drawing of Data.
  // Called once, by Create, with this object.
  void Connect(const std::shared_ptr<ChartViewModel>& self) {
    if constexpr (HasMarkers) TBase::ConnectMarkers(self);
    self_ = self;
    refresh_ = Command::Create([weak = self_] { return RunAsync(weak, true); });
    load_ = Command::Create([weak = self_] { return RunAsync(weak, false); });
    connections_.push_back(ReportErrors(*load_, log_, LoadErrorText));
    connections_.push_back(ReportErrors(*refresh_, log_, RefreshErrorText));
    connections_.push_back((RepliesOfShownKey(load_->Results(), refresh_->Results(),
                                              ShownKeyOf(self_, &ChartViewModel::CacheKey)) |
                            platform::rx::Filter([](const DataPtr& data) {
                              return data != nullptr;
                            })).Subscribe([weak = self_](const DataPtr& data) {
      if (const auto alive = weak.lock()) alive->Data.Set(data);
    }));
    connections_.push_back((Data.Changes() | platform::rx::Filter([](const DataPtr& data) {
                              return data != nullptr;
                            })).Subscribe([weak = self_](const DataPtr& data) {
      if (const auto alive = weak.lock()) alive->ShowData(*data);
    }));
  }

  // Loads for every value the property takes, null values left out; a value set while a load
  // runs is loaded once that load has ended, unless the load was for that same value.
  template <class V>
  void LoadWhenSet(const platform::rx::Property<V>& property) {
    auto values = property.Changes();
    if constexpr (platform::core::IsSharedPointer<V>::value) {
      values = values | platform::rx::Filter([](const V& value) { return value != nullptr; });
    }
    connections_.push_back(values | platform::rx::InvokeCommandLatest(load_, platform::rx::Unit{}));
  }

 private:
  static constexpr bool HasMarkers = std::is_base_of_v<DayPeriodViewModelCore, TBase> ||
                                     std::is_base_of_v<DayPeriodCompactViewModelCore, TBase>;

  // What one execution takes from the view model when it starts.
  struct Start {
    std::optional<ChartRequest<TData>> Request;
    platform::async::Task<> Markers = platform::async::Task<>::Completed();
    ChartTexts Texts;
    std::shared_ptr<platform::locator::Logger> Log;
  };

  Start Begin(bool refresh) {
    PostClear();
    log_->Info(refresh ? texts_.Refresh : texts_.Load);
    Start start{Request(), platform::async::Task<>::Completed(), texts_, log_};
    if constexpr (HasMarkers) {
      start.Markers = refresh ? TBase::RefreshMarkersAsync() : TBase::LoadMarkersAsync();
    }
    return start;
  }

  void PostClear() const {
    platform::async::MainLoop::Instance().Post([weak = self_] {
      if (const auto alive = weak.lock()) alive->ClearChart();
    });
  }

  // One load or refresh, its reply keyed with what it asked for. A failure is told to the view
  // model on the main thread while that key is shown, and ends the execution as it came.
  static platform::async::Task<KeyedReply<TData>> RunAsync(std::weak_ptr<ChartViewModel> weak,
                                                           bool refresh) {
    Start start;
    {
      const auto alive = weak.lock();
      if (!alive) co_return KeyedReply<TData>{};
      start = alive->Begin(refresh);
    }
    std::optional<std::string> key;
    if (start.Request) key = start.Request->CacheKey;
    // Named, as GCC 12 mishandles a conditional's temporary task awaited directly.
    platform::async::Task<TData> body =
        refresh ? RefreshAsync(std::move(start)) : LoadAsync(std::move(start));
    try {
      TData data = co_await body;
      co_return KeyedReply<TData>{key, std::make_shared<const TData>(std::move(data))};
    } catch (...) {
      PostFailed(weak, key);
      throw;
    }
  }

  static void PostFailed(std::weak_ptr<ChartViewModel> weak, std::optional<std::string> key) {
    platform::async::MainLoop::Instance().Post([weak, key] {
      const auto alive = weak.lock();
      if (alive && alive->CacheKey() == key) alive->OnFailed();
    });
  }

  static platform::async::Task<TData> LoadAsync(Start start) {
    co_await start.Markers;
    if (!start.Request) throw NothingToShow();
    std::function<platform::async::Task<TData>()> fetch = [request = *start.Request,
                                                           texts = start.Texts, log = start.Log] {
      log->Info(texts.Fetch);
      return FetchAsync(request);
    };
    co_return co_await ChartCache::Store().GetOrFetch<TData>(
        start.Request->CacheKey, std::move(fetch), ChartCache::Expiry());
  }

  static platform::async::Task<TData> RefreshAsync(Start start) {
    if (!start.Request) throw NothingToShow();
    co_await start.Markers;
    TData data = co_await FetchAsync(*start.Request).ResumeOffMain();
    // Filed under the key the refresh asked for, also when the entity changed meanwhile.
    platform::async::Detach(
        ChartCache::Store().Insert(start.Request->CacheKey, data, ChartCache::Expiry()),
        "chart cache write of " + start.Request->CacheKey);
    co_return data;
  }

  static platform::async::Task<TData> FetchAsync(ChartRequest<TData> request) {
    const auto provider = RequiredService<IServerApiClientProvider>("server client provider");
    // Kept while the request runs on it.
    const std::shared_ptr<IServerApi> api = co_await provider->GetClientAsync();
    co_return co_await request.Fetch(api).ResumeOffMain();
  }

  static platform::core::InvalidOperationError NothingToShow() {
    return platform::core::InvalidOperationError("There is no entity or subject to ask for.");
  }

  const ChartTexts texts_;
  const std::shared_ptr<platform::locator::Logger> log_;
  std::weak_ptr<ChartViewModel> self_;
  std::shared_ptr<Command> refresh_;
  std::shared_ptr<Command> load_;
  std::vector<platform::core::Connection> connections_;
};

}  // namespace velkaro
