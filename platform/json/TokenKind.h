#pragma once

#include <boost/json/value.hpp>
#include <string>

namespace platform::json {

// The kind of token a converter is positioned on.
enum class TokenKind { Integer, Float, String, Null, Boolean, Object, Array };

TokenKind KindOf(const boost::json::value& token);

// The token's value as text: a string's content, a number's or a boolean's JSON text, empty for
// null, the JSON text of an object or an array.
std::string TokenText(const boost::json::value& token);

}  // namespace platform::json
