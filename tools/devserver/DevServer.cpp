/*
 * Serves the route table over HTTPS by joining the loopback server to the API handlers, the token
 * issuer, the users, the fault list and the request log. A table operation runs through Serve,
 * which logs it, then Faulted, which may replace the reply, then Respond, which checks the bearer
 * token and calls the handlers. Token requests enter at Faulted, and acknowledgements go straight
 * to their handler. A RequestError thrown inside Answer becomes an error reply. Handlers share
 * this object across worker threads, so sign-ins and credential replacement use one mutex, and
 * delayed replies and shutdown another.
 */
#include "tools/devserver/DevServer.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/core/Text.h"
#include "platform/locator/Locator.h"
#include "platform/net/AuthenticationHeaderValue.h"
#include "server/PagedSyncService.h"
#include "server/ServerApiRoutes.h"
#include "server/records/ErrorReplyRecord.h"
#include "server/records/TokenReply.h"
#include "tools/devserver/RequestError.h"

namespace velkaro::devserver {
namespace {

using platform::net::testing::ReceivedRequest;
using platform::net::testing::Reply;

// Returns its argument so that the check can run inside the initializer of api_, before the
// handlers generate anything from the options. Zero records pass; a negative count does not.
const DevServerOptions& Checked(const DevServerOptions& options) {
  if (options.Users.Empty()) throw platform::core::ArgumentError("The server needs a user.");
  if (options.Records < 0) throw platform::core::ArgumentError("The record count is negative.");
  if (options.MaxPageSize < 1 || options.TokenLifetimeSeconds < 1) {
    throw platform::core::ArgumentError("Page sizes and token lifetimes start at 1.");
  }
  return options;
}

platform::core::DateTime ReferenceOf(const DevServerOptions& options) {
  return options.ReferenceTime.value_or(platform::core::DateTime::UtcNow());
}

// Gives the message both for requests the loopback server refuses itself and for faults that set a
// status. A status without its own case, such as 503, gets the general text.
std::string RefusalText(int status) {
  switch (status) {
    case 404:
      return "There is no such operation.";
    case 413:
      return "The request is too large.";
    case 500:
      return "The server could not answer the request.";
    default:
      return "The request is refused.";
  }
}

}  // namespace

DevServer::DevServer(DevServerOptions options)
    : api_(Checked(options), ReferenceOf(options)),
      tokens_(options.TokenLifetimeSeconds),
      credentials_(options.Users),
      acknowledgements_(options.AcknowledgementsFile),
      log_(options.KeepRequestLog) {
  // The request keeping of the loopback server is off because log_ does that work, and only when
  // the options ask for it.
  platform::net::testing::LoopbackOptions loopback{
      .KeepRequests = false,
      .MaxBodyBytes = options.MaxBodyBytes,
      // Room for many more connections than the app and the demo open, so a few slow or idle
      // ones cannot keep a good request waiting; they lose their worker soon.
      .Workers = 128,
      .ReadTimeout = std::chrono::seconds(2),
      .RefusalReply = [this](int status) { return ErrorReply(status, RefusalText(status)); },
      .Answered =
          [](const std::string& method, const std::string& path, int status,
             std::chrono::microseconds elapsed) {
            // The elapsed time comes in microseconds and is shown in milliseconds with one
            // decimal, so 1500 becomes "1.5 ms".
            platform::locator::Locator::Current().GetLogger<DevServer>()->Info(
                fmt::format("{} {} {} {:.1f} ms", method, path, status,
                            static_cast<double>(elapsed.count()) / 1000.0));
          }};
  // Created in the body, after the members its handlers reach through this, and given a
  // certificate that covers both ways of naming the local machine.
  server_ = std::make_unique<platform::net::testing::LoopbackServer>(
      authority_.IssueServerCertificate("DNS:localhost,IP:127.0.0.1"), options.Port,
      std::move(loopback));
  // The handler outlives the loop, so it captures its own copy of the operation; a reference would
  // dangle once the loop moves on.
  for (const auto& operation : ServerApiOperations()) {
    server_->Route(
        std::string(platform::net::MethodName(operation.Method)),
        std::string(ApiPath) + "/" + operation.PathTemplate,
        [this, operation](const ReceivedRequest& request) { return Serve(operation, request); });
  }
  // These routes skip Serve, so they leave no entry in RequestLog and need no bearer token, but a
  // fault set under the operation's name still applies.
  for (const auto& operation : AuxApiOperations()) {
    server_->Route(std::string(platform::net::MethodName(operation.Method)),
                   std::string(ApiPath) + "/" + operation.PathTemplate,
                   [this, operation](const ReceivedRequest& request) {
                     return Faulted(operation.Name, [&] { return Token(request); });
                   });
  }
  // Neither Serve nor Faulted is on this path, so acknowledgements need no token, take no faults
  // and are absent from RequestLog; Acknowledge reads the {id} part of the path.
  server_->Route("POST", std::string(ApiPath) + "/private/acknowledgenotifications/{id}",
                 [this](const ReceivedRequest& request) { return Acknowledge(request); });
}

DevServer::~DevServer() {
  {
    // The flag changes under the mutex so that a handler about to wait cannot miss it between
    // testing stopped_ and going to sleep. The notification comes before Stop so that handlers
    // sitting out a fault's delay give up at once.
    std::lock_guard lock(stopMutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  server_->Stop();
}

int DevServer::Port() const { return server_->Port(); }

std::string DevServer::BaseUrl() const { return server_->BaseUrl() + ApiPath; }

Reply DevServer::ErrorReply(int status, const std::string& message) const {
  return Reply::Json(api_.Json().Serialize(ErrorReplyRecord{message}), status);
}

// Catches RequestError alone; other exceptions pass on to the caller.
Reply DevServer::Answer(const std::function<Reply()>& answer) const {
  try {
    return answer();
  } catch (const RequestError& error) {
    return ErrorReply(error.Status(), error.Message());
  }
}

bool DevServer::Authorized(const ReceivedRequest& request) const {
  const auto authorization =
      platform::net::AuthenticationHeaderValue::Parse(request.Header("Authorization"));
  // The order guards the dereferences: the header must have parsed before its scheme is read, and
  // have a parameter before the token is looked at. The scheme matches in either case, so "bearer"
  // works like "Bearer".
  return authorization &&
         platform::core::EqualsAsciiIgnoreCase(authorization->Scheme(), "Bearer") &&
         authorization->Parameter() && tokens_.IsValid(*authorization->Parameter());
}

Reply DevServer::Serve(const platform::net::OperationDescription& operation,
                       const ReceivedRequest& request) {
  // The entry is made before the fault's delay, so entries follow arrival and a request still
  // waiting is already listed; the returned index ties the status to it later.
  const size_t entry = log_.Received(operation.Name, request);
  Reply reply = Faulted(operation.Name, [&] { return Respond(operation, request); });
  // A dropped connection sends no status, so 0 is logged for it.
  log_.Answered(entry, reply.DropConnection ? 0 : reply.Status);
  return reply;
}

Reply DevServer::Faulted(const std::string& operation, const std::function<Reply()>& respond) {
  const auto fault = faults_.Next(operation);
  if (!fault) return respond();
  // The delay comes first for each kind of fault. After it a drop wins over a status, and a status
  // over a body. A fault with only a delay of 200 ms reaches the last line and gives the real
  // reply 200 ms late, while a server that is stopping drops the connection.
  if (!WaitUnlessStopping(fault->Delay) || fault->Drop) return Reply::Dropped();
  if (fault->Status) return ErrorReply(*fault->Status, RefusalText(*fault->Status));
  if (fault->Body) return Reply::Json(*fault->Body);
  return respond();
}

bool DevServer::WaitUnlessStopping(std::chrono::milliseconds delay) {
  std::unique_lock lock(stopMutex_);
  // The wait releases the mutex, so several delayed requests can wait together and the destructor
  // can set the flag. The predicate ignores spurious wakeups. With no delay the flag is still read
  // under the lock.
  if (delay.count() > 0) stopping_.wait_for(lock, delay, [this] { return stopped_; });
  return !stopped_;
}

Reply DevServer::Respond(const platform::net::OperationDescription& operation,
                         const ReceivedRequest& request) {
  // Operations described without a scheme are open. The check sits outside Answer because this
  // refusal also carries the WWW-Authenticate header, which HTTP expects with a 401.
  if (operation.AuthorizationScheme && !Authorized(request)) {
    Reply refused = ErrorReply(401, "A valid access token is needed.");
    refused.Headers.emplace_back("WWW-Authenticate", "Bearer");
    return refused;
  }
  return Answer([&] { return api_.Handle(operation, request); });
}

// Checks the form before the user, and the user before the workspace. A malformed form is a 400, a
// wrong user, password or workspace a 401, and a token is issued only when the checks have passed.
Reply DevServer::Token(const ReceivedRequest& request) {
  return Answer([&] {
    std::map<std::string, std::string> fields;
    for (const auto& [key, value] : request.FormFields()) {
      // The map holds one value for a key, so a failed emplace means a repeated field; it is
      // refused instead of one value being picked silently.
      if (!fields.emplace(key, value).second) throw RequestError(400, "A form field is repeated.");
    }
    static const std::set<std::string> kKnown = {
        std::string(PagedSyncService::FormKindKey), std::string(PagedSyncService::UserNameKey),
        std::string(PagedSyncService::PasswordKey), std::string(PagedSyncService::WorkspaceKey)};
    for (const auto& [key, value] : fields) {
      if (!kKnown.contains(key)) throw RequestError(400, "The form has an unknown field.");
    }
    // Null means the field is absent, which differs from a field sent empty. The pointers lead
    // into fields, which must stay unchanged while they are in use.
    const auto field = [&](std::string_view key) -> const std::string* {
      const auto found = fields.find(std::string(key));
      return found == fields.end() ? nullptr : &found->second;
    };
    const std::string* kind = field(PagedSyncService::FormKindKey);
    const std::string* user = field(PagedSyncService::UserNameKey);
    const std::string* password = field(PagedSyncService::PasswordKey);
    if (kind == nullptr || user == nullptr || password == nullptr) {
      throw RequestError(400, "The form lacks a field.");
    }
    if (*kind != PagedSyncService::FormKind)
      throw RequestError(400, "The form is of another kind.");
    bool known = false;
    {
      // ReplaceCredentials may swap the users from another thread, so the lock covers the lookup
      // and the comparison, and is released before the workspaces are read.
      std::lock_guard lock(credentialsMutex_);
      known = credentials_.Check(*user, *password);
    }
    if (!known) throw RequestError(401, "The user name or password is wrong.");
    // The workspace is optional: a form without it signs in on the name and password alone. When
    // sent, it must equal the RefreshText of a served workspace.
    if (const std::string* workspace = field(PagedSyncService::WorkspaceKey)) {
      const auto workspaces = api_.Workspaces();
      if (std::none_of(workspaces.begin(), workspaces.end(), [&](const WorkspaceInfo& served) {
            return served.RefreshText == *workspace;
          })) {
        throw RequestError(401, "The workspace is not open to the user.");
      }
    }
    return Reply::Json(api_.Json().Serialize(
        TokenReply{tokens_.Issue(), tokens_.LifetimeSeconds(), std::string("bearer")}));
  });
}

Reply DevServer::Acknowledge(const ReceivedRequest& request) {
  return Answer([&] {
    acknowledgements_.Record(request.PathValues.at("id"), request.Body);
    return Reply::Plain(204);
  });
}

void DevServer::AdvanceRecords(int32_t count) { api_.Advance(count); }

void DevServer::RevokeTokens() { tokens_.RevokeAll(); }

// Replaces the whole set instead of merging into it. Tokens already issued are not touched, so
// call RevokeTokens as well when clients must sign in again.
void DevServer::ReplaceCredentials(Credentials credentials) {
  std::lock_guard lock(credentialsMutex_);
  credentials_ = std::move(credentials);
}

std::vector<std::vector<CounterRecord>> DevServer::CounterUploads() const {
  return api_.CounterUploads();
}

std::vector<std::vector<DataRecord08>> DevServer::RecordUploads() const {
  return api_.RecordUploads();
}

std::map<std::string, CoreRecord> DevServer::Registrations() const { return api_.Registrations(); }

bool DevServer::DropRegistration(const std::string& id) { return api_.DropRegistration(id); }

std::vector<Acknowledgement> DevServer::Acknowledgements() const {
  return acknowledgements_.Recent();
}

void DevServer::Fault(const std::string& operation, RequestFault fault) {
  faults_.Add(operation, std::move(fault));
}

std::vector<RequestLogEntry> DevServer::RequestLog() const { return log_.Entries(); }

}  // namespace velkaro::devserver
