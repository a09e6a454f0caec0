#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/OperationDescription.h"
#include "platform/net/testing/LoopbackServer.h"
#include "platform/net/testing/TestCertificateAuthority.h"
#include "tools/devserver/AcknowledgementLog.h"
#include "tools/devserver/ApiHandlers.h"
#include "tools/devserver/Credentials.h"
#include "tools/devserver/DevServerOptions.h"
#include "tools/devserver/RequestFault.h"
#include "tools/devserver/RequestFaults.h"
#include "tools/devserver/RequestLog.h"
#include "tools/devserver/TokenIssuer.h"

namespace velkaro::devserver {

// The server's REST API over HTTPS on 127.0.0.1, from generated data, listening from
// construction to destruction. Its certificate authority and certificate (localhost and
// 127.0.0.1) are made in memory at each start and valid for a day; keys are never written.
//
// The token operation signs in the configured users; every other operation of the route table
// needs a valid bearer token; the notification service's acknowledgement needs none. Refusals
// come as ErrorReplyRecord bodies, and every request is logged in one line without query,
// token, password or body.
class DevServer {
 public:
  static constexpr const char* ApiPath = "/velkaro.api";

  // Options it cannot serve (no users, a count or size below its least) are an ArgumentError;
  // a port it cannot bind a runtime_error.
  explicit DevServer(DevServerOptions options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  int Port() const;
  // "https://127.0.0.1:<port>/velkaro.api"
  std::string BaseUrl() const;
  // What a client trusts to reach the server.
  const std::string& CaCertificatePem() const { return authority_.CertificatePem(); }

  // Hooks for tests and the demo.
  // Changes the next count entities, so the changes downloads see them.
  void AdvanceRecords(int32_t count);
  void RevokeTokens();
  void ReplaceCredentials(Credentials credentials);
  std::vector<std::vector<CounterRecord>> CounterUploads() const;
  std::vector<std::vector<DataRecord08>> RecordUploads() const;
  std::map<std::string, CoreRecord> Registrations() const;
  // Forgets the registration; false when there was none.
  bool DropRegistration(const std::string& id);
  // The most recent acknowledgements (see AcknowledgementLog::Recent).
  std::vector<Acknowledgement> Acknowledgements() const;
  // Sets a fault for requests of the operation of the route table with that name (such as
  // "Operation02"), or of the token operation ("AuxOperation"); a fault applies before the token
  // and password checks.
  void Fault(const std::string& operation, RequestFault fault);
  // The requests of the REST API so far, in the order they arrived; empty unless the options keep
  // them.
  std::vector<RequestLogEntry> RequestLog() const;
  // The server under it, whose scripted replies go before every route.
  platform::net::testing::LoopbackServer& Loopback() { return *server_; }

 private:
  platform::net::testing::Reply Serve(const platform::net::OperationDescription& operation,
                                      const platform::net::testing::ReceivedRequest& request);
  // The fault's reply when one is set for the operation's request, else the real one.
  platform::net::testing::Reply Faulted(
      const std::string& operation, const std::function<platform::net::testing::Reply()>& respond);
  platform::net::testing::Reply Respond(const platform::net::OperationDescription& operation,
                                        const platform::net::testing::ReceivedRequest& request);
  // False when the server began to stop meanwhile.
  bool WaitUnlessStopping(std::chrono::milliseconds delay);
  platform::net::testing::Reply Token(const platform::net::testing::ReceivedRequest& request);
  platform::net::testing::Reply Acknowledge(const platform::net::testing::ReceivedRequest& request);
  bool Authorized(const platform::net::testing::ReceivedRequest& request) const;
  platform::net::testing::Reply ErrorReply(int status, const std::string& message) const;
  // Runs the answer, turning a refusal into its reply.
  platform::net::testing::Reply Answer(
      const std::function<platform::net::testing::Reply()>& answer) const;

  platform::net::testing::TestCertificateAuthority authority_;
  ApiHandlers api_;
  TokenIssuer tokens_;
  mutable std::mutex credentialsMutex_;
  Credentials credentials_;
  AcknowledgementLog acknowledgements_;
  RequestFaults faults_;
  devserver::RequestLog log_;
  std::mutex stopMutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  // Last: it stops before what its handlers use goes.
  std::unique_ptr<platform::net::testing::LoopbackServer> server_;
};

}  // namespace velkaro::devserver
