/*
 * Implements the value type that payloads are held in and its insertion-ordered dictionary. A
 * value is a variant whose containers sit behind shared pointers to const, so copying a value
 * shares its contents and nothing can change them through a copy. The integer queries build on
 * each other: IntValue narrows what LongLongValue reads. Description prints scalars itself and
 * passes containers to Describe, which calls back for the scalars inside them.
 */
#include "platform/ios/common/PlatformValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/NearestDouble.h"
#include "platform/core/Truncate.h"

namespace platform::ios {

PlatformDictionary::PlatformDictionary(std::initializer_list<Entry> entries) {
  // Goes through Set so that a repeated key leaves one entry, with the last value in the first
  // one's place.
  for (const Entry& entry : entries) Set(entry.first, entry.second);
}

// A linear scan, as the entries are kept in order and not indexed. The pointer leads into the
// entries, so a later Set or Remove on this dictionary can leave it dangling.
const PlatformValue* PlatformDictionary::Find(std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

void PlatformDictionary::Set(std::string key, PlatformValue value) {
  for (Entry& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

bool PlatformDictionary::Remove(std::string_view key) {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [key](const Entry& entry) { return entry.first == key; });
  if (found == entries_.end()) return false;
  entries_.erase(found);
  return true;
}

bool PlatformDictionary::operator==(const PlatformDictionary& other) const {
  // Compares entries in order, so dictionaries with the same members added in another order are
  // not equal.
  return entries_ == other.entries_;
}

std::string PlatformDictionary::Description() const { return PlatformValue(*this).Description(); }

PlatformValue::PlatformValue(PlatformDictionary value)
    : data_(std::make_shared<const PlatformDictionary>(std::move(value))) {}

PlatformValue::PlatformValue(PlatformArray value)
    : data_(std::make_shared<const PlatformArray>(std::move(value))) {}

PlatformValueKind PlatformValue::Kind() const {
  // UnboundedNumber is the variant's last alternative, with no kind of its own, so it is mapped
  // before the cast. The cast relies on the other alternatives standing in the same order as
  // PlatformValueKind; change both together.
  if (std::holds_alternative<UnboundedNumber>(data_)) return PlatformValueKind::Double;
  return static_cast<PlatformValueKind>(data_.index());
}

bool PlatformValue::IsNumber() const {
  return std::holds_alternative<int64_t>(data_) || std::holds_alternative<double>(data_) ||
         std::holds_alternative<UnboundedNumber>(data_);
}

const std::string* PlatformValue::AsText() const { return std::get_if<std::string>(&data_); }

std::optional<bool> PlatformValue::AsBool() const {
  if (const bool* value = std::get_if<bool>(&data_)) return *value;
  return std::nullopt;
}

std::optional<double> PlatformValue::AsDouble() const {
  if (const double* value = std::get_if<double>(&data_)) return *value;
  // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
  if (const int64_t* value = std::get_if<int64_t>(&data_)) return static_cast<double>(*value);
  if (const UnboundedNumber* value = std::get_if<UnboundedNumber>(&data_)) {
    return core::NearestDouble(value->Text);
  }
  return std::nullopt;
}

const PlatformDictionary* PlatformValue::AsDictionary() const {
  const auto* value = std::get_if<std::shared_ptr<const PlatformDictionary>>(&data_);
  return value ? value->get() : nullptr;
}

const PlatformArray* PlatformValue::AsArray() const {
  const auto* value = std::get_if<std::shared_ptr<const PlatformArray>>(&data_);
  return value ? value->get() : nullptr;
}

const UnboundedNumber* PlatformValue::AsUnboundedNumber() const {
  return std::get_if<UnboundedNumber>(&data_);
}

bool PlatformValue::RespondsToIntegerValue() const { return IsNumber() || IsText(); }

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Leading white space, optional sign, leading digits; saturates at the 64-bit limits.
int64_t ReadLeadingInteger(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) ++at;
  bool negative = false;
  // The sign is consumed here, so a second one ends the number: "--5" reads as 0.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const int digit = text[at] - '0';
    if (!negative) {
      // Tests before multiplying, so the sum never overflows. After 922337203685477580 a digit 7
      // gives exactly kMax, while an 8 exceeds the bound and returns kMax.
      if (value > (kMax - digit) / 10) return kMax;
      value = value * 10 + digit;
    } else {
      // Negative numbers are built downwards, because kMin has no positive counterpart: its last
      // digit 8 still fits, and a 9 saturates.
      if (value < (kMin + digit) / 10) return kMin;
      value = value * 10 - digit;
    }
  }
  return value;
}

int64_t TruncateDouble(double value) {
  if (std::isnan(value)) return 0;
  // This literal rounds up to 2^63 as a double, the first value too large to cast. Casting a NaN
  // or an out-of-range double is undefined, so these cases are settled before the cast.
  if (value >= 9223372036854775807.0) return kMax;
  if (value <= -9223372036854775808.0) return kMin;
  return static_cast<int64_t>(value);
}

std::string NumberText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double: 0.1
  // gives "0.1" and 1.0 gives "1". It adds no terminator, hence the explicit end.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Texts inside collections are quoted unless they are a plain word, as the platform does.
bool NeedsQuotes(std::string_view text) {
  // An empty text is quoted, or nothing would be seen in its place.
  if (text.empty()) return true;
  return !std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '$';
  });
}

// Puts a backslash before quotes and backslashes and writes a line break as \n, so each quoted
// text stays on one line of the listing unless it holds other control characters.
std::string QuotedIfNeeded(std::string_view text) {
  if (!NeedsQuotes(text)) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    quoted += c;
  }
  return quoted + '"';
}

// Appends to out without indenting the first line, as the caller has already written what leads up
// to it. Members are indented by four spaces per level, and the closing bracket lines up with the
// line that opened it.
void Describe(const PlatformValue& value, int depth, bool nested, std::string& out) {
  const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
  const std::string inner(static_cast<std::size_t>(depth + 1) * 4, ' ');
  if (const PlatformDictionary* dictionary = value.AsDictionary()) {
    out += "{\n";
    for (const auto& [key, entry] : *dictionary) {
      out += inner + QuotedIfNeeded(key) + " = ";
      Describe(entry, depth + 1, true, out);
      out += ";\n";
    }
    out += indent + "}";
  } else if (const PlatformArray* array = value.AsArray()) {
    out += "(\n";
    for (std::size_t i = 0; i < array->size(); ++i) {
      out += inner;
      Describe((*array)[i], depth + 1, true, out);
      // Array items are separated by commas with none after the last, while every dictionary entry
      // ends in a semicolon.
      out += i + 1 < array->size() ? ",\n" : "\n";
    }
    out += indent + ")";
  } else if (const std::string* text = value.AsText()) {
    out += nested ? QuotedIfNeeded(*text) : *text;
  } else {
    // This cannot recurse without end: Description returns scalars directly and calls Describe
    // only for containers.
    out += value.Description();
  }
}

}  // namespace

std::optional<int64_t> PlatformValue::LongLongValue() const {
  if (const int64_t* value = std::get_if<int64_t>(&data_)) return *value;
  // Covers numbers kept as text as well, through their nearest double: 18446744073709551615 is out
  // of range and gives the 64-bit maximum.
  if (Kind() == PlatformValueKind::Double) return TruncateDouble(*AsDouble());
  if (const std::string* text = std::get_if<std::string>(&data_)) return ReadLeadingInteger(*text);
  return std::nullopt;
}

std::optional<int32_t> PlatformValue::IntValue() const {
  const std::optional<int64_t> value = LongLongValue();
  if (!value) return std::nullopt;
  // The two ways of narrowing differ: the text "4294967297" clamps to 2147483647, while the
  // integer 4294967297 keeps its low 32 bits and gives 1.
  if (IsText() || Kind() == PlatformValueKind::Double) {
    return core::ClampToInt32(*value);
  }
  return static_cast<int32_t>(*value);
}

std::string PlatformValue::Description() const {
  switch (Kind()) {
    case PlatformValueKind::Null:
      return "<null>";
    case PlatformValueKind::Bool:
      return std::get<bool>(data_) ? "1" : "0";
    case PlatformValueKind::Integer:
      return std::to_string(std::get<int64_t>(data_));
    case PlatformValueKind::Double:
      // The kept text is used only while its double is finite; 1e400 falls through and prints as
      // "inf".
      if (const UnboundedNumber* number = AsUnboundedNumber();
          number && std::isfinite(*AsDouble())) {
        return number->Text;
      }
      return NumberText(*AsDouble());
    case PlatformValueKind::Text:
      return std::get<std::string>(data_);
    case PlatformValueKind::Dictionary:
    case PlatformValueKind::Array:
      break;
  }
  std::string out;
  Describe(*this, 0, false, out);
  return out;
}

bool PlatformValue::operator==(const PlatformValue& other) const {
  // Values of different alternatives are never equal, so integer 1 differs from double 1.0. This
  // also makes the dereferences of other below valid.
  if (data_.index() != other.data_.index()) return false;
  // Containers are compared by content; comparing the variants would compare the shared pointers,
  // and equal containers built separately would differ.
  if (const PlatformDictionary* dictionary = AsDictionary())
    return *dictionary == *other.AsDictionary();
  if (const PlatformArray* array = AsArray()) return *array == *other.AsArray();
  return data_ == other.data_;
}

}  // namespace platform::ios
