/*
 * Keeps users and passwords parsed from name:password text and checks sign-ins against them.
 * AddLines collects its entries through Add in a separate object and joins them to the map at the
 * end, while Check looks a name up and compares through SameText.
 */
#include "tools/devserver/Credentials.h"

#include <openssl/crypto.h>

#include <algorithm>

#include "platform/core/Error.h"

namespace velkaro::devserver {
namespace {

bool SameText(std::string_view a, std::string_view b) {
  // Compared over the longer length, so a shorter guess takes as long as a longer one.
  const size_t length = std::max(a.size(), b.size());
  std::string left(a), right(b);
  left.resize(length);
  right.resize(length);
  const bool sameBytes = CRYPTO_memcmp(left.data(), right.data(), length) == 0;
  // The padding is zero bytes, so "ab" and "ab" followed by a zero byte match there; the sizes
  // tell them apart.
  return sameBytes && a.size() == b.size();
}

}  // namespace

void Credentials::AddLines(std::string_view text) {
  Credentials credentials;
  int number = 0;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // A last line without a newline has end equal to the size, so the minimum stops the step at
    // the end.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;
    try {
      credentials.Add(line);
    } catch (const platform::core::ArgumentError&) {
      throw platform::core::ArgumentError("Credentials line " + std::to_string(number) +
                                          " is not name:password.");
    }
  }
  // Reached only when the whole text parsed. A name already in users_ keeps its password, while a
  // name repeated within the text takes its last one.
  users_.merge(credentials.users_);
}

void Credentials::Add(std::string_view entry) {
  const size_t colon = entry.find(':');
  if (colon == std::string_view::npos || colon == 0) {
    throw platform::core::ArgumentError("A user is given as name:password.");
  }
  users_.insert_or_assign(std::string(entry.substr(0, colon)),
                          std::string(entry.substr(colon + 1)));
}

bool Credentials::Check(std::string_view name, std::string_view password) const {
  const auto found = users_.find(name);
  const bool known = found != users_.end();
  const bool same = SameText(known ? std::string_view(found->second) : "unknown user", password);
  // An unknown name sent with the password "unknown user" makes same true, so known must still
  // decide.
  return known && same;
}

}  // namespace velkaro::devserver
