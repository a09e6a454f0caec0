/*
 * Builds the table's catalog on first use and hands out the same one from then on; later calls
 * take the atomic pointer and skip call_once.
 */
#include "platform/i18n/TextTable.h"

namespace platform::i18n {

const TextCatalog& TextTable::Catalog() const {
  if (const TextCatalog* catalog = catalog_.load(std::memory_order_acquire)) return *catalog;
  std::call_once(once_, [this] {
    // If the construction throws, call_once stays unfinished and the next caller tries again.
    owned_ = std::make_unique<const TextCatalog>(std::string(baseName_), texts_);
    catalog_.store(owned_.get(), std::memory_order_release);
  });
  return *owned_;
}

}  // namespace platform::i18n
