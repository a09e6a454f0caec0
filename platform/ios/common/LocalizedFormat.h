#pragma once

#include <string>
#include <string_view>

namespace platform::ios {

// A localized format filled with one object: the first "%@" of the format is replaced by the
// text. Nothing else of the format is interpreted, so a translated text can never act as a printf
// format. A format without "%@" comes back unchanged.
std::string FillObjectPlaceholder(std::string_view format, std::string_view text);

}  // namespace platform::ios
