#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Culture.h"
#include "platform/i18n/TextCatalog.h"

namespace platform::i18n {

// The run-time side of a generated text table: its catalog, built on first use only and then
// kept for the process, and its settable culture (absent until set, meaning the thread's UI
// culture). Getters read the culture at every call.
class TextTable {
 public:
  TextTable(std::string_view baseName, std::span<const CultureTexts> texts)
      : baseName_(baseName), texts_(texts) {}
  TextTable(const TextTable&) = delete;
  TextTable& operator=(const TextTable&) = delete;

  const TextCatalog& Catalog() const;
  bool HasCatalog() const { return catalog_.load(std::memory_order_acquire) != nullptr; }

  const core::Culture* Culture() const { return culture_.load(std::memory_order_acquire); }
  void SetCulture(const core::Culture* culture) {
    culture_.store(culture, std::memory_order_release);
  }

  // The text under the key in the table's culture at this moment.
  std::optional<std::string> Text(std::string_view key) const {
    return Catalog().Lookup(key, Culture());
  }

 private:
  std::string_view baseName_;
  std::span<const CultureTexts> texts_;
  mutable std::once_flag once_;
  mutable std::unique_ptr<const TextCatalog> owned_;
  mutable std::atomic<const TextCatalog*> catalog_{nullptr};
  std::atomic<const core::Culture*> culture_{nullptr};
};

}  // namespace platform::i18n
