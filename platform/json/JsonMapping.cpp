/*
 * Holds the parts of typed JSON reading and writing that depend on no type parameter. The throwing
 * helpers for reads put the path into the message, so the templates only pass where they stand and
 * what they wanted. The rest recognises integers in text and joins a record's mapped members with
 * its kept texts.
 */
#include "platform/json/JsonMapping.h"

#include <boost/json/serialize.hpp>
#include <charconv>

#include "platform/core/Enum.h"
#include "platform/core/Error.h"
#include "platform/json/JsonError.h"

namespace platform::json {
namespace {

std::string_view KindName(TokenKind kind) {
  switch (kind) {
    case TokenKind::Integer:
      return "an integer";
    case TokenKind::Float:
      return "a number with a fraction";
    case TokenKind::String:
      return "a string";
    case TokenKind::Null:
      return "null";
    case TokenKind::Boolean:
      return "a boolean";
    case TokenKind::Object:
      return "an object";
    case TokenKind::Array:
      return "an array";
  }
  return "a value";
}

}  // namespace

void ThrowMismatch(const JsonPath& path, std::string_view expected,
                   const boost::json::value& found) {
  ThrowMismatch(path, expected, KindOf(found));
}

void ThrowMismatch(const JsonPath& path, std::string_view expected, TokenKind found) {
  if (found == TokenKind::Null) {
    throw JsonError("JSON null at " + path.ToString() + " for a value that is not optional.");
  }
  throw JsonError("JSON value at " + path.ToString() + " is " + std::string(KindName(found)) +
                  ", expected " + std::string(expected) + ".");
}

void ThrowOverflow(const JsonPath& path, std::size_t bits) {
  throw core::OverflowError("JSON number at " + path.ToString() + " does not fit in " +
                            std::to_string(bits) + " bits.");
}

void ThrowNoValue(const JsonPath& path) {
  throw JsonError("The converter gave no value at " + path.ToString() +
                  " for a value that is not optional.");
}

void ThrowMissingMember(const JsonPath& path, std::string_view name) {
  throw JsonError("JSON object at " + path.ToString() + " lacks its required member \"" +
                  std::string(name) + "\".");
}

void ThrowConverterFailure(const JsonPath& path) {
  // Taken while the handler is active; the rethrow below then sorts the failure by type, overflow
  // first so that the general handler does not take it.
  const std::exception_ptr inner = std::current_exception();
  try {
    throw;
  } catch (const core::OverflowError& error) {
    throw core::OverflowError(
        "JSON number at " + path.ToString() + " is out of range: " + error.Message(), inner);
  } catch (const std::exception& error) {
    throw JsonError("JSON value at " + path.ToString() + " could not be read: " + error.what(),
                    inner);
  }
}

void ThrowNoJsonForm(const std::type_info& type) {
  throw core::InvalidOperationError("Values of type " + core::DemangledName(type) +
                                    " have no JSON form; ignore the member.");
}

std::optional<int64_t> ParseDigits(std::string_view text) {
  int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars takes a leading minus but no plus or blank. Stopping early, as on "12a", or a
  // number beyond 64 bits gives none.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  return number;
}

// Expects a valid JSON number: "1e3" and "1.0" count as non-integers although their values are
// whole.
bool IsIntegerText(std::string_view number) {
  return !number.empty() && number.find_first_of(".eE") == std::string_view::npos;
}

std::string WriteRecordText(const boost::json::object& mapped, const UnmappedMembers* unmapped) {
  std::string text = WriteJson(mapped);
  if (unmapped == nullptr) return text;
  // Reopens the object by dropping its closing brace: {"a":1} and a kept b of 2 become
  // {"a":1,"b":2}.
  text.pop_back();
  for (const auto& entry : unmapped->Texts) {
    if (mapped.contains(entry.key())) continue;
    // A size of one means only the opening brace is there, so no comma is due.
    if (text.size() > 1) text += ',';
    text += boost::json::serialize(entry.key());
    text += ':';
    // Appended without parsing, so a number's digits stay as kept.
    text.append(entry.value().get_string());
  }
  text += '}';
  return text;
}

}  // namespace platform::json
