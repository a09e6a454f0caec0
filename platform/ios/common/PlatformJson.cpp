/*
 * Reads JSON text into PlatformValue trees, writes them back, and converts between them and the
 * JSON library's own values. Parsing drives PlatformValueBuilder, which keeps a stack of open
 * containers and hands each finished value to the innermost one. Writing walks the tree itself and
 * leaves only keys and scalars to the library, so a number kept as its text survives both ways.
 * FromJson and ToJson are a separate route through the library's value, which cannot hold every
 * such number.
 */
#include "platform/ios/common/PlatformJson.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/error.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/NearestDouble.h"

namespace platform::ios {
namespace {

using boost::system::error_code;

// Whether a JSON number's text is an integer, without fraction or exponent.
bool IsIntegerText(std::string_view text) {
  // "12" counts as an integer; "1.0" and "1e3" do not, though their values are whole.
  return text.find_first_of(".eE") == std::string_view::npos;
}

// Builds the value from the parser's events, without the library's own value in between, so that
// a number kept as its text keeps it where that value would keep only a rounded double.
class PlatformValueBuilder {
 public:
  // The parser requires these four limits of its handler. SIZE_MAX leaves sizes effectively
  // unbounded, so nesting depth is the one limit Parse sets.
  static constexpr std::size_t max_object_size = SIZE_MAX;
  static constexpr std::size_t max_array_size = SIZE_MAX;
  static constexpr std::size_t max_key_size = SIZE_MAX;
  static constexpr std::size_t max_string_size = SIZE_MAX;

  // Moves the result out, so it is meant to be called once, after the parser has accepted the
  // whole text.
  PlatformValue TakeResult() { return std::move(result_); }

  bool on_document_begin(error_code&) { return true; }
  bool on_document_end(error_code&) { return true; }
  bool on_object_begin(error_code&) {
    frames_.push_back(Frame{PlatformDictionary(), {}});
    return true;
  }
  bool on_object_end(std::size_t, error_code&) { return Close<PlatformDictionary>(); }
  bool on_array_begin(error_code&) {
    frames_.push_back(Frame{PlatformArray(), {}});
    return true;
  }
  bool on_array_end(std::size_t, error_code&) { return Close<PlatformArray>(); }
  // A key or string may arrive in several parts, so each part is appended to text_ and the closing
  // event takes the sum. One buffer serves both because a key is complete before its value starts.
  bool on_key_part(boost::json::string_view part, std::size_t, error_code&) {
    text_.append(part.data(), part.size());
    return true;
  }
  bool on_key(boost::json::string_view part, std::size_t, error_code&) {
    text_.append(part.data(), part.size());
    // The key waits in its object's frame until the value is complete, however deeply that value
    // nests, because inner objects have frames of their own.
    frames_.back().Key = std::move(text_);
    // A moved-from string has an unspecified content, so it is cleared before the next text is
    // collected.
    text_.clear();
    return true;
  }
  bool on_string_part(boost::json::string_view part, std::size_t, error_code&) {
    text_.append(part.data(), part.size());
    return true;
  }
  bool on_string(boost::json::string_view part, std::size_t, error_code&) {
    text_.append(part.data(), part.size());
    std::string text = std::move(text_);
    text_.clear();
    return Add(PlatformValue(std::move(text)));
  }
  bool on_number_part(boost::json::string_view part, error_code&) {
    number_.append(part.data(), part.size());
    return true;
  }
  bool on_int64(int64_t value, boost::json::string_view, error_code&) {
    // Drops digits gathered by on_number_part, which would otherwise lead the text of the next
    // number.
    number_.clear();
    return Add(PlatformValue(value));
  }
  bool on_uint64(uint64_t value, boost::json::string_view part, error_code&) {
    // 9223372036854775807 still becomes an integer; 9223372036854775808 is one too many and keeps
    // its digits.
    if (value <= static_cast<uint64_t>(INT64_MAX)) {
      number_.clear();
      return Add(PlatformValue(static_cast<int64_t>(value)));
    }
    return AddKeptText(part);
  }
  // The parser gives an integer beyond 64 bits as a double, too. Its own double may be off by a
  // unit in the last place, so the number is read again.
  bool on_double(double, boost::json::string_view part, error_code&) {
    // Completes the text first, because the test below and AddKeptText both need the whole number,
    // not just its last part.
    number_.append(part.data(), part.size());
    if (const std::optional<double> value =
            IsIntegerText(number_) ? std::nullopt : core::ExactDouble(number_)) {
      number_.clear();
      return Add(PlatformValue(*value));
    }
    // The last part is already in number_, so an empty one is passed; passing it again would write
    // its digits twice.
    return AddKeptText({});
  }
  bool on_bool(bool value, error_code&) { return Add(PlatformValue(value)); }
  bool on_null(error_code&) { return Add(PlatformValue(nullptr)); }
  bool on_comment_part(boost::json::string_view, error_code&) { return true; }
  bool on_comment(boost::json::string_view, error_code&) { return true; }

 private:
  struct Frame {
    std::variant<PlatformDictionary, PlatformArray> Items;
    std::string Key;
  };

  // Takes the finished container out of its frame and pops the frame before adding, so that Add
  // sees the parent. For {"a":[1]} the array's frame goes first, and the array is then set under
  // "a" in the object's frame. Items must match the kind of the top frame, or std::get throws.
  template <typename Items>
  bool Close() {
    Items items = std::move(std::get<Items>(frames_.back().Items));
    frames_.pop_back();
    return Add(PlatformValue(std::move(items)));
  }

  bool AddKeptText(boost::json::string_view part) {
    number_.append(part.data(), part.size());
    UnboundedNumber number{std::move(number_)};
    number_.clear();
    return Add(PlatformValue(std::move(number)));
  }

  // With no open container the value is the document itself. Otherwise it joins the innermost
  // array, or is set under the waiting key of the innermost object; a repeated key replaces the
  // earlier value and keeps its place.
  bool Add(PlatformValue value) {
    if (frames_.empty()) {
      result_ = std::move(value);
    } else if (PlatformArray* items = std::get_if<PlatformArray>(&frames_.back().Items)) {
      items->push_back(std::move(value));
    } else {
      std::get<PlatformDictionary>(frames_.back().Items)
          .Set(std::move(frames_.back().Key), std::move(value));
    }
    return true;
  }

  std::vector<Frame> frames_;
  std::string text_;
  std::string number_;
  PlatformValue result_;
};

std::optional<PlatformValue> Parse(std::string_view text, std::size_t depthLimit,
                                   error_code& error) {
  boost::json::parse_options options;
  options.max_depth = depthLimit;
  boost::json::basic_parser<PlatformValueBuilder> parser{options};
  // The false says that no more input follows, so a text that ends too early is an error.
  const std::size_t read = parser.write_some(false, text.data(), text.size(), error);
  // The parser can stop without an error after a complete document, so the count must be compared
  // too: in "{} x" the "x" stays unread and the text is refused.
  if (error || read != text.size()) return std::nullopt;
  return parser.handler().TakeResult();
}

// A number kept as its text is written as that text, which must be a JSON number; JSON has no
// other number that is not finite, and the library would write "Infinity" or "NaN", which no JSON
// reader takes.
void WriteScalar(const PlatformValue& value, std::string& out) {
  if (const UnboundedNumber* number = value.AsUnboundedNumber()) {
    boost::system::error_code error;
    // Parsed only as a check, since an UnboundedNumber can be built from any string; the rounded
    // result is thrown away and the text itself is written.
    const boost::json::value parsed = boost::json::parse(number->Text, error);
    if (error || !parsed.is_number()) {
      throw core::FormatError("'" + number->Text + "' is not a JSON number.");
    }
    out += number->Text;
    return;
  }
  const boost::json::value json = ToJson(value);
  if (const double* number = json.if_double(); number && !std::isfinite(*number)) {
    throw core::FormatError("A number that is not finite cannot be written as JSON.");
  }
  out += boost::json::serialize(json);
}

// Recurses over the tree instead of converting it with ToJson first, which would turn a nested
// number such as 1e400 into a quoted string.
void Write(const PlatformValue& value, std::string& out) {
  if (const PlatformDictionary* dictionary = value.AsDictionary()) {
    out += '{';
    bool first = true;
    for (const auto& [key, entry] : *dictionary) {
      if (!first) out += ',';
      first = false;
      // The library adds the quotes and escapes the key's special characters.
      out += boost::json::serialize(boost::json::string_view(key.data(), key.size()));
      out += ':';
      Write(entry, out);
    }
    out += '}';
  } else if (const PlatformArray* items = value.AsArray()) {
    out += '[';
    for (std::size_t i = 0; i < items->size(); ++i) {
      if (i > 0) out += ',';
      Write((*items)[i], out);
    }
    out += ']';
  } else {
    WriteScalar(value, out);
  }
}

}  // namespace

PlatformValue FromJson(const boost::json::value& json) {
  switch (json.kind()) {
    case boost::json::kind::null:
      return nullptr;
    case boost::json::kind::bool_:
      return json.get_bool();
    case boost::json::kind::int64:
      return json.get_int64();
    case boost::json::kind::uint64: {
      const uint64_t value = json.get_uint64();
      // A library value may hold a small number as unsigned; it becomes a plain integer here, so
      // that it equals the same number read as signed.
      if (value <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(value);
      return PlatformValue(UnboundedNumber{std::to_string(value)});
    }
    case boost::json::kind::double_:
      return json.get_double();
    case boost::json::kind::string:
      return std::string(json.get_string());
    case boost::json::kind::array: {
      PlatformArray array;
      for (const boost::json::value& item : json.get_array()) array.push_back(FromJson(item));
      return array;
    }
    case boost::json::kind::object: {
      PlatformDictionary dictionary;
      for (const auto& member : json.get_object()) {
        dictionary.Set(std::string(member.key()), FromJson(member.value()));
      }
      return dictionary;
    }
  }
  return nullptr;
}

boost::json::value ToJson(const PlatformValue& value) {
  if (const PlatformDictionary* dictionary = value.AsDictionary()) {
    boost::json::object object;
    for (const auto& [key, entry] : *dictionary) object[key] = ToJson(entry);
    return object;
  }
  if (const PlatformArray* array = value.AsArray()) {
    boost::json::array items;
    for (const PlatformValue& item : *array) items.push_back(ToJson(item));
    return items;
  }
  if (const std::string* text = value.AsText()) return boost::json::string(*text);
  // The library's value holds the unsigned 64-bit integers; any other number kept as its text
  // would be rounded, or written as "Infinity", and is its text instead.
  if (const UnboundedNumber* number = value.AsUnboundedNumber()) {
    uint64_t unsignedValue = 0;
    const std::string& text = number->Text;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), unsignedValue);
    // The whole text must be digits within 64 bits. "18446744073709551615" becomes a number;
    // "18446744073709551616" overflows, and "1.5" stops at the point, so both become strings.
    if (error == std::errc() && end == text.data() + text.size()) return unsignedValue;
    return boost::json::string(text);
  }
  if (const std::optional<bool> flag = value.AsBool()) return *flag;
  // Kind is tested first because LongLongValue and AsDouble also answer for other kinds:
  // LongLongValue would read a double truncated.
  if (value.Kind() == PlatformValueKind::Integer) return *value.LongLongValue();
  if (value.Kind() == PlatformValueKind::Double) return *value.AsDouble();
  return nullptr;
}

std::optional<PlatformValue> ParseJson(std::string_view text, std::size_t depthLimit) {
  error_code error;
  return Parse(text, depthLimit, error);
}

PlatformDictionary ParseJsonObject(std::string_view text, std::string_view what) {
  error_code error;
  const std::optional<PlatformValue> value = Parse(text, JsonDepthLimit, error);
  // Must come before the general test below, since Parse returns no value in this case either and
  // the caller would get the less exact message.
  if (error == boost::json::error::too_deep) {
    throw core::ArgumentError(std::string(what) + " is nested too deep: at most " +
                              std::to_string(JsonDepthLimit) +
                              " levels of objects and arrays are read.");
  }
  if (!value || !value->IsDictionary()) {
    throw core::ArgumentError(std::string(what) + " is not a JSON object.");
  }
  // Copies the dictionary, as the parsed value that owns it ends with this call.
  return *value->AsDictionary();
}

// Each container adds one level to its deepest member: in {"a":[1]} the 1 gives 0, the array 1 and
// the object 2. An empty container counts as 1.
std::size_t NestingDepth(const PlatformValue& value) {
  std::size_t deepest = 0;
  if (const PlatformDictionary* dictionary = value.AsDictionary()) {
    for (const auto& [key, entry] : *dictionary) deepest = std::max(deepest, NestingDepth(entry));
  } else if (const PlatformArray* items = value.AsArray()) {
    for (const PlatformValue& item : *items) deepest = std::max(deepest, NestingDepth(item));
  } else {
    return 0;
  }
  return deepest + 1;
}

std::string SerializeJson(const PlatformValue& value) {
  std::string out;
  Write(value, out);
  return out;
}

}  // namespace platform::ios
