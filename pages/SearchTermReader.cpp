/*
 * Keeps the function that reads the term and registers the class with the toolkit as a
 * SearchTermSource.
 */
#include "pages/SearchTermReader.h"

#include <utility>

#include "platform/ui/NamedObjects.h"

namespace velkaro {

SearchTermReader::SearchTermReader(std::function<std::optional<std::string>()> read)
    : read_(std::move(read)) {
  platform::ui::RegisterInterface<SearchTermSource, SearchTermReader>();
}

}  // namespace velkaro
