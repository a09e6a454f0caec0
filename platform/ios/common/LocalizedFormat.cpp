/*
 * Splices text into a format at its first placeholder; "Hi %@, %@" with "Ann" gives "Hi Ann, %@".
 */
#include "platform/ios/common/LocalizedFormat.h"

namespace platform::ios {

std::string FillObjectPlaceholder(std::string_view format, std::string_view text) {
  const std::size_t at = format.find("%@");
  if (at == std::string_view::npos) return std::string(format);
  std::string filled(format.substr(0, at));
  filled += text;
  filled += format.substr(at + 2);
  return filled;
}

}  // namespace platform::ios
