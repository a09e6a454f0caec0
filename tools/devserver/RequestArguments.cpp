/*
 * Looks up the declared parameter first, then its text in the request, and converts that last. The
 * integer and text readers all go through Value, which calls Declared, so an undeclared name or
 * type throws before the request's values are searched. An absent value travels as an empty
 * optional, which Integer and RequiredText turn into a 400 and Text hands to its caller.
 */
#include "tools/devserver/RequestArguments.h"

#include <charconv>
#include <stdexcept>

namespace velkaro::devserver {

using platform::net::ParameterDescription;
using platform::net::ParameterKind;

const ParameterDescription& RequestArguments::Declared(std::type_index type, ParameterKind kind,
                                                       std::string_view name) const {
  for (const ParameterDescription& parameter : operation_.Parameters) {
    // A body is matched by type and kind, its name ignored. Other lookups match by type and name
    // whatever the kind, so Value can ask for Query and still get a path parameter.
    if (parameter.Type == type &&
        (kind == ParameterKind::Body ? parameter.Kind == kind : parameter.Name == name)) {
      return parameter;
    }
  }
  throw std::logic_error("Operation " + operation_.Name + " declares no parameter " +
                         std::string(name) + " of that type.");
}

const ParameterDescription& RequestArguments::Value(std::type_index type, std::string_view name,
                                                    std::optional<std::string>& text) const {
  const ParameterDescription& parameter = Declared(type, ParameterKind::Query, name);
  if (parameter.Kind == ParameterKind::Path) {
    if (const auto found = request_.PathValues.find(parameter.Name);
        found != request_.PathValues.end()) {
      text = found->second;
    }
  } else {
    // The first of repeated keys wins: a=1&a=2 reads as 1.
    for (const auto& [key, value] : request_.Query) {
      if (key == parameter.Name) {
        text = value;
        break;
      }
    }
  }
  return parameter;
}

template <class I>
I RequestArguments::Integer(std::string_view name) const {
  std::optional<std::string> text;
  Value(typeid(I), name, text);
  if (!text) throw RequestError(400, "The request lacks " + std::string(name) + ".");
  I number{};
  const char* end = text->data() + text->size();
  const auto [last, error] = std::from_chars(text->data(), end, number);
  // from_chars stops at the first character it cannot use, so 12x yields 12 without an error and
  // only the end check refuses it. Empty text and overflow do set the error.
  if (error != std::errc() || last != end) {
    throw RequestError(400, std::string(name) + " is not a whole number in range.");
  }
  return number;
}

int32_t RequestArguments::Int32(std::string_view name) const { return Integer<int32_t>(name); }

int64_t RequestArguments::Int64(std::string_view name) const { return Integer<int64_t>(name); }

std::optional<std::string> RequestArguments::Text(std::string_view name) const {
  std::optional<std::string> text;
  Value(typeid(std::string), name, text);
  return text;
}

std::string RequestArguments::RequiredText(std::string_view name) const {
  auto text = Text(name);
  if (!text) throw RequestError(400, "The request lacks " + std::string(name) + ".");
  return std::move(*text);
}

}  // namespace velkaro::devserver
