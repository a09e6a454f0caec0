/*
 * Keeps the exception that stopped a store from opening and attaches it to every failure it
 * reports.
 */
#include "platform/cache/UnavailableBackend.h"

#include "platform/cache/CacheStoreError.h"

namespace platform::cache {

UnavailableBackend::UnavailableBackend(std::exception_ptr cause) : cause_(std::move(cause)) {}

// No return value is needed, because Fail is declared noreturn.
std::optional<StoredEntry> UnavailableBackend::Read(const std::string&) { Fail(); }

void UnavailableBackend::Write(const std::string&, const StoredEntry&) { Fail(); }

void UnavailableBackend::Remove(const std::vector<std::string>&) { Fail(); }

void UnavailableBackend::Fail() const {
  throw CacheStoreError("The store could not be opened.", cause_);
}

}  // namespace platform::cache
