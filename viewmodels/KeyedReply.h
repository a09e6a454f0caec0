#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Connection.h"
#include "platform/locator/Logger.h"
#include "platform/rx/Filter.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "util/SharedHelpers.h"

namespace velkaro {

// A reply with the key it was asked for (a chart's cache key); a null value when there was nothing
// to ask. The key tells a reply for the record shown from one for a record shown before it
// arrived.
template <class T>
struct KeyedReply {
  std::optional<std::string> Key;
  std::shared_ptr<const T> Value;
};

// Every failure the command reports is logged with the text and handed to the app's handling.
template <class Command>
platform::core::Connection ReportErrors(const Command& command,
                                        std::shared_ptr<platform::locator::Logger> log,
                                        std::string_view text) {
  return command.Errors().Subscribe([log = std::move(log), text](std::exception_ptr error) {
    log->Error(error, text);
    SharedHelpers::HandleError(error);
  });
}

// Reads the owner's key while the owner lives; none once it is gone.
template <class Owner>
std::function<std::optional<std::string>()> ShownKeyOf(std::weak_ptr<Owner> owner,
                                                       std::optional<std::string> (Owner::*key)()
                                                           const) {
  return [owner = std::move(owner), key]() -> std::optional<std::string> {
    const auto alive = owner.lock();
    if (!alive) return std::nullopt;
    return (alive.get()->*key)();
  };
}

// The values of the replies, on the main thread and in their order there, that are for the key
// shown when they get there; shownKey is read on the main thread. A reply for another key is
// dropped here (a cached one was filed under its key).
template <class T>
platform::rx::Observable<std::shared_ptr<const T>> RepliesOfShownKey(
    const platform::rx::Observable<KeyedReply<T>>& replies,
    std::function<std::optional<std::string>()> shownKey) {
  return replies | platform::rx::ObserveOn(platform::rx::Schedulers::MainThread()) |
         platform::rx::Filter([shownKey = std::move(shownKey)](const KeyedReply<T>& reply) {
           return reply.Key == shownKey();
         }) |
         platform::rx::Map([](const KeyedReply<T>& reply) { return reply.Value; });
}

// The same over both streams' replies.
template <class T>
platform::rx::Observable<std::shared_ptr<const T>> RepliesOfShownKey(
    const platform::rx::Observable<KeyedReply<T>>& first,
    const platform::rx::Observable<KeyedReply<T>>& second,
    std::function<std::optional<std::string>()> shownKey) {
  return RepliesOfShownKey(platform::rx::Merge(first, second), std::move(shownKey));
}

}  // namespace velkaro
