#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/locator/Logger.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/Unit.h"
#include "server/IServerApi.h"
#include "server/IServerApiClientProvider.h"
#include "server/QueryDateText.h"
#include "util/SharedHelpers.h"
#include "viewmodels/ChartCache.h"
#include "viewmodels/KeyedReply.h"
#include "viewmodels/MarkerTexts.h"
#include "viewmodels/RequiredService.h"

namespace velkaro {

// One source of the date markers of the period view models: a load that reads the chart cache
// first and a refresh that asks the server for the period up to now and rewrites the entry. Both
// give the reply, or null when there is nothing to ask for, with the key it was asked for; their
// replies reach the data property on the main thread while that key is the one shown. Failures
// are logged and handed to the shared error handler.
template <class TReply>
class MarkerReplyCommands {
 public:
  using ReplyPtr = std::shared_ptr<const TReply>;
  using Reply = KeyedReply<TReply>;
  using Command = platform::rx::ReactiveCommand<platform::rx::Unit, Reply>;
  using Call = std::function<platform::async::Task<TReply>(
      std::shared_ptr<IServerApi>, std::optional<std::string>, std::optional<std::string>)>;

  struct Request {
    std::string CacheKey;
    platform::core::TimeSpan Period;
    // The server operation with the period's bounds as query texts.
    Call Ask;
  };
  // Read on the executing thread when an execution starts; none when there is nothing to ask.
  using RequestFn = std::function<std::optional<Request>()>;
  // The cache key of the record shown; a null reply is for the key shown when it was asked.
  using KeyFn = std::function<std::optional<std::string>()>;

  MarkerReplyCommands(RequestFn loadRequest, RequestFn refreshRequest, KeyFn shownKey,
                      MarkerTexts texts, std::shared_ptr<platform::locator::Logger> log,
                      platform::rx::Property<ReplyPtr>& data)
      : load_(Command::Create([request = std::move(loadRequest), shownKey, texts, log] {
          return LoadAsync(request(), shownKey, texts, log);
        })),
        refresh_(Command::Create([request = std::move(refreshRequest), shownKey] {
          return RefreshAsync(request(), shownKey);
        })) {
    connections_.push_back(ReportErrors(*load_, log, texts.LoadError));
    connections_.push_back(ReportErrors(*refresh_, log, texts.RefreshError));
    connections_.push_back(
        RepliesOfShownKey(refresh_->Results(), load_->Results(), std::move(shownKey))
            .Subscribe([&data](const ReplyPtr& reply) { data.Set(reply); }));
  }

  const std::shared_ptr<Command>& Load() const { return load_; }
  const std::shared_ptr<Command>& Refresh() const { return refresh_; }

 private:
  // Each runs to its first wait on the executing thread, where a null reply takes its key.
  static platform::async::Task<Reply> LoadAsync(std::optional<Request> request, KeyFn shownKey,
                                                MarkerTexts texts,
                                                std::shared_ptr<platform::locator::Logger> log) {
    if (!request) co_return Reply{shownKey(), nullptr};
    // The cache files the reply itself, unless the refresh wrote the entry meanwhile.
    std::function<platform::async::Task<TReply>()> fetch = [request, texts, log] {
      log->Info(texts.Fetch);
      return AskAsync(*request);
    };
    TReply reply = co_await ChartCache::Store().GetOrFetch<TReply>(
        request->CacheKey, std::move(fetch), ChartCache::Expiry());
    co_return Reply{request->CacheKey, std::make_shared<const TReply>(std::move(reply))};
  }

  static platform::async::Task<Reply> RefreshAsync(std::optional<Request> request, KeyFn shownKey) {
    if (!request) co_return Reply{shownKey(), nullptr};
    TReply reply = co_await AskAsync(*request).ResumeOffMain();
    co_await ChartCache::Store()
        .Insert(request->CacheKey, reply, ChartCache::Expiry())
        .ResumeOffMain();
    co_return Reply{request->CacheKey, std::make_shared<const TReply>(std::move(reply))};
  }

  static platform::async::Task<TReply> AskAsync(Request request) {
    const auto provider = RequiredService<IServerApiClientProvider>("server client provider");
    const std::shared_ptr<IServerApi> api = co_await provider->GetClientAsync();
    const auto to = platform::core::DateTime::UtcNow();
    const auto from = to - request.Period;
    co_return co_await request.Ask(api, QueryDateText(from), QueryDateText(to)).ResumeOffMain();
  }

  std::shared_ptr<Command> load_;
  std::shared_ptr<Command> refresh_;
  std::vector<platform::core::Connection> connections_;
};

}  // namespace velkaro
