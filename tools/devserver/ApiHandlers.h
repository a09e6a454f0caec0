#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "platform/json/JsonSerializer.h"
#include "platform/net/OperationDescription.h"
#include "platform/net/testing/LoopbackServer.h"
#include "server/records/CounterRecord.h"
#include "server/records/DataRecord08.h"
#include "settings/CoreRecord.h"
#include "tools/devserver/DevServerOptions.h"
#include "tools/devserver/FixtureData.h"
#include "tools/devserver/RequestArguments.h"
#include "tools/devserver/WindowData.h"

namespace velkaro::devserver {

// Answers the operations of the server's route table from the generated data. Pages are
// serialized once and kept until the data changes; registrations and uploads stay in memory.
class ApiHandlers {
 public:
  // Every operation of the table has its handler, or this is a logic_error.
  ApiHandlers(const DevServerOptions& options, platform::core::DateTime reference);

  // The reply to a request of the operation; a RequestError for one it refuses.
  platform::net::testing::Reply Handle(const platform::net::OperationDescription& operation,
                                       const platform::net::testing::ReceivedRequest& request);

  const platform::json::JsonSerializer& Json() const { return json_; }
  std::vector<WorkspaceInfo> Workspaces() const;
  void Advance(int32_t count);
  std::vector<std::vector<CounterRecord>> CounterUploads() const;
  std::vector<std::vector<DataRecord08>> RecordUploads() const;
  std::map<std::string, CoreRecord> Registrations() const;
  // Forgets the registration, as a server that lost it would; false when there was none.
  bool DropRegistration(const std::string& id);

 private:
  using Handler = std::function<platform::net::testing::Reply(const RequestArguments&)>;

  void AddHandlers();
  void On(const std::string& path, Handler handler);
  template <class T>
  platform::net::testing::Reply Json(const T& value) const;
  // The serialized page under key, made once until the data changes.
  platform::net::testing::Reply CachedPage(std::string key,
                                           const std::function<std::string()>& make);
  const MainEntityRecord& Entity(int64_t number) const;
  void RequireSubject(int64_t id) const;

  const int32_t maxPageSize_;
  const WindowData window_;
  const platform::json::JsonSerializer json_;
  std::map<std::string, Handler> handlers_;

  // Held shared while a request reads the data, exclusively while the data changes.
  mutable std::shared_mutex dataMutex_;
  FixtureData data_;
  std::mutex pagesMutex_;
  std::map<std::string, std::string> pages_;

  mutable std::mutex storedMutex_;
  std::map<std::string, CoreRecord> registrations_;
  int64_t nextRegistration_ = 1;
  std::vector<std::vector<CounterRecord>> counterUploads_;
  std::vector<std::vector<DataRecord08>> recordUploads_;
};

}  // namespace velkaro::devserver
