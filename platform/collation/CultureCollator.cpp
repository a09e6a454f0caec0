/*
 * Compares texts with an ICU collator chosen by the calling thread's current culture. Collators
 * are looked up first in a per-thread memo, then in a shared map under a lock. Where ICU offers no
 * collator or reports an error, the core's own ordering decides.
 */
#include "platform/collation/CultureCollator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/Collation.h"
#include "platform/core/Culture.h"

namespace platform::collation {

namespace {

using CollatorPtr = std::shared_ptr<const icu::Collator>;

// Null when the language has no collator: the core's ordering stands in then.
CollatorPtr Create(const std::string& cultureName) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = cultureName.empty() ? icu::Locale::getRoot()
                                                 : icu::Locale::forLanguageTag(cultureName, status);
  if (U_FAILURE(status)) return nullptr;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status) || !collator) return nullptr;
  return CollatorPtr(std::move(collator));
}

// One collator per culture, made on first use and kept; ICU's const calls may run on any
// number of threads at once.
CollatorPtr ForCulture(const std::string& cultureName) {
  thread_local std::string lastName;
  thread_local CollatorPtr last;
  // The empty name is a real key, the root locale, and lastName starts out empty; without this
  // flag the first such lookup would return the unset pointer.
  thread_local bool known = false;
  if (known && lastName == cultureName) return last;
  static std::mutex mutex;
  static std::map<std::string, CollatorPtr, std::less<>> collators;
  {
    std::lock_guard lock(mutex);
    auto found = collators.find(cultureName);
    // A null result is stored too, so a culture without a collator is not tried again. Creating
    // under the lock keeps it to one collator per culture.
    if (found == collators.end()) found = collators.emplace(cultureName, Create(cultureName)).first;
    last = found->second;
  }
  lastName = cultureName;
  known = true;
  return last;
}

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

}  // namespace

int CultureCollator::Compare(std::string_view a, std::string_view b) {
  const CollatorPtr collator = ForCulture(core::Culture::Current().Name());
  if (collator) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order =
        collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                              icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    // ICU's result is already -1, 0 or 1; Sign brings the fallback's result to the same range.
    if (U_SUCCESS(status)) return static_cast<int>(order);
  }
  return Sign(core::Collation::Compare(a, b));
}

int CultureCollator::CompareOptional(const std::optional<std::string>& a,
                                     const std::optional<std::string>& b) {
  if (!a) return b ? -1 : 0;
  if (!b) return 1;
  return Compare(std::string_view(*a), std::string_view(*b));
}

}  // namespace platform::collation
