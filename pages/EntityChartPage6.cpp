/*
 * Moves the subject into the base, which also starts the refresh.
 */
#include "pages/EntityChartPage6.h"

#include <utility>

namespace velkaro {

EntityChartPage6::EntityChartPage6(std::shared_ptr<const TextMappedRecord> item)
    : EntityChartPage(std::move(item)) {}

}  // namespace velkaro
