/*
 * Joins the catalog texts found for a list's item keys; a missing list gives an empty string
 * before the catalog is even asked for.
 */
#include "server/records/TextKeyList.h"

#include "resources/TextResourceSet3.h"

namespace velkaro {

std::string TextKeyList::CombinedText() const {
  std::string combined;
  if (!Items) return combined;
  const platform::i18n::TextCatalog& catalog = TextResourceSet3::TextCatalog();
  for (const auto& item : *Items) {
    if (!item || !item->TextKey || item->TextKey->empty()) continue;
    if (const auto text = catalog.Lookup(*item->TextKey)) combined += *text;
  }
  return combined;
}

}  // namespace velkaro
