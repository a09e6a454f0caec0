#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::ios {

class PlatformValue;

// Keys in the order they were added (for a push, the order of its JSON text). Setting an existing
// key replaces its value in place.
class PlatformDictionary {
 public:
  using Entry = std::pair<std::string, PlatformValue>;

  PlatformDictionary() = default;
  PlatformDictionary(std::initializer_list<Entry> entries);

  const PlatformValue* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  void Set(std::string key, PlatformValue value);
  bool Remove(std::string_view key);

  std::size_t Size() const;
  bool Empty() const;
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  bool operator==(const PlatformDictionary& other) const;

  // The description of the dictionary as a value (see PlatformValue::Description).
  std::string Description() const;

 private:
  std::vector<Entry> entries_;
};

using PlatformArray = std::vector<PlatformValue>;

enum class PlatformValueKind { Null, Bool, Integer, Double, Text, Dictionary, Array };

// A JSON number kept as its text, so that it can be written back as it came: an integer that no
// signed 64-bit integer holds, or any other number that no double holds and writes as exactly,
// beyond a double's range or not. It reads as its nearest double, which is infinite beyond that
// range and 0 below it.
struct UnboundedNumber {
  std::string Text;
  bool operator==(const UnboundedNumber&) const = default;
};

// A value of the platform's object model, as payloads and user defaults carry them.
class PlatformValue {
 public:
  PlatformValue() = default;
  PlatformValue(std::nullptr_t) {}
  PlatformValue(bool value) : data_(value) {}
  PlatformValue(int value) : data_(static_cast<int64_t>(value)) {}
  PlatformValue(int64_t value) : data_(value) {}
  PlatformValue(double value) : data_(value) {}
  PlatformValue(std::string value) : data_(std::move(value)) {}
  PlatformValue(std::string_view value) : data_(std::string(value)) {}
  PlatformValue(const char* value) : data_(std::string(value)) {}
  PlatformValue(PlatformDictionary value);
  PlatformValue(PlatformArray value);
  // The number of the JSON text, which must be a JSON number; a double of its nearest value.
  explicit PlatformValue(UnboundedNumber value) : data_(std::move(value)) {}

  PlatformValueKind Kind() const;
  bool IsNull() const { return Kind() == PlatformValueKind::Null; }
  bool IsText() const { return Kind() == PlatformValueKind::Text; }
  bool IsNumber() const;
  bool IsDictionary() const { return Kind() == PlatformValueKind::Dictionary; }
  bool IsArray() const { return Kind() == PlatformValueKind::Array; }

  // The text, when this is one.
  const std::string* AsText() const;
  std::optional<bool> AsBool() const;
  // The number, when this is one, as a double.
  std::optional<double> AsDouble() const;
  const PlatformDictionary* AsDictionary() const;
  const PlatformArray* AsArray() const;
  // The JSON text of a number kept as its text, when this is one.
  const UnboundedNumber* AsUnboundedNumber() const;

  // Whether the value answers the integer-value queries: numbers and texts do, nothing else.
  bool RespondsToIntegerValue() const;
  // A number truncated toward zero (out-of-range doubles clamp); a text read like C's strtol:
  // leading white space, an optional sign and the leading digits, saturating, 0 when it holds no
  // digits. Absent for values that do not answer.
  std::optional<int64_t> LongLongValue() const;
  // The same in 32 bits: a whole number keeps its low 32 bits, a double or a text saturates.
  std::optional<int32_t> IntValue() const;

  // How the platform describes the value in logs and format arguments: a text as itself, a
  // number in decimal (one kept as its text as that text, an infinite one as inf), a bool as 1
  // or 0, null as "<null>", arrays as "( … )" and dictionaries as "{ key = value; }" over
  // indented lines.
  std::string Description() const;

  bool operator==(const PlatformValue& other) const;

 private:
  using Data = std::variant<std::monostate, bool, int64_t, double, std::string,
                            std::shared_ptr<const PlatformDictionary>,
                            std::shared_ptr<const PlatformArray>, UnboundedNumber>;
  Data data_;
};

// Defined once PlatformValue is complete: the entries' size needs the whole entry type.
inline std::size_t PlatformDictionary::Size() const { return entries_.size(); }
inline bool PlatformDictionary::Empty() const { return entries_.empty(); }

}  // namespace platform::ios
