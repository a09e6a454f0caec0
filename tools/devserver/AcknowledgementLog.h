#pragma once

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

// The acknowledgements received, kept in memory and appended to a file as JSON lines.
class AcknowledgementLog {
 public:
  explicit AcknowledgementLog(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}

  // A body other than {"Notifications":[numbers or texts]} is a RequestError 400.
  void Record(std::string installationId, std::string body);
  std::vector<Acknowledgement> All() const;

 private:
  const std::optional<std::filesystem::path> file_;
  mutable std::mutex mutex_;
  std::vector<Acknowledgement> received_;
};

}  // namespace velkaro::devserver
