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

  // The culture named by LC_ALL, LC_MESSAGES or LANG ("de_CH.UTF-8" → "de-CH"), else invariant.
  static const Culture& FromEnvironment();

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

  const std::string& DecimalSeparator() const { return data_.decimalSeparator; }
  const std::string& GroupSeparator() const { return data_.groupSeparator; }
  const std::string& DateSeparator() const { return data_.dateSeparator; }
  const std::string& TimeSeparator() const { return data_.timeSeparator; }
  const std::string& NegativeSign() const { return data_.negativeSign; }
  const std::string& PositiveSign() const { return data_.positiveSign; }
  const std::string& PercentSymbol() const { return data_.percentSymbol; }
  const std::string& NaNSymbol() const { return data_.nanSymbol; }
  const std::string& PositiveInfinitySymbol() const { return data_.positiveInfinity; }
  const std::string& NegativeInfinitySymbol() const { return data_.negativeInfinity; }
  int NumberDecimalDigits() const { return data_.numberDecimalDigits; }

  const std::string& ShortDatePattern() const { return data_.shortDatePattern; }
  const std::string& LongDatePattern() const { return data_.longDatePattern; }
  const std::string& ShortTimePattern() const { return data_.shortTimePattern; }
  const std::string& LongTimePattern() const { return data_.longTimePattern; }
  // Short date and long time: what a date-time shows when no pattern is given.
  const std::string& GeneralDateTimePattern() const { return generalPattern_; }
  const std::string& AmDesignator() const { return data_.amDesignator; }
  const std::string& PmDesignator() const { return data_.pmDesignator; }

  // month 1-12; day 0 (Sunday) - 6.
  const std::string& MonthName(int month) const;
  const std::string& AbbreviatedMonthName(int month) const;
  const std::string& DayName(int day) const;
  const std::string& AbbreviatedDayName(int day) const;

  struct Data {
    std::string decimalSeparator, groupSeparator, dateSeparator, timeSeparator;
    std::string negativeSign, positiveSign, percentSymbol;
    std::string nanSymbol, positiveInfinity, negativeInfinity;
    int numberDecimalDigits;
    std::string shortDatePattern, longDatePattern, shortTimePattern, longTimePattern;
    std::string amDesignator, pmDesignator;
    std::array<std::string, 12> monthNames, abbreviatedMonthNames;
    std::array<std::string, 7> dayNames, abbreviatedDayNames;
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
