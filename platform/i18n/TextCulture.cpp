/*
 * Keeps one process-wide pointer to the text culture and falls back to the calling thread's UI
 * culture while it is null. The pointer is not owned, so a culture that is set must outlive its
 * use here.
 */
#include "platform/i18n/TextCulture.h"

#include <atomic>

namespace platform::i18n {

namespace {
std::atomic<const core::Culture*> current{nullptr};
}

const core::Culture* TextCulture::Current() { return current.load(std::memory_order_acquire); }

void TextCulture::SetCurrent(const core::Culture* culture) {
  current.store(culture, std::memory_order_release);
}

const core::Culture& TextCulture::Effective() {
  // Loaded once into a local, so the null test and the dereference see the same pointer even when
  // SetCurrent runs in between.
  const core::Culture* culture = Current();
  return culture != nullptr ? *culture : core::Culture::CurrentUi();
}

}  // namespace platform::i18n
