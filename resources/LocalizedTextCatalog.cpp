/*
 * Finds a localized text by key, trying a culture's own table, then those of its parents, then the
 * neutral one. The constructor fills the tables and lookups only read them. Culture names pass
 * through the same normalisation when stored and when sought, so case and separator do not matter.
 */
#include "resources/LocalizedTextCatalog.h"

#include <algorithm>

namespace velkaro {
namespace {

using platform::core::Culture;

// Turns "de_CH" into "de-ch". Only ASCII letters are changed, so the result does not depend on the
// process locale.
std::string Lowered(std::string_view name) {
  std::string lowered(name);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) {
    return c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return lowered;
}

}  // namespace

LocalizedTextCatalog::LocalizedTextCatalog(std::string baseName, std::span<const Entry> neutral,
                                           std::span<const CultureTexts> cultures)
    : baseName_(std::move(baseName)) {
  auto fill = [](Texts& texts, std::span<const Entry> entries) {
    texts.reserve(entries.size());
    // emplace keeps the first text when a key occurs twice. The maps hold views, not copies of the
    // strings.
    for (const auto& entry : entries) texts.emplace(entry.Key, entry.Text);
  };
  fill(neutral_, neutral);
  for (const auto& culture : cultures) {
    cultures_.emplace_back(Lowered(culture.Culture), Texts{});
    fill(cultures_.back().second, culture.Texts);
  }
}

const LocalizedTextCatalog::Texts* LocalizedTextCatalog::TextsOf(
    std::string_view cultureName) const {
  const std::string lowered = Lowered(cultureName);
  for (const auto& [name, texts] : cultures_) {
    if (name == lowered) return &texts;
  }
  return nullptr;
}

std::optional<std::string> LocalizedTextCatalog::GetString(std::string_view key,
                                                           const Culture* culture) const {
  const Culture* current = culture != nullptr ? culture : &Culture::CurrentUi();
  while (!current->IsInvariant()) {
    if (const Texts* texts = TextsOf(current->Name())) {
      if (const auto found = texts->find(key); found != texts->end()) {
        return std::string(found->second);
      }
    }
    const Culture* parent = &current->Parent();
    // A culture that is its own parent would otherwise keep the loop running forever.
    if (parent == current) break;
    current = parent;
  }
  // Reached also when the culture is invariant from the start, as the loop is then skipped.
  if (const auto found = neutral_.find(key); found != neutral_.end()) {
    return std::string(found->second);
  }
  return std::nullopt;
}

std::optional<std::string> LocalizedTextCatalog::GetString(std::string_view key) const {
  return GetString(key, nullptr);
}

}  // namespace velkaro
