/*
 * Hands the entity to the base constructor, which builds the whole page.
 */
#include "pages/EntityChartPage1.h"

#include <utility>

namespace velkaro {

EntityChartPage1::EntityChartPage1(std::shared_ptr<const MainEntityRecord> item)
    : EntityChartPage(std::move(item)) {}

}  // namespace velkaro
