/*
 * Maps Boost.JSON values to the coarser token kinds and renders a token as plain text.
 */
#include "platform/json/TokenKind.h"

#include "platform/json/JsonText.h"

namespace platform::json {

TokenKind KindOf(const boost::json::value& token) {
  switch (token.kind()) {
    // Boost.JSON parses whole numbers beyond the int64 range of positive values as uint64; callers
    // see one integer kind.
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
      return TokenKind::Integer;
    case boost::json::kind::double_:
      return TokenKind::Float;
    case boost::json::kind::string:
      return TokenKind::String;
    case boost::json::kind::bool_:
      return TokenKind::Boolean;
    case boost::json::kind::object:
      return TokenKind::Object;
    case boost::json::kind::array:
      return TokenKind::Array;
    case boost::json::kind::null:
      break;
  }
  return TokenKind::Null;
}

std::string TokenText(const boost::json::value& token) {
  // Strings are copied directly, as WriteJson would add quotes and escapes.
  if (const auto* text = token.if_string()) return std::string(text->data(), text->size());
  if (token.is_null()) return {};
  return WriteJson(token);
}

}  // namespace platform::json
