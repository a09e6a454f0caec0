#include "settings/IKeyValueStore.h"

#include <utility>

namespace velkaro {

platform::async::Task<StoredText> IKeyValueStore::GetStoredTextAsync(std::string key) {
  // Awaited outside the braces: g++ 12 destroys a value awaited inside them twice.
  std::string text = co_await GetTextAsync(std::move(key)).ResumeOffMain();
  co_return StoredText{std::move(text), true};
}

}  // namespace velkaro
