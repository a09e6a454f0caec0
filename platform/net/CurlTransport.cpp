#include "platform/net/CurlTransport.h"

#include <fmt/format.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/async/ProcessEnd.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/UnhandledError.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpErrors.h"
#include "platform/net/SecureUrl.h"

namespace platform::net {
namespace {

// How long the worker waits for network events: while transfers are in flight, briefly, as
// libcurl does not always wake a transfer that waits for a free connection to its host when one
// frees; queued that long, it could go out on a kept-alive connection just as the server closes
// it for being idle.
constexpr int BusyPollMilliseconds = 10;
constexpr int IdlePollMilliseconds = 1000;

// libcurl is set up before anything of the transport uses it, its trusted certificates included.
TransportOptions AfterInitialisingCurl(TransportOptions options) {
  static std::once_flag once;
  std::call_once(once, [] {
    // OpenSSL's own clean-up at exit would run while the default transport's worker still holds
    // its per-thread state, which is then never freed; the process's end frees it all anyway.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    Curl().GlobalInit(CURL_GLOBAL_DEFAULT);
  });
  return options;
}

long Milliseconds(core::TimeSpan span) {
  const double ms = span.TotalMilliseconds();
  return ms < 1.0 ? 1L : static_cast<long>(ms);
}

std::string Trim(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

std::mutex defaultMutex;
std::shared_ptr<CurlTransport> defaultTransport;

}  // namespace

struct CurlTransport::Transfer {
  uint64_t Id = 0;
  std::string Url;
  std::size_t MaxReplyBytes = 0;
  bool TooLarge = false;
  CURL* Easy = nullptr;
  curl_slist* HeaderList = nullptr;
  std::string RequestBody;
  HttpResponse Response;
  Completion Done;
  char ErrorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (Easy != nullptr) Curl().EasyCleanup(Easy);
    if (HeaderList != nullptr) Curl().SlistFreeAll(HeaderList);
  }

  void AddHeader(const std::string& line) {
    curl_slist* grown = Curl().SlistAppend(HeaderList, line.c_str());
    if (grown == nullptr) throw std::bad_alloc();
    HeaderList = grown;
  }

  // Nothing may be thrown through libcurl: a failure returns 0, which ends the transfer with
  // an error instead.
  static size_t OnBody(char* data, size_t size, size_t count, void* self) noexcept {
    try {
      auto* transfer = static_cast<Transfer*>(self);
      std::string& body = transfer->Response.Body;
      if (size * count > transfer->MaxReplyBytes - body.size()) {
        transfer->TooLarge = true;
        return 0;
      }
      body.append(data, size * count);
      return size * count;
    } catch (...) {
      return 0;
    }
  }

  std::exception_ptr TooLargeError() const {
    return std::make_exception_ptr(ReplyTooLargeError(
        fmt::format("The reply to {} is larger than the limit of {} bytes.", Url, MaxReplyBytes)));
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) noexcept {
    try {
      ReadHeaderLine(static_cast<Transfer*>(self)->Response, std::string_view(data, size * count));
      return size * count;
    } catch (...) {
      return 0;
    }
  }

  static void ReadHeaderLine(HttpResponse& response, std::string_view line) {
    if (line.starts_with("HTTP/")) {
      // A new status line (after an interim reply) starts the header set over.
      response.Headers = HttpHeaders();
      const size_t codeStart = line.find(' ');
      const size_t reasonStart =
          codeStart == std::string_view::npos ? codeStart : line.find(' ', codeStart + 1);
      response.ReasonPhrase =
          reasonStart == std::string_view::npos ? std::string() : Trim(line.substr(reasonStart));
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
      std::string name = Trim(line.substr(0, colon));
      if (!name.empty()) response.Headers.Add(std::move(name), Trim(line.substr(colon + 1)));
    }
  }
};

CurlTransport::CurlTransport(TransportOptions options)
    : options_(AfterInitialisingCurl(std::move(options))), trust_(options_.CaBundlePath) {
  multi_ = Curl().MultiInit();
  if (multi_ == nullptr) throw HttpRequestError("The network transport could not be created.");
  // Like a browser: a burst of requests queues here instead of flooding one server with
  // connection attempts; kept-alive connections take the queued requests in turn.
  Curl().MultiSetopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
  thread_ = std::thread([this] { Run(); });
}

CurlTransport::~CurlTransport() {
  Stop();
  Curl().MultiCleanup(multi_);
}

void CurlTransport::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Curl().MultiWakeup(multi_);
  if (thread_.joinable()) thread_.join();
}

uint64_t CurlTransport::Start(const HttpRequest& request, Completion completion) {
  const UrlSecurity security = RequireSecureUrl(request.Url());
  auto transfer = std::make_unique<Transfer>();
  transfer->Url = request.Url();
  transfer->MaxReplyBytes =
      std::min(request.MaxReplyBytes().value_or(options_.MaxReplyBytes), options_.MaxReplyBytes);
  transfer->Done = std::move(completion);
  transfer->Easy = Curl().EasyInit();
  if (transfer->Easy == nullptr) throw HttpRequestError("A network request could not be created.");
  CURL* easy = transfer->Easy;

  Curl().EasySetopt(easy, CURLOPT_URL, request.Url().c_str());
  Curl().EasySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().EasySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  Curl().EasySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // An empty proxy overrides the proxy variables of the environment, which libcurl would honour.
  if (security == UrlSecurity::LoopbackHttp) Curl().EasySetopt(easy, CURLOPT_PROXY, "");
  Curl().EasySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().EasySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  trust_.ApplyTo(easy);
  Curl().EasySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options_.ConnectTimeout));
  Curl().EasySetopt(easy, CURLOPT_TIMEOUT_MS,
                    Milliseconds(request.Timeout().value_or(options_.DefaultTimeout)));
  Curl().EasySetopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorText);
  // A reply that announces a larger body is refused before any of it is read.
  Curl().EasySetopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                    static_cast<curl_off_t>(transfer->MaxReplyBytes));
  Curl().EasySetopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  Curl().EasySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
  Curl().EasySetopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  Curl().EasySetopt(easy, CURLOPT_HEADERDATA, transfer.get());

  const std::string_view method = MethodName(request.Method());
  switch (request.Method()) {
    case HttpMethod::Get:
      Curl().EasySetopt(easy, CURLOPT_HTTPGET, 1L);
      break;
    case HttpMethod::Head:
      Curl().EasySetopt(easy, CURLOPT_NOBODY, 1L);
      break;
    case HttpMethod::Post:
      Curl().EasySetopt(easy, CURLOPT_POST, 1L);
      break;
    default:
      Curl().EasySetopt(easy, CURLOPT_CUSTOMREQUEST, std::string(method).c_str());
      break;
  }
  const auto& content = request.Content();
  if (content || request.Method() == HttpMethod::Post) {
    if (content) transfer->RequestBody = content->Bytes;
    Curl().EasySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                      static_cast<curl_off_t>(transfer->RequestBody.size()));
    Curl().EasySetopt(easy, CURLOPT_POSTFIELDS, transfer->RequestBody.c_str());
  }

  for (const auto& [name, value] : request.Headers().Fields()) {
    transfer->AddHeader(value.empty() ? name + ";" : name + ": " + value);
  }
  if (content && !request.Headers().Contains("Content-Type")) {
    transfer->AddHeader("Content-Type: " + content->ContentType);
  }
  // Bodies go at once, without waiting for an interim "100 Continue".
  transfer->AddHeader("Expect:");
  Curl().EasySetopt(easy, CURLOPT_HTTPHEADER, transfer->HeaderList);

  uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || async::ProcessEnd::HasBegun()) {
      throw RequestCanceledError("The network transport is shutting down.");
    }
    // Until its completion has run, so a program that waits for the pools waits for the reply.
    async::ThreadPool::BeginOutsideJob();
    id = nextId_++;
    transfer->Id = id;
    Curl().EasySetopt(easy, CURLOPT_PRIVATE, transfer.get());
    pending_.push_back(std::move(transfer));
  }
  Curl().MultiWakeup(multi_);
  return id;
}

void CurlTransport::Cancel(uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    cancels_.push_back(id);
  }
  Curl().MultiWakeup(multi_);
}

void CurlTransport::AdmitPending() {
  std::vector<std::unique_ptr<Transfer>> admitted;
  std::vector<uint64_t> cancels;
  {
    std::lock_guard lock(mutex_);
    admitted.swap(pending_);
    cancels.swap(cancels_);
  }
  for (auto& transfer : admitted) {
    const CURLMcode added = Curl().MultiAddHandle(multi_, transfer->Easy);
    Transfer* raw = transfer.get();
    active_.emplace(raw->Id, std::move(transfer));
    if (added != CURLM_OK) {
      Finish(raw, std::make_exception_ptr(HttpRequestError(Curl().MultiStrerror(added))));
    }
  }
  for (const uint64_t id : cancels) {
    if (const auto found = active_.find(id); found != active_.end()) {
      Finish(found->second.get(), std::make_exception_ptr(RequestCanceledError()));
    }
  }
}

void CurlTransport::Finish(Transfer* transfer, std::exception_ptr error) {
  Curl().MultiRemoveHandle(multi_, transfer->Easy);
  const auto found = active_.find(transfer->Id);
  std::unique_ptr<Transfer> owned = std::move(found->second);
  active_.erase(found);
  // A completion that throws must neither take the I/O thread down nor leave its request
  // without an outcome.
  try {
    owned->Done(std::move(error), std::move(owned->Response));
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    try {
      owned->Done(failure, HttpResponse());
    } catch (...) {
      async::ReportUnhandled("CurlTransport", std::current_exception());
    }
  }
  async::ThreadPool::EndOutsideJob();
}

void CurlTransport::Run() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
    }
    AdmitPending();
    int running = 0;
    Curl().MultiPerform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = Curl().MultiInfoRead(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      Curl().EasyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      const CURLcode result = message->data.result;
      std::exception_ptr error;
      if (transfer->TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        error = transfer->TooLargeError();
      } else if (result == CURLE_OPERATION_TIMEDOUT) {
        error = std::make_exception_ptr(HttpTimeoutError(
            fmt::format("The request did not complete within its time limit ({}).",
                        transfer->ErrorText[0] != 0 ? transfer->ErrorText : "time-out")));
      } else if (result != CURLE_OK) {
        error = std::make_exception_ptr(HttpRequestError(fmt::format(
            "The request failed: {} ({}).", Curl().EasyStrerror(result), transfer->ErrorText)));
      } else {
        long status = 0;
        Curl().EasyGetinfo(transfer->Easy, CURLINFO_RESPONSE_CODE, &status);
        transfer->Response.StatusCode = static_cast<int>(status);
      }
      Finish(transfer, error);
    }
    Curl().MultiPoll(multi_, nullptr, 0, running > 0 ? BusyPollMilliseconds : IdlePollMilliseconds,
                     nullptr);
  }
  AdmitPending();
  while (!active_.empty()) {
    Finish(active_.begin()->second.get(), std::make_exception_ptr(RequestCanceledError()));
  }
}

std::shared_ptr<CurlTransport> CurlTransport::Default() {
  static std::once_flag stopsAtTheEnd;
  std::call_once(stopsAtTheEnd, [] {
    async::ProcessEnd::AtEnd([] {
      std::shared_ptr<CurlTransport> transport;
      {
        std::lock_guard lock(defaultMutex);
        transport = defaultTransport;
      }
      if (transport) transport->Stop();
    });
  });
  std::lock_guard lock(defaultMutex);
  if (!defaultTransport) {
    defaultTransport = std::make_shared<CurlTransport>(TransportOptions::FromEnvironment());
  }
  return defaultTransport;
}

void CurlTransport::SetDefault(std::shared_ptr<CurlTransport> transport) {
  std::lock_guard lock(defaultMutex);
  defaultTransport = std::move(transport);
}

}  // namespace platform::net
