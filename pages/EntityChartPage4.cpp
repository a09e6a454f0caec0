/*
 * Gives the entity to the base constructor and adds nothing itself.
 */
#include "pages/EntityChartPage4.h"

#include <utility>

namespace velkaro {

EntityChartPage4::EntityChartPage4(std::shared_ptr<const MainEntityRecord> item)
    : EntityChartPage(std::move(item)) {}

}  // namespace velkaro
