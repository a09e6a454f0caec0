/*
 * Moves the entity into the base, which does all the work.
 */
#include "pages/EntityChartPage3.h"

#include <utility>

namespace velkaro {

EntityChartPage3::EntityChartPage3(std::shared_ptr<const MainEntityRecord> item)
    : EntityChartPage(std::move(item)) {}

}  // namespace velkaro
