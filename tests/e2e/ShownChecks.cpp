/*
 * Checks a JSON description of what an app page shows: its texts and, for each chart, the plot
 * area, the legend and the marker and column labels with their boxes. The checks either compare
 * boxes, with half a pixel of tolerance, or pull dates out of the texts by pattern and compare
 * those. Where many labels or dates are checked one by one, the failures are gathered first and
 * reported together, with their number and the first of them.
 */
#include "tests/e2e/ShownChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/Culture.h"
#include "platform/core/DateTimeFormat.h"
#include "platform/core/TimeSpan.h"

namespace velkaro::e2e {
namespace {

using platform::core::DateTime;

struct Box {
  // Antialiased edges may touch; half a pixel of overlap is still apart.
  static constexpr double kSlack = 0.5;

  double X, Y, Width, Height;

  // True on a real overlap only. A box from 0 to 10 and one starting at 9.5 do not meet, as 10 -
  // 0.5 is not greater than 9.5; one starting at 9.4 does.
  bool Meets(const Box& other) const {
    return X + Width - kSlack > other.X && other.X + other.Width - kSlack > X &&
           Y + Height - kSlack > other.Y && other.Y + other.Height - kSlack > Y;
  }

  // The slack works the other way here and forgives an overhang: in an area ending at 100, a right
  // edge at 100.5 still counts as within, one at 100.6 does not.
  bool Within(const Box& other) const {
    return X + kSlack >= other.X && X + Width <= other.X + other.Width + kSlack &&
           Y + kSlack >= other.Y && Y + Height <= other.Y + other.Height + kSlack;
  }
};

// The array holds x, y, width and height. to_number also takes values written as whole numbers,
// for which as_double would throw.
Box BoxOf(const boost::json::value& value) {
  const auto& box = value.as_array();
  return {box.at(0).to_number<double>(), box.at(1).to_number<double>(),
          box.at(2).to_number<double>(), box.at(3).to_number<double>()};
}

void CheckApart(const boost::json::object& chart, std::string_view kind) {
  const Box area = BoxOf(chart.at("area"));
  struct Label {
    std::string Text;
    Box Bounds;
  };
  std::vector<Label> shown;
  for (const auto& label : chart.at(kind).as_array()) {
    Label read{std::string(label.at("text").as_string()), BoxOf(label.at("box"))};
    if (read.Bounds.Meets(area)) shown.push_back(std::move(read));
  }
  std::vector<std::string> overlaps;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      if (shown[i].Bounds.Meets(shown[j].Bounds)) {
        overlaps.push_back("'" + shown[i].Text + "' and '" + shown[j].Text + "'");
      }
    }
  }
  // The streamed message is evaluated only when the expectation fails, so front() is reached only
  // with at least one entry; the checks below rely on this too.
  EXPECT_TRUE(overlaps.empty()) << overlaps.size() << " pairs of " << kind << " overlap, first "
                                << overlaps.front();
}

// The labels of the kind that reach into the plot area, each with what it runs into.
void CheckLabelsInArea(const boost::json::object& chart, std::string_view kind) {
  const Box area = BoxOf(chart.at("area"));
  const boost::json::value& legend = chart.at("legend");
  std::vector<std::string> onLegend;
  std::vector<std::string> cut;
  for (const auto& label : chart.at(kind).as_array()) {
    const Box bounds = BoxOf(label.at("box"));
    if (!bounds.Meets(area)) continue;
    const std::string text(label.at("text").as_string());
    // A chart without a legend has null here, and its labels are then checked against the plot's
    // edge alone. One label can land in both lists.
    if (!legend.is_null() && bounds.Meets(BoxOf(legend))) onLegend.push_back(text);
    if (!bounds.Within(area)) cut.push_back(text);
  }
  EXPECT_TRUE(onLegend.empty()) << onLegend.size() << " of the " << kind
                                << " touch the legend, first '" << onLegend.front() << "'";
  EXPECT_TRUE(cut.empty()) << cut.size() << " of the " << kind
                           << " are cut by the plot's edge, first '" << cut.front() << "'";
}

// The texts of the markers of all charts in order, each with its line breaks read as the spaces
// they stand for.
std::vector<std::string> MarkerTextsOf(const boost::json::object& shown) {
  std::vector<std::string> texts;
  for (const auto& chart : shown.at("charts").as_array()) {
    for (const auto& label : chart.at("markers").as_array()) {
      std::string text(label.at("text").as_string());
      std::replace(text.begin(), text.end(), '\n', ' ');
      texts.push_back(std::move(text));
    }
  }
  return texts;
}

// The order is fixed: the page's texts, then each chart's markers followed by its column labels.
// CheckClockTimesLater compares two pages position by position and depends on it.
std::vector<std::string> TextsOf(const boost::json::object& shown) {
  std::vector<std::string> texts;
  for (const auto& text : shown.at("texts").as_array()) texts.emplace_back(text.as_string());
  for (const auto& chart : shown.at("charts").as_array()) {
    for (const char* kind : {"markers", "columns"}) {
      for (const auto& label : chart.at(kind).as_array()) {
        texts.emplace_back(label.at("text").as_string());
      }
    }
  }
  return texts;
}

// The dates with a clock time in the texts, in order: month first with slashes, as the
// invariant culture writes them, day first with dots.
std::vector<DateTime> ClockTimesOf(const boost::json::object& shown) {
  // The second separator must repeat the first, and the seconds are optional. A chart label such
  // as 03/10 10:00 has no year and is passed over.
  static const std::regex kClockTime(
      R"((\d{1,2})([./])(\d{1,2})\2(\d{4}) (\d{1,2}):(\d{2})(?::(\d{2}))?)");
  std::vector<DateTime> times;
  for (const std::string& text : TextsOf(shown)) {
    for (auto match = std::sregex_iterator(text.begin(), text.end(), kClockTime);
         match != std::sregex_iterator(); ++match) {
      const auto part = [&](int n) {
        return (*match)[n].matched ? std::stoi((*match)[n].str()) : 0;
      };
      // 03/10/2024 10:05 and 10.03.2024 10:05 both give 10 March 2024: with a slash the month
      // comes from group 1, with a dot from group 3.
      const bool monthFirst = (*match)[2].str() == "/";
      times.emplace_back(part(4), part(monthFirst ? 1 : 3), part(monthFirst ? 3 : 1), part(5),
                         part(6), part(7));
    }
  }
  return times;
}

std::string TimesText(const std::vector<DateTime>& times) {
  std::string joined;
  for (const DateTime& time : times) {
    joined += (joined.empty() ? "" : ", ") +
              platform::core::FormatDateTime(time, "yyyy-MM-dd HH:mm:ss",
                                             platform::core::Culture::Invariant());
  }
  return joined;
}

}  // namespace

// Moves the times of the first page by the hours and expects the second page to show just those,
// in the same number and order.
void CheckClockTimesLater(const boost::json::object& shown, const boost::json::object& east,
                          double hours) {
  std::vector<DateTime> expected = ClockTimesOf(shown);
  // Two pages without any time would compare as equal, so an empty list fails on its own.
  EXPECT_FALSE(expected.empty()) << "no date with a clock time";
  for (DateTime& time : expected) time = time.AddHours(hours);
  const std::vector<DateTime> moved = ClockTimesOf(east);
  EXPECT_TRUE(moved == expected) << "shown " << TimesText(moved) << ", expected "
                                 << TimesText(expected);
}

void CheckChartsReadable(const boost::json::object& shown) {
  for (const auto& chart : shown.at("charts").as_array()) {
    CheckApart(chart.as_object(), "markers");
    CheckApart(chart.as_object(), "columns");
  }
}

void CheckLegendsBeside(const boost::json::object& shown) {
  for (const auto& chart : shown.at("charts").as_array()) {
    EXPECT_TRUE(chart.at("legend").is_array()) << "a chart without a legend";
    CheckLabelsInArea(chart.as_object(), "markers");
    CheckLabelsInArea(chart.as_object(), "columns");
  }
}

void CheckColumnLabelsWithinColumns(const boost::json::object& shown) {
  std::vector<std::string> outside;
  for (const auto& chart : shown.at("charts").as_array()) {
    for (const auto& label : chart.at("columns").as_array()) {
      if (!BoxOf(label.at("box")).Within(BoxOf(label.at("column")))) {
        outside.emplace_back(label.at("text").as_string());
      }
    }
  }
  EXPECT_TRUE(outside.empty()) << outside.size()
                               << " column labels run past their segments, first '"
                               << outside.front() << "'";
}

// MarkerTextsOf has turned line breaks into spaces, so a text that wraps differently on the turned
// screen still compares equal.
void CheckSameMarkerTexts(const boost::json::object& shown, const boost::json::object& turned) {
  const std::vector<std::string> upright = MarkerTextsOf(shown);
  const std::vector<std::string> sideways = MarkerTextsOf(turned);
  EXPECT_FALSE(upright.empty()) << "no marker";
  EXPECT_EQ(sideways, upright);
}

void CheckDatesWithin(const boost::json::object& shown, DateTime first, DateTime last) {
  static const std::regex kDate(R"((\d{1,2})([./])(\d{1,2})\2(\d{4}))");
  // A day of margin on either side: for a history from 10 to 12 March the days 9 to 13 March pass,
  // as latest, 14 March, is itself excluded.
  const DateTime earliest = first.Date().AddDays(-1);
  const DateTime latest = last.Date().AddDays(2);
  std::vector<std::string> outside;
  for (const std::string& text : TextsOf(shown)) {
    for (auto match = std::sregex_iterator(text.begin(), text.end(), kDate);
         match != std::sregex_iterator(); ++match) {
      const int year = std::stoi((*match)[4].str());
      bool inside = year >= earliest.Year() && year <= latest.Year();
      // Month and day in either order with slashes: the year alone tells.
      if (inside && (*match)[2].str() == ".") {
        // Month and day are tested before a DateTime is built from them, so a match with month 13
        // is reported as outside.
        const int day = std::stoi((*match)[1].str());
        const int month = std::stoi((*match)[3].str());
        inside = month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
                 !(DateTime(year, month, day) < earliest) && DateTime(year, month, day) < latest;
      }
      if (!inside) outside.push_back(text);
    }
  }
  EXPECT_TRUE(outside.empty()) << outside.size() << " dates outside the site's history, first '"
                               << outside.front() << "'";
}

}  // namespace velkaro::e2e
