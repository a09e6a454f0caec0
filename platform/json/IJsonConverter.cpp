/*
 * Gives converters a default for wide integers that ignores the digits and reads the double.
 */
#include "platform/json/IJsonConverter.h"

namespace platform::json {

core::Value IJsonConverter::ReadWideInteger(std::string_view, const boost::json::value& token,
                                            const DeclaredType& type) const {
  return Read(token, type);
}

}  // namespace platform::json
