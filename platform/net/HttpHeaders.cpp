/*
 * Keeps header fields in a plain list and searches it from the front, ignoring ASCII case, so
 * repeated names and their order survive. Add and Set check name and value before they change the
 * list. SetConnectionClose rewrites the "Connection" field through Get, Set and Remove, and stores
 * the requested flag apart from the fields.
 */
#include "platform/net/HttpHeaders.h"

#include <algorithm>

#include "platform/core/Error.h"
#include "platform/core/Text.h"

namespace platform::net {
namespace {

bool IsValidFieldText(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
}

void CheckField(std::string_view name, std::string_view value) {
  // A line break would let a value add header fields of its own.
  if (name.empty() || !IsValidFieldText(name) || name.find(':') != std::string_view::npos ||
      !IsValidFieldText(value)) {
    throw core::ArgumentError("A header field name or value contains a forbidden character.");
  }
}

}  // namespace

bool HttpHeaders::NameEquals(std::string_view a, std::string_view b) {
  return core::EqualsAsciiIgnoreCase(a, b);
}

void HttpHeaders::Add(std::string name, std::string value) {
  CheckField(name, value);
  fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::Set(std::string_view name, std::string value) {
  CheckField(name, value);
  auto first = std::find_if(fields_.begin(), fields_.end(),
                            [&](const Field& f) { return NameEquals(f.first, name); });
  if (first == fields_.end()) {
    fields_.emplace_back(std::string(name), std::move(value));
    return;
  }
  first->second = std::move(value);
  // The search starts after the first match, which has just received the new value and must stay.
  fields_.erase(std::remove_if(std::next(first), fields_.end(),
                               [&](const Field& f) { return NameEquals(f.first, name); }),
                fields_.end());
}

void HttpHeaders::Remove(std::string_view name) {
  std::erase_if(fields_, [&](const Field& f) { return NameEquals(f.first, name); });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
  for (const auto& [fieldName, value] : fields_) {
    if (NameEquals(fieldName, name)) return value;
  }
  return std::nullopt;
}

void HttpHeaders::SetConnectionClose(std::optional<bool> close) {
  connectionClose_ = close;
  std::vector<std::string> options;
  if (const auto current = Get("Connection")) {
    size_t start = 0;
    // Splits the field at commas and keeps each option but "close". With true, "keep-alive, Close"
    // yields "keep-alive", and the "close" added below makes it "keep-alive, close".
    while (start <= current->size()) {
      size_t end = current->find(',', start);
      if (end == std::string::npos) end = current->size();
      std::string option = current->substr(start, end - start);
      // An option of spaces alone is erased whole here, as the search gives npos; the next line
      // then does nothing, because npos + 1 wraps to 0 on an empty text.
      option.erase(0, option.find_first_not_of(' '));
      option.erase(option.find_last_not_of(' ') + 1);
      if (!option.empty() && !NameEquals(option, "close")) options.push_back(std::move(option));
      start = end + 1;
    }
  }
  if (close.value_or(false)) options.emplace_back("close");
  if (options.empty()) {
    Remove("Connection");
    return;
  }
  std::string joined;
  for (const auto& option : options) {
    if (!joined.empty()) joined += ", ";
    joined += option;
  }
  Set("Connection", std::move(joined));
}

}  // namespace platform::net
