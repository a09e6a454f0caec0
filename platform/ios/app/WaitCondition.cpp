/*
 * Turns a one-line condition such as "text Save" into a predicate over the app's window and the
 * message to report if it never holds. Parse splits off the kind at the first space, rejects a
 * malformed operand at once, and returns closures that own copies of what they need, so the
 * argument's storage need not outlive the call. The closures keep no result between calls: each
 * check searches the harness, or asks the records callback, afresh. Conditions on elements also
 * require the element to be within the window, while those on pages rely on the harness's list of
 * visible pages.
 */
#include "platform/ios/app/WaitCondition.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/core/Error.h"
#include "platform/core/NumberParse.h"
#include "platform/core/Text.h"
#include "platform/core/TypeName.h"
#include "platform/plot/ColumnSeries.h"
#include "platform/plot/LineSeries.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/Page.h"
#include "platform/ui/PlotView.h"
#include "platform/ui/ScreenReach.h"

namespace platform::ios {
namespace {

constexpr const char* kUsage =
    "wait-for takes name NAME, text TEXT, rows NAME MIN, chart, page CLASS, title TEXT, gone "
    "TEXT or event NAME.";

// A line point needs both coordinates finite, a column only its value. Series of other types are
// passed over, and an empty series has no point to offer, so a model with only those yields false.
bool HasFinitePoint(const plot::PlotModel& model) {
  for (const auto& series : model.Series()) {
    if (const auto* line = dynamic_cast<const plot::LineSeries*>(series.get())) {
      if (std::any_of(line->Points().begin(), line->Points().end(), [](const plot::DataPoint& p) {
            return std::isfinite(p.X) && std::isfinite(p.Y);
          })) {
        return true;
      }
    }
    if (const auto* columns = dynamic_cast<const plot::ColumnSeries*>(series.get())) {
      if (std::any_of(columns->Items().begin(), columns->Items().end(),
                      [](const plot::ColumnItem& item) { return std::isfinite(item.Value); })) {
        return true;
      }
    }
  }
  return false;
}

bool Shows(const ui::Harness& harness, const ui::Element& element) {
  return ui::ScreenReach::Shows(element, harness.WindowSize());
}

// Whether the window shows an element that shows the text.
bool ShowsText(const ui::Harness& harness, const std::string& text) {
  // Several elements may carry the same text; one that lies off the screen does not hide another
  // that is on it.
  return ui::ScreenReach::FirstShown(harness.FindAllByText(text), harness.WindowSize()) != nullptr;
}

// "velkaro::LoginPage" as "LoginPage"; template arguments keep theirs.
std::string ClassName(const ui::Page& page) {
  // Because the page is passed by reference to a polymorphic type, typeid names its most derived
  // class, not ui::Page.
  const std::string name = core::DemangledName(typeid(page));
  // The search for "::" starts at the first '<', so a namespace inside template arguments is not
  // mistaken for the class's own: "a::Box<b::Item>" has '<' at 6 and "::" at 1, giving
  // "Box<b::Item>".
  const std::size_t end = std::min(name.find('<'), name.size());
  const std::size_t colons = name.rfind("::", end);
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace

WaitCondition WaitCondition::Parse(
    std::string_view argument, std::function<std::vector<telemetry::TelemetryRecord>()> records) {
  // Without a space the whole argument is the kind and the operand is empty. With one, "text  Save
  // " gives the kind "text" and the trimmed operand "Save".
  const std::size_t space = argument.find(' ');
  const std::string_view kind = argument.substr(0, space);
  const std::string what(space == std::string_view::npos ? std::string_view()
                                                         : core::Trim(argument.substr(space + 1)));
  if (kind == "chart") {
    // This kind takes no operand, so it has to be handled before the check below that demands one
    // from the others.
    if (!what.empty()) throw core::ArgumentError(kUsage);
    return {[](const ui::Harness& harness) {
              for (const auto& element : harness.ShownElements()) {
                const auto* view = dynamic_cast<const ui::PlotView*>(element.get());
                if (view != nullptr && view->Model() && HasFinitePoint(*view->Model()) &&
                    Shows(harness, *view)) {
                  return true;
                }
              }
              return false;
            },
            "No chart with a point was shown"};
  }
  if (what.empty()) throw core::ArgumentError(kUsage);
  if (kind == "name") {
    return {[what](const ui::Harness& harness) {
              const auto element = harness.FindByName(what);
              return element && Shows(harness, *element);
            },
            "Nothing named '" + what + "' was shown"};
  }
  if (kind == "text") {
    return {[what](const ui::Harness& harness) { return ShowsText(harness, what); },
            "Nothing showing '" + what + "' was shown"};
  }
  if (kind == "gone") {
    // Absence is enough: this also holds when the text has never appeared, so a wait begun too
    // early succeeds at once.
    return {[what](const ui::Harness& harness) { return !ShowsText(harness, what); },
            "'" + what + "' did not go"};
  }
  if (kind == "page") {
    return {[what](const ui::Harness& harness) {
              const auto pages = harness.VisiblePages();
              return std::any_of(pages.begin(), pages.end(),
                                 [&](const auto& page) { return ClassName(*page) == what; });
            },
            "No page " + what + " was shown"};
  }
  if (kind == "title") {
    return {[what](const ui::Harness& harness) {
              const auto pages = harness.VisiblePages();
              // Walks from the last visible page backwards, and the first navigation page met
              // decides alone, even when its title differs and an earlier one would match.
              for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
                if (const auto* bar = dynamic_cast<const ui::NavigationPage*>(page->get())) {
                  return bar->BarTitle() == what;
                }
              }
              return false;
            },
            "The bar's title was not '" + what + "'"};
  }
  if (kind == "event") {
    // Events are sent once their work ends, on a thread of their own.
    return {[what, records = std::move(records)](const ui::Harness&) {
              // Fetched on each check, so events recorded between checks are seen; one already in
              // the records when the wait begins counts too.
              const auto recorded = records();
              return std::any_of(recorded.begin(), recorded.end(), [&](const auto& record) {
                return record.Type == telemetry::TelemetryRecordType::Event && record.Name == what;
              });
            },
            "No event '" + what + "' was recorded"};
  }
  if (kind == "rows") {
    const std::size_t last = what.find(' ');
    const std::string name = what.substr(0, last);
    const std::optional<int32_t> least =
        last == std::string::npos ? std::nullopt : core::TryParseInt32(what.substr(last + 1));
    // Negatives must be refused before the cast to size_t, which would turn -1 into a huge
    // minimum. Zero is accepted and asks only that the list be shown.
    if (!least || *least < 0) throw core::ArgumentError(kUsage);
    const auto rows = static_cast<std::size_t>(*least);
    return {[name, rows](const ui::Harness& harness) {
              const auto found = harness.FindByName(name);
              const auto* list = dynamic_cast<const ui::ListView*>(found.get());
              // A missing element and one that is not a list both give null here. The count is of
              // the list's items, not of the rows within the window.
              return list != nullptr && list->Items().size() >= rows && Shows(harness, *list);
            },
            "The list named '" + name + "' did not show " + std::to_string(rows) + " rows"};
  }
  throw core::ArgumentError(kUsage);
}

}  // namespace platform::ios
