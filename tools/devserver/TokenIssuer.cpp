/*
 * Keeps issued tokens in a map to their expiry ticks, guarded by the mutex. IsValid refuses an
 * expired token but leaves it in the map, and the next Issue erases it.
 */
#include "tools/devserver/TokenIssuer.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

#include "platform/core/Clock.h"
#include "platform/core/TimeSpan.h"

namespace velkaro::devserver {
namespace {

int64_t NowTicks() { return platform::core::CurrentClock()->UtcNowTicks(); }

}  // namespace

std::string TokenIssuer::Issue() {
  std::array<unsigned char, 32> bytes{};
  // RAND_bytes returns 1 only on success; on failure no token is made from the zeroed array.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("No random bytes for a token.");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char byte : bytes) {
    // High half first: the byte 0xa3 becomes "a3", so a token has 64 characters.
    token.push_back(kDigits[byte >> 4]);
    token.push_back(kDigits[byte & 0xf]);
  }
  const int64_t now = NowTicks();
  std::lock_guard lock(mutex_);
  // A token whose expiry equals now is already expired, the same boundary as in IsValid.
  std::erase_if(expiries_, [now](const auto& entry) { return entry.second <= now; });
  expiries_.emplace(token, now + platform::core::TimeSpan::FromSeconds(lifetimeSeconds_).Ticks());
  return token;
}

bool TokenIssuer::IsValid(std::string_view token) const {
  std::lock_guard lock(mutex_);
  const auto found = expiries_.find(token);
  return found != expiries_.end() && NowTicks() < found->second;
}

void TokenIssuer::RevokeAll() {
  std::lock_guard lock(mutex_);
  expiries_.clear();
}

}  // namespace velkaro::devserver
