/*
 * Lets a test play the server: it sets handlers with On, runs the code it tests and then reads
 * Calls. Handlers and operations meet in a map keyed by the operation's name and the exact
 * std::function type, which On builds from its explicit types and Answer from the arguments it
 * gets. A handler has to be set before its operation is called, since Answer looks it up at once
 * and does not wait for one. One mutex guards the map and the call list, and it is free again
 * while a handler runs.
 */
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Error.h"
#include "server/IServerApi.h"

namespace velkaro::testing {

// A scripted IServerApi: each call is recorded and answered by the handler set for its
// operation's name and parameter types; an operation without one fails its task with
// NotImplementedError.
class FakeServerApi final : public IServerApi {
 public:
  struct Call {
    std::string Operation;
    // Numbers as digits, texts as they are (missing ones as "<none>"), bodies as "<body>".
    std::vector<std::string> Arguments;
  };

  // On<Reply, Parameters...>("OperationNN", handler): the types name the overload.
  template <class R, class... P>
  void On(std::string operation,
          std::type_identity_t<std::function<platform::async::Task<R>(P...)>> handler) {
    // The type_identity_t above stops the compiler from deducing the types from the handler. That
    // lets a plain lambda convert to the std::function, and it is why callers spell the types out.
    std::lock_guard lock(mutex_);
    // The key holds the complete function type, so int32_t and int64_t, or a value and a const
    // reference, make different keys. Setting the same name and types again replaces the earlier
    // handler.
    handlers_[{std::move(operation), typeid(handler)}] = std::move(handler);
  }

  std::vector<Call> Calls() const;

  // Null, as the replies come from the handlers and no HTTP client stands behind them.
  std::shared_ptr<platform::net::HttpClient> Client() const override { return nullptr; }

  platform::async::Task<ActionEntriesReply> Operation01() override;
  platform::async::Task<PageEnvelope<MainEntityRecord>> Operation02(int32_t page,
                                                                    int32_t pageSize) override;
  platform::async::Task<PageEnvelope<DataRecord14>> Operation03(std::optional<std::string> text,
                                                                int32_t page,
                                                                int32_t pageSize) override;
  platform::async::Task<PageEnvelope<DataRecord14>> Operation03(int32_t page,
                                                                int32_t pageSize) override;
  platform::async::Task<PageEnvelope<MainEntityRecord>> Operation05(
      int32_t page, int32_t pageSize, std::optional<std::string> since) override;
  platform::async::Task<std::vector<TextMappedRecord>> Operation06() override;
  platform::async::Task<PageEnvelope4<DetailRecord>> Operation07(int32_t page,
                                                                 int32_t pageSize) override;
  platform::async::Task<std::vector<KeyedIntRecordA>> Operation08(int32_t page,
                                                                  int32_t pageSize) override;
  platform::async::Task<PageEnvelope<EventRecord>> Operation09(int32_t page,
                                                               int32_t pageSize) override;
  platform::async::Task<PageEnvelope<EventRecord>> Operation10(
      int32_t page, int32_t pageSize, std::optional<std::string> since) override;
  platform::async::Task<ChartReplyF> Operation11(int32_t entity, std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  platform::async::Task<RecentSeriesReply> Operation12(int32_t entity,
                                                       std::optional<std::string> from,
                                                       std::optional<std::string> to) override;
  platform::async::Task<KeyedIntRecordB> Operation13(int32_t entity) override;
  platform::async::Task<ChartReplyB> Operation14(int32_t entity, std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  platform::async::Task<ChartReplyB> Operation15(int32_t entity, std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  platform::async::Task<KeyedIntRecordB> Operation16(int32_t entity,
                                                     std::optional<std::string> key) override;
  platform::async::Task<KeyedIntRecordB> Operation17(int32_t entity) override;
  platform::async::Task<CoreRecord> Operation18(CoreRecord body) override;
  platform::async::Task<> Operation19(std::optional<std::string> id, CoreRecord body) override;
  platform::async::Task<> Operation20(std::optional<std::string> id) override;
  platform::async::Task<ChartReplyD> Operation21(int64_t subject, std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  platform::async::Task<ChartReplyD> Operation22(int64_t subject, std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  platform::async::Task<EntriesReply> Operation23(int64_t entity, std::optional<std::string> from,
                                                  std::optional<std::string> to) override;
  platform::async::Task<EventsReply> Operation24(int64_t entity, std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  platform::async::Task<EntriesReply> Operation25(int64_t subject, std::optional<std::string> from,
                                                  std::optional<std::string> to) override;
  platform::async::Task<ChartReplyA> Operation26(std::optional<std::string> kind,
                                                 std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  platform::async::Task<std::vector<DataRecord43>> Operation27() override;
  platform::async::Task<ParentValueList> Operation28() override;
  platform::async::Task<RightsSet> Operation29() override;
  platform::async::Task<std::vector<DataRecord07>> Operation30(
      std::optional<std::string> from, std::optional<std::string> to) override;
  platform::async::Task<> Operation31(std::vector<CounterRecord> body) override;
  platform::async::Task<> Operation32(std::vector<DataRecord08> body) override;
  platform::async::Task<TextKeyList> Operation33(std::optional<std::string> key) override;
  platform::async::Task<StringSetRecord> Operation34() override;
  platform::async::Task<> Operation35(int64_t number) override;
  platform::async::Task<PageEnvelope<KeyedIntRecordD>> Operation36(int32_t page,
                                                                   int32_t pageSize) override;
  platform::async::Task<PageEnvelope<KeyedIntRecordD>> Operation36(std::optional<std::string> text,
                                                                   int32_t page,
                                                                   int32_t pageSize) override;

 private:
  // The choice is made on the exact type at compile time, so a type not named here, even a plain
  // std::string, comes out as "<body>".
  template <class P>
  static std::string ArgumentText(const P& value) {
    if constexpr (std::is_integral_v<P>) {
      return std::to_string(value);
    } else if constexpr (std::is_same_v<P, std::optional<std::string>>) {
      return value.value_or("<none>");
    } else {
      return "<body>";
    }
  }

  // Takes the arguments by value, so P holds types without const or reference. The operation's
  // declared parameters decide the key, not what its caller wrote: Operation35(5) is called with
  // an int but looks for a handler that takes int64_t.
  template <class R, class... P>
  platform::async::Task<R> Answer(std::string_view operation, P... arguments) {
    using Handler = std::function<platform::async::Task<R>(P...)>;
    Handler handler;
    {
      std::lock_guard lock(mutex_);
      // Recorded before the lookup, so calls without a handler are listed too. The texts have to
      // be made here, before the arguments are moved into the handler.
      calls_.push_back({std::string(operation), {ArgumentText(arguments)...}});
      const auto found = handlers_.find({std::string(operation), typeid(Handler)});
      // Copies the handler, so a later On cannot change it while it runs. The cast cannot fail,
      // because the type in the key is the type of the stored value.
      if (found != handlers_.end()) handler = std::any_cast<Handler>(found->second);
    }
    // Also true when an empty function was set. The failure travels in the task, so the caller
    // meets it when it takes the result, not at the call.
    if (!handler) {
      return platform::async::Task<R>::FromError(platform::core::NotImplementedError(
          "No answer is scripted for " + std::string(operation) + "."));
    }
    // The lock is released by now, and std::mutex is not recursive: under it, a handler that calls
    // Calls, On or another operation would block. An exception thrown by the handler itself leaves
    // the operation directly instead of failing a task.
    return handler(std::move(arguments)...);
  }

  // Mutable so that the const Calls() can lock it.
  mutable std::mutex mutex_;
  // std::any lets handlers of different signatures share one map; the type in the key tells which
  // one to cast back to.
  std::map<std::pair<std::string, std::type_index>, std::any> handlers_;
  std::vector<Call> calls_;
};

}  // namespace velkaro::testing
