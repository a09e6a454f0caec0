/*
 * Passes the subject up; the base starts the refresh during construction.
 */
#include "pages/EntityChartPage5.h"

#include <utility>

namespace velkaro {

EntityChartPage5::EntityChartPage5(std::shared_ptr<const TextMappedRecord> item)
    : EntityChartPage(std::move(item)) {}

}  // namespace velkaro
