/*
 * Holds the built-in formatting conventions and a process-wide registry that hands out cultures by
 * name. Get normalizes the name and looks it up under a lock; an unknown name is added with a copy
 * of its parent's data, after the parent itself has been found or added. Registered cultures are
 * not removed, so plain pointers serve for parents and for the current cultures. The current
 * culture and the current UI culture are kept apart, each resolved from the thread's own pointer,
 * then the process default, then the invariant culture.
 */
#include "platform/core/Culture.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/Error.h"

namespace platform::core {
namespace {

// The values follow the member order of Culture::Data, so a field added or moved there must be
// matched here. The other tables start from this data, directly or through another table, and
// replace only what differs.
Culture::Data InvariantData() {
  return Culture::Data{
      ".",
      ",",
      "/",
      ":",
      "-",
      "+",
      "%",
      "NaN",
      "Infinity",
      "-Infinity",
      2,
      "MM/dd/yyyy",
      "dddd, dd MMMM yyyy",
      "HH:mm",
      "HH:mm:ss",
      "AM",
      "PM",
      {"January", "February", "March", "April", "May", "June", "July", "August", "September",
       "October", "November", "December"},
      {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
      {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
      {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
  };
}

Culture::Data EnglishData() {
  Culture::Data data = InvariantData();
  data.ShortDatePattern = "M/d/yyyy";
  data.LongDatePattern = "dddd, MMMM d, yyyy";
  data.ShortTimePattern = "h:mm tt";
  data.LongTimePattern = "h:mm:ss tt";
  return data;
}

// The short and long time patterns stay the 24-hour ones of the invariant data.
Culture::Data GermanData() {
  Culture::Data data = InvariantData();
  data.DecimalSeparator = ",";
  data.GroupSeparator = ".";
  data.DateSeparator = ".";
  data.ShortDatePattern = "dd.MM.yyyy";
  data.LongDatePattern = "dddd, d. MMMM yyyy";
  data.AmDesignator = "";
  data.PmDesignator = "";
  data.MonthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                     "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  data.AbbreviatedMonthNames = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
  data.DayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
  data.AbbreviatedDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  return data;
}

Culture::Data SwissGermanData() {
  Culture::Data data = GermanData();
  data.DecimalSeparator = ".";
  // This mark takes three bytes in UTF-8, so code that uses a separator must not assume a single
  // char.
  data.GroupSeparator = "\u2019";
  return data;
}

// "de_ch" → "de-CH": language lower case, later subtags of two letters upper case; nothing when
// the name is malformed.
std::optional<std::string> Normalize(std::string_view name) {
  std::string result;
  std::size_t subtag = 0;
  std::size_t start = 0;
  // The loop runs one step past the end, so that the last subtag is closed in the same way as
  // those before a separator.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '-' && name[i] != '_') continue;
    std::string_view part = name.substr(start, i - start);
    // An empty part comes from an empty name, a doubled separator or a separator at either end.
    if (part.empty() || part.size() > 8) return std::nullopt;
    if (subtag > 0) result += '-';
    for (char c : part) {
      if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
      // By this test "ZH_hant_tw" becomes "zh-hant-TW".
      const bool upper = subtag > 0 && part.size() == 2;
      result += static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                        : std::tolower(static_cast<unsigned char>(c)));
    }
    ++subtag;
    start = i + 1;
  }
  return result;
}

// Cuts the last subtag: "zh-hant-TW" gives "zh-hant", then "zh", then the name of the invariant
// culture.
std::string ParentName(const std::string& name) {
  const auto dash = name.rfind('-');
  return dash == std::string::npos ? std::string() : name.substr(0, dash);
}

class CultureRegistry {
 public:
  // Parents go in before their children, which need the pointer that Add returned. No lock is
  // taken here: the registry is a function's static, so other threads wait until its construction
  // ends.
  CultureRegistry() {
    invariant_ = Add("", nullptr, InvariantData());
    const Culture* en = Add("en", invariant_, EnglishData());
    Add("en-US", en, EnglishData());
    const Culture* de = Add("de", invariant_, GermanData());
    Add("de-DE", de, GermanData());
    Add("de-CH", de, SwissGermanData());
  }

  const Culture& Invariant() const { return *invariant_; }

  const Culture& Get(std::string_view name) {
    // The empty name goes around Normalize, which would reject it.
    const std::optional<std::string> normalized = name.empty() ? std::string() : Normalize(name);
    if (!normalized) throw ArgumentError("Culture name is not valid.");
    // One lock covers the search and the insertion, so two threads that ask for the same new name
    // get the same instance.
    std::lock_guard lock(mutex_);
    return *GetLocked(*normalized);
  }

 private:
  // Call with mutex_ held; the method calls itself, and a std::mutex must not be locked twice by
  // one thread. For "fr-BE" it first adds "fr" with the invariant data, then "fr-BE" with that of
  // "fr". The recursion ends at the invariant culture, which the constructor registered.
  const Culture* GetLocked(const std::string& name) {
    if (auto found = cultures_.find(name); found != cultures_.end()) return found->second.get();
    const Culture* parent = GetLocked(ParentName(name));
    return Add(name, parent, parent->Conventions());
  }

  // The name must not be registered yet: emplace would keep the old entry, and the returned
  // pointer would refer to a destroyed culture. Each culture has its own heap allocation, so its
  // address holds while the map grows.
  const Culture* Add(const std::string& name, const Culture* parent, Culture::Data data) {
    auto culture = std::make_unique<Culture>(name, parent, std::move(data));
    const Culture* result = culture.get();
    cultures_.emplace(name, std::move(culture));
    return result;
  }

  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Culture>, std::less<>> cultures_;
  const Culture* invariant_ = nullptr;
};

CultureRegistry& TheCultureRegistry() {
  static CultureRegistry registry;
  return registry;
}

std::atomic<const Culture*> defaultCurrent{nullptr};
std::atomic<const Culture*> defaultCurrentUi{nullptr};
thread_local const Culture* threadCurrent = nullptr;
thread_local const Culture* threadCurrentUi = nullptr;

const Culture& Resolve(const Culture* thread, const std::atomic<const Culture*>& fallback) {
  if (thread != nullptr) return *thread;
  if (const Culture* culture = fallback.load(); culture != nullptr) return *culture;
  return Culture::Invariant();
}

}  // namespace

// generalPattern_ must be declared after data_, because it reads data_ rather than the parameter,
// which has been moved from. A null parent becomes the culture itself, so a walk up the parents
// has to stop at IsInvariant, not at null.
Culture::Culture(std::string name, const Culture* parent, Data data)
    : name_(std::move(name)),
      parent_(parent == nullptr ? this : parent),
      data_(std::move(data)),
      generalPattern_(data_.ShortDatePattern + " " + data_.LongTimePattern) {}

const Culture& Culture::Invariant() { return TheCultureRegistry().Invariant(); }

const Culture& Culture::Get(std::string_view name) { return TheCultureRegistry().Get(name); }

bool Culture::IsName(std::string_view name) { return name.empty() || Normalize(name).has_value(); }

const Culture& Culture::FromEnvironment() {
  // The first variable that is set and not empty decides: if its name is malformed the result is
  // invariant, and the later variables are not tried.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string tag = LanguageTag(value);
    if (tag == "C" || tag == "POSIX") return Invariant();
    try {
      return Get(tag);
    } catch (const ArgumentError&) {
      return Invariant();
    }
  }
  return Invariant();
}

// Letter case stays as it is and malformed names pass through; Normalize deals with both when the
// tag reaches Get.
std::string Culture::LanguageTag(std::string_view name) {
  std::string tag(name.substr(0, name.find_first_of(".@")));
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

const Culture& Culture::CurrentUi() { return Resolve(threadCurrentUi, defaultCurrentUi); }
void Culture::SetCurrentUi(const Culture& culture) { threadCurrentUi = &culture; }
const Culture& Culture::Current() { return Resolve(threadCurrent, defaultCurrent); }
void Culture::SetCurrent(const Culture& culture) { threadCurrent = &culture; }
void Culture::SetDefaultCurrentUi(const Culture& culture) { defaultCurrentUi = &culture; }
void Culture::SetDefaultCurrent(const Culture& culture) { defaultCurrent = &culture; }

bool Culture::IsNeutral() const { return !IsInvariant() && name_.find('-') == std::string::npos; }

const std::string& Culture::MonthName(int month) const {
  if (month < 1 || month > 12) throw ArgumentOutOfRangeError("month");
  return data_.MonthNames[month - 1];
}

const std::string& Culture::AbbreviatedMonthName(int month) const {
  if (month < 1 || month > 12) throw ArgumentOutOfRangeError("month");
  return data_.AbbreviatedMonthNames[month - 1];
}

const std::string& Culture::DayName(int day) const {
  if (day < 0 || day > 6) throw ArgumentOutOfRangeError("day");
  return data_.DayNames[day];
}

const std::string& Culture::AbbreviatedDayName(int day) const {
  if (day < 0 || day > 6) throw ArgumentOutOfRangeError("day");
  return data_.AbbreviatedDayNames[day];
}

}  // namespace platform::core
