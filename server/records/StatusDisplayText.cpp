#include "server/records/StatusDisplayText.h"

namespace velkaro {

std::string StatusDisplayText(const std::optional<std::string>& status) {
  if (!status || status->empty()) return {};
  // Codes are lower-case words; shown, they start with a capital.
  std::string text = *status;
  if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace velkaro
