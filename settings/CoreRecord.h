#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

// The device's notification registration, kept in the key-value store and on the server.
struct CoreRecord {
  // The choices a new record starts with; a record carried over from older settings uses the same
  // texts.
  static constexpr std::string_view DefaultFirstChoice = "heatAlerts";
  static constexpr std::string_view DefaultSecondChoice = "healthAlerts";
  static constexpr std::string_view DefaultMode = "all";

  // The server's id of the registration.
  std::optional<std::string> TextOne;
  // The device token.
  std::optional<std::string> TextTwo;
  // The fixed text that accompanies the token.
  std::optional<std::string> TextThree;
  std::optional<std::string> FirstChoiceKey = std::string(DefaultFirstChoice);
  std::optional<std::string> SecondChoiceKey = std::string(DefaultSecondChoice);
  std::optional<bool> OptionB = true;
  std::optional<bool> OptionA = true;
  // Hours of the daily window in UTC, as decimal text.
  std::optional<std::string> WindowStartHour;
  std::optional<std::string> WindowEndHour;
  std::optional<std::string> ModeKey = std::string(DefaultMode);
  std::optional<std::vector<int64_t>> SubjectIds = std::vector<int64_t>{};
  // The number given with the device token.
  std::optional<int32_t> TokenNumber;
};

BOOST_DESCRIBE_STRUCT(CoreRecord, (),
                      (TextOne, TextTwo, TextThree, FirstChoiceKey, SecondChoiceKey, OptionB,
                       OptionA, WindowStartHour, WindowEndHour, ModeKey, SubjectIds, TokenNumber))

}  // namespace velkaro
