/*
 * Appends an entry when a request arrives and completes it by index when it is answered, stamping
 * both moments from one counter under the mutex.
 */
#include "tools/devserver/RequestLog.h"

namespace velkaro::devserver {

size_t RequestLog::Received(const std::string& operation,
                            const platform::net::testing::ReceivedRequest& request) {
  if (!keep_) return 0;
  std::lock_guard lock(mutex_);
  entries_.push_back({operation, request.Target, request.Query, request.Body, ++moments_, 0, 0});
  // Entries are only ever appended, so this index keeps naming the same request.
  return entries_.size() - 1;
}

void RequestLog::Answered(size_t entry, int status) {
  if (!keep_) return;
  std::lock_guard lock(mutex_);
  entries_.at(entry).Answered = ++moments_;
  entries_.at(entry).Status = status;
}

std::vector<RequestLogEntry> RequestLog::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

}  // namespace velkaro::devserver
