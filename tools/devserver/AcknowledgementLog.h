#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velkaro::devserver {

// One acknowledgement the notification service sent.
struct Acknowledgement {
  std::string InstallationId;
  std::string Body;
};

// The acknowledgements received, each appended to a file as a JSON line when there is one; only
// the most recent stay in memory, so a flood of them cannot fill it.
class AcknowledgementLog {
 public:
  // An acknowledgement lists a few ids; a larger body is refused.
  static constexpr std::size_t MaxBodyBytes = std::size_t{16} << 10;

  explicit AcknowledgementLog(std::optional<std::filesystem::path> file, std::size_t kept = 1000)
      : file_(std::move(file)), kept_(kept) {}

  // A body larger than MaxBodyBytes is a RequestError 413; one other than
  // {"Notifications":[numbers or texts]} a RequestError 400.
  void Record(std::string installationId, std::string body);
  // The most recent acknowledgements, at most as many as are kept, oldest first.
  std::vector<Acknowledgement> Recent() const;

 private:
  const std::optional<std::filesystem::path> file_;
  const std::size_t kept_;
  mutable std::mutex mutex_;
  std::deque<Acknowledgement> recent_;
};

}  // namespace velkaro::devserver
