/*
 * Keeps only the set name and the key, and looks the text up on each call, so nothing has to be
 * refreshed after a culture change.
 */
#include "util/ResourceText.h"

#include <utility>

#include "platform/i18n/ResourceSets.h"
#include "platform/i18n/TextCulture.h"

namespace velkaro {

ResourceText::ResourceText(std::string setName, std::string key)
    : creationCulture_(platform::i18n::TextCulture::Current()),
      setName_(std::move(setName)),
      key_(std::move(key)) {}

const platform::core::Culture* ResourceText::CreationCulture() const { return creationCulture_; }

std::string ResourceText::Text() const {
  // An unknown key Title comes out as [Title].
  if (auto text = platform::i18n::ResourceSets::Text(setName_, key_)) return std::move(*text);
  return std::string(MissingTextPrefix) + key_ + std::string(MissingTextSuffix);
}

}  // namespace velkaro
