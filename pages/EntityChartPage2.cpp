/*
 * Passes the entity on; the base makes view model and layout.
 */
#include "pages/EntityChartPage2.h"

#include <utility>

namespace velkaro {

EntityChartPage2::EntityChartPage2(std::shared_ptr<const MainEntityRecord> item)
    : EntityChartPage(std::move(item)) {}

}  // namespace velkaro
