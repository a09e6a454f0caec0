#pragma once

#include <boost/json/object.hpp>

#include "platform/core/DateTime.h"

namespace velkaro::e2e {

// Checks of what the runner's shown command printed for one screen.

// In each chart, no two marker labels and no two column labels run into each other, of those
// inside its plot area (the others are cut off).
void CheckChartsReadable(const boost::json::object& shown);

// Each chart has a legend; no marker or column label inside its plot area touches the legend or
// is cut by the plot area's edge.
void CheckLegendsBeside(const boost::json::object& shown);

// Every column label lies within the segment it labels, in width and height.
void CheckColumnLabelsWithinColumns(const boost::json::object& shown);

// The same screen turned shows the same marker texts, in the same order, with line breaks where
// they are wrapped.
void CheckSameMarkerTexts(const boost::json::object& shown, const boost::json::object& turned);

// Every date with a year that the screen shows, in a text or a chart's label, lies within
// [first, last], give or take a day for the device's time zone.
void CheckDatesWithin(const boost::json::object& shown, platform::core::DateTime first,
                      platform::core::DateTime last);

// The screen shown in a zone the given hours east of the other's shows every date with a clock
// time of the other that many hours later, in the same order, and the other shows at least one.
void CheckClockTimesLater(const boost::json::object& shown, const boost::json::object& east,
                          double hours);

}  // namespace velkaro::e2e
