#include "tools/devserver/AcknowledgementLog.h"

#include <boost/json.hpp>
#include <fstream>

#include "tools/devserver/RequestError.h"

namespace velkaro::devserver {
namespace {

bool IsAcknowledgementBody(const std::string& body) {
  boost::system::error_code error;
  const boost::json::value value = boost::json::parse(body, error);
  if (error || !value.is_object() || value.as_object().size() != 1) return false;
  const boost::json::value* ids = value.as_object().if_contains("Notifications");
  if (ids == nullptr || !ids->is_array()) return false;
  for (const boost::json::value& id : ids->as_array()) {
    if (!id.is_number() && !id.is_string()) return false;
  }
  return true;
}

}  // namespace

void AcknowledgementLog::Record(std::string installationId, std::string body) {
  if (body.size() > MaxBodyBytes) throw RequestError(413, "An acknowledgement is a short list.");
  if (!IsAcknowledgementBody(body)) {
    throw RequestError(400, "An acknowledgement lists its notifications.");
  }
  std::lock_guard lock(mutex_);
  if (file_) {
    const boost::json::object line{{"installationId", installationId},
                                   {"body", boost::json::parse(body)}};
    std::ofstream(*file_, std::ios::app) << boost::json::serialize(line) << '\n';
  }
  recent_.push_back({std::move(installationId), std::move(body)});
  if (recent_.size() > kept_) recent_.pop_front();
}

std::vector<Acknowledgement> AcknowledgementLog::Recent() const {
  std::lock_guard lock(mutex_);
  return {recent_.begin(), recent_.end()};
}

}  // namespace velkaro::devserver
