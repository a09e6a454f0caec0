#include "tools/devserver/AcknowledgementLog.h"

#include <algorithm>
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
    // The body as it came, valid JSON as checked: read and written again, a number no double
    // holds would come out as "Infinity". A line break in JSON text is white space, so one line.
    std::string oneLine = body;
    std::replace_if(
        oneLine.begin(), oneLine.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    std::ofstream(*file_, std::ios::app)
        << R"({"installationId":)" << boost::json::serialize(boost::json::string(installationId))
        << R"(,"body":)" << oneLine << "}\n";
  }
  recent_.push_back({std::move(installationId), std::move(body)});
  if (recent_.size() > kept_) recent_.pop_front();
}

std::vector<Acknowledgement> AcknowledgementLog::Recent() const {
  std::lock_guard lock(mutex_);
  return {recent_.begin(), recent_.end()};
}

}  // namespace velkaro::devserver
