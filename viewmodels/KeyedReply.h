#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/rx/Filter.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"

namespace velkaro {

// A reply with the cache key it was asked for; a null value when there was nothing to ask. The
// key tells a reply for the record shown from one for a record shown before it arrived.
template <class T>
struct KeyedReply {
  std::optional<std::string> Key;
  std::shared_ptr<const T> Value;
};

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

// The values of both streams' replies, on the main thread and in their order there, that are for
// the key shown when they get there; shownKey is read on the main thread. A reply for another key
// was filed under it in the cache and is dropped here.
template <class T>
platform::rx::Observable<std::shared_ptr<const T>> RepliesOfShownKey(
    const platform::rx::Observable<KeyedReply<T>>& first,
    const platform::rx::Observable<KeyedReply<T>>& second,
    std::function<std::optional<std::string>()> shownKey) {
  return platform::rx::Merge(first, second) |
         platform::rx::ObserveOn(platform::rx::Schedulers::MainThread()) |
         platform::rx::Filter([shownKey = std::move(shownKey)](const KeyedReply<T>& reply) {
           return reply.Key == shownKey();
         }) |
         platform::rx::Map([](const KeyedReply<T>& reply) { return reply.Value; });
}

}  // namespace velkaro
