#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace velkaro::devserver {

// The access tokens handed out: random, valid for a lifetime on the current clock.
class TokenIssuer {
 public:
  explicit TokenIssuer(int32_t lifetimeSeconds) : lifetimeSeconds_(lifetimeSeconds) {}

  int32_t LifetimeSeconds() const { return lifetimeSeconds_; }
  // 32 random bytes as hexadecimal text.
  std::string Issue();
  // Issued, not revoked and not yet expired.
  bool IsValid(std::string_view token) const;
  void RevokeAll();

 private:
  const int32_t lifetimeSeconds_;
  mutable std::mutex mutex_;
  std::map<std::string, int64_t, std::less<>> expiries_;
};

}  // namespace velkaro::devserver
