/*
 * Keeps each value as one text entry in the user defaults of the app-group suite. The synchronous
 * methods do the work, and each asynchronous form runs its synchronous counterpart through
 * Completed, which turns the result or the thrown error into a task that has already ended.
 */
#include "settings/SharedDefaultsStore.h"

#include <exception>
#include <type_traits>

#include "platform/core/Error.h"
#include "velkaro/BuildSettings.h"

namespace velkaro {

namespace {

// Runs the call before returning, so the lambdas below can capture their method's parameters by
// reference.
template <class F>
auto Completed(F call) {
  using R = decltype(call());
  try {
    if constexpr (std::is_void_v<R>) {
      call();
      return platform::async::Task<>::Completed();
    } else {
      return platform::async::Task<R>::FromResult(call());
    }
  } catch (...) {
    return platform::async::Task<R>::FromError(std::current_exception());
  }
}

}  // namespace

SharedDefaultsStore::SharedDefaultsStore() : defaults_(std::string(build::AppGroupSuiteName)) {}

void SharedDefaultsStore::Remove(std::string_view key) { defaults_.Remove(key); }

std::string SharedDefaultsStore::GetText(std::string_view key) const {
  const auto value = defaults_.ObjectForKey(key);
  // MigratingKeyValueStore starts its legacy search on this error alone, so an absent entry must
  // not be reported in another way.
  if (!value) {
    throw platform::core::KeyNotFoundError("No value is stored under the key '" + std::string(key) +
                                           "'.");
  }
  const std::string* text = value->AsText();
  // Every value this store writes is a text; anything else was put there by someone else.
  if (text == nullptr) {
    // Not a KeyNotFoundError: the key is taken, so no older store may answer for it.
    throw platform::core::FormatError("The value under the key '" + std::string(key) +
                                      "' is not a text.");
  }
  return *text;
}

void SharedDefaultsStore::SetText(std::string_view key, std::string json) {
  defaults_.Set(key, platform::ios::PlatformValue(std::move(json)));
}

platform::async::Task<std::string> SharedDefaultsStore::GetTextAsync(std::string key) {
  return Completed([&] { return GetText(key); });
}

platform::async::Task<> SharedDefaultsStore::SetTextAsync(std::string key, std::string json) {
  return Completed([&] { SetText(key, std::move(json)); });
}

platform::async::Task<> SharedDefaultsStore::RemoveAsync(std::string key) {
  return Completed([&] { Remove(key); });
}

}  // namespace velkaro
