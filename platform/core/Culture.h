#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform::core {

// Formatting conventions of a language or region: separators, date patterns and names.
// Instances live for the whole process, so references to them stay valid.
class Culture {
 public:
  static const Culture& Invariant();
  // "" is the invariant culture; names are matched ignoring case and with '_' taken as '-'.
  // A name without data of its own takes the data of its nearest known ancestor
  // ("fr-BE" → "fr" → invariant). A malformed name throws ArgumentError.
  static const Culture& Get(std::string_view name);
  // Whether Get takes the name: "", or subtags of 1 to 8 letters and digits joined by '-' or '_'.
  static bool IsName(std::string_view name);

  // The culture named by LC_ALL, LC_MESSAGES or LANG ("de_CH.UTF-8" → "de-CH"), else invariant.
  static const Culture& FromEnvironment();
  // A language named in locale form, as the environment names one, read as its tag: the codeset
  // after '.' and a modifier after '@' dropped, '_' read as '-' ("de_DE.UTF-8" → "de-DE"). A tag
  // comes back as it is. Every language name from outside goes through here before a culture or
  // the texts are chosen by it, so that both take the same language.
  static std::string LanguageTag(std::string_view name);

  // Per-thread cultures; a thread that set none uses the process default (invariant at start).
  // Only references are kept, so pass cultures from Get or Invariant.
  static const Culture& CurrentUi();
  static void SetCurrentUi(const Culture& culture);
  static const Culture& Current();
  static void SetCurrent(const Culture& culture);
  static void SetDefaultCurrentUi(const Culture& culture);
  static void SetDefaultCurrent(const Culture& culture);

  const std::string& Name() const { return name_; }
  // The invariant culture is its own parent.
  const Culture& Parent() const { return *parent_; }
  bool IsInvariant() const { return name_.empty(); }
  bool IsNeutral() const;

  const std::string& DecimalSeparator() const { return data_.DecimalSeparator; }
  const std::string& GroupSeparator() const { return data_.GroupSeparator; }
  const std::string& DateSeparator() const { return data_.DateSeparator; }
  const std::string& TimeSeparator() const { return data_.TimeSeparator; }
  const std::string& NegativeSign() const { return data_.NegativeSign; }
  const std::string& PositiveSign() const { return data_.PositiveSign; }
  const std::string& PercentSymbol() const { return data_.PercentSymbol; }
  const std::string& NaNSymbol() const { return data_.NanSymbol; }
  const std::string& PositiveInfinitySymbol() const { return data_.PositiveInfinity; }
  const std::string& NegativeInfinitySymbol() const { return data_.NegativeInfinity; }
  int NumberDecimalDigits() const { return data_.NumberDecimalDigits; }

  const std::string& ShortDatePattern() const { return data_.ShortDatePattern; }
  const std::string& LongDatePattern() const { return data_.LongDatePattern; }
  const std::string& ShortTimePattern() const { return data_.ShortTimePattern; }
  const std::string& LongTimePattern() const { return data_.LongTimePattern; }
  // Short date and long time: what a date-time shows when no pattern is given.
  const std::string& GeneralDateTimePattern() const { return generalPattern_; }
  const std::string& AmDesignator() const { return data_.AmDesignator; }
  const std::string& PmDesignator() const { return data_.PmDesignator; }

  // month 1-12; day 0 (Sunday) - 6.
  const std::string& MonthName(int month) const;
  const std::string& AbbreviatedMonthName(int month) const;
  const std::string& DayName(int day) const;
  const std::string& AbbreviatedDayName(int day) const;

  struct Data {
    std::string DecimalSeparator, GroupSeparator, DateSeparator, TimeSeparator;
    std::string NegativeSign, PositiveSign, PercentSymbol;
    std::string NanSymbol, PositiveInfinity, NegativeInfinity;
    int NumberDecimalDigits;
    std::string ShortDatePattern, LongDatePattern, ShortTimePattern, LongTimePattern;
    std::string AmDesignator, PmDesignator;
    std::array<std::string, 12> MonthNames, AbbreviatedMonthNames;
    std::array<std::string, 7> DayNames, AbbreviatedDayNames;
  };

  const Data& Conventions() const { return data_; }

  Culture(std::string name, const Culture* parent, Data data);
  Culture(const Culture&) = delete;
  Culture& operator=(const Culture&) = delete;

 private:
  std::string name_;
  const Culture* parent_;
  Data data_;
  std::string generalPattern_;
};

}  // namespace platform::core
