/*
 * Sends one request over a fresh connection and turns what can go wrong there into ExchangeError.
 * Construction sets up OpenSSL, loads the trusted certificates and builds one TLS context, which
 * later sends share without changing it. Send checks URL, trust and request text before it
 * connects, then feeds what it reads to a ReplyParser until the reply is complete, the peer closes
 * or a limit is hit. The process-wide instance sits behind a mutex and is handed out as a shared
 * pointer.
 */
#include "platform/https/Transport.h"

#include <openssl/crypto.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/https/Connection.h"
#include "platform/https/Endpoint.h"
#include "platform/https/ExchangeError.h"
#include "platform/https/ReplyParser.h"
#include "platform/https/RequestText.h"

namespace platform::https {
namespace {

// OpenSSL is set up before anything of the transport uses it, its trusted certificates included.
TransportOptions AfterInitialisingOpenSsl(TransportOptions options) {
  // OpenSSL's own clean-up at exit would race a request thread still finishing; the process's end
  // frees it all anyway.
  OPENSSL_init_ssl(OPENSSL_INIT_NO_ATEXIT, nullptr);
  return options;
}

// A write to a peer that has gone raises SIGPIPE on the writing thread, which would end the
// process; while this lives the signal stays pending on this thread and is dropped at the end.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // Remembered before blocking, so that a SIGPIPE that was already pending is not taken for one
    // raised here and swallowed.
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~SigpipeHeld() {
    if (!wasPending_) {
      const timespec none{0, 0};
      // The zero timeout makes this a poll that ends once no SIGPIPE is pending. It must run
      // before the old mask returns, since unblocking would deliver a signal still pending.
      while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t previous_{};
  bool wasPending_ = false;
};

// For error messages: a span of 10 seconds reads "10 s", half a second "0.5 s".
std::string Seconds(core::TimeSpan span) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", span.TotalSeconds());
  return text;
}

// Guards defaultTransport, the pointer only; a transport handed out is used without this lock.
std::mutex defaultMutex;
std::shared_ptr<Transport> defaultTransport;

}  // namespace

TransportOptions TransportOptions::FromEnvironment() {
  TransportOptions options;
  if (const char* bundle = std::getenv("VELKARO_CA_BUNDLE"); bundle != nullptr && *bundle != 0) {
    options.CaBundlePath = bundle;
  }
  return options;
}

// Members are initialised in the order the class declares them: options_ must stay before trust_,
// so that OpenSSL is set up and the path is in place when the certificates are loaded.
Transport::Transport(TransportOptions options)
    : options_(AfterInitialisingOpenSsl(std::move(options))), trust_(options_.CaBundlePath) {
  // A trust failure does not throw here. The context stays null, and Send reports the failure on
  // each request before it would need the context.
  if (trust_.Failure()) return;
  context_ = SSL_CTX_new(TLS_client_method());
  if (context_ == nullptr) throw std::bad_alloc();
  SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
  SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
  // The set1 form takes a reference of its own to the store, so trust_ and the context each
  // release theirs.
  SSL_CTX_set1_cert_store(context_, trust_.Store());
}

Transport::~Transport() {
  if (context_ != nullptr) SSL_CTX_free(context_);
}

ExchangeReply Transport::Send(const ExchangeRequest& request, core::TimeSpan timeLimit) const {
  // Started first, so that checking the request and connecting count against the time limit too.
  const Deadline doneBy(timeLimit);
  const Endpoint endpoint = Endpoint::Of(request.Url);
  if (trust_.Failure()) throw ExchangeError(ExchangeFailure::Refused, *trust_.Failure());
  const std::string text = RequestText(request, endpoint);

  // Declared outside the try block so that it outlives the connection: SIGPIPE stays blocked while
  // the connection is torn down, also when an exception leaves the block.
  const SigpipeHeld held;
  ReplyParser parser(request.Method == "HEAD");
  try {
    // Connecting ends at the earlier of its own limit and the overall one: with 10 s to connect
    // and 3 s in all, it gets what is left of the 3 s.
    Connection connection(endpoint, endpoint.Secure() ? context_ : nullptr,
                          Deadline::Earlier(Deadline(options_.ConnectTimeout), doneBy));
    connection.Write(text, doneBy);
    std::size_t received = 0;
    char buffer[16 * 1024];
    while (!parser.Complete()) {
      // One byte beyond the bound tells a reply that is too large.
      const std::size_t room = std::min(sizeof buffer, MaxReplyBytes + 1 - received);
      const std::size_t count = connection.Read(buffer, room, doneBy);
      if (count == 0) {
        // Throws MalformedReplyError when the connection ended too early; otherwise the body ran
        // to the end and the reply is complete.
        parser.End();
        break;
      }
      received += count;
      parser.Feed(std::string_view(buffer, count));
      if (!parser.Complete() && received > MaxReplyBytes) {
        throw ExchangeError(ExchangeFailure::Failed, "The reply of " + request.Url +
                                                         " is larger than " +
                                                         std::to_string(MaxReplyBytes) + " bytes.");
      }
    }
  } catch (const ConnectionError& error) {
    if (error.TimedOut()) {
      throw ExchangeError(ExchangeFailure::TimedOut,
                          "The request to " + request.Url + " did not complete in time: " +
                              error.Message() + " (limits: " + Seconds(options_.ConnectTimeout) +
                              " to connect, " + Seconds(timeLimit) + " in all).");
    }
    throw ExchangeError(ExchangeFailure::Failed,
                        "The request to " + request.Url + " failed: " + error.Message() + ".");
  } catch (const MalformedReplyError& error) {
    throw ExchangeError(ExchangeFailure::Failed, "The reply of " + request.Url +
                                                     " cannot be read: " + error.Message() + ".");
  }
  return parser.Reply();
}

std::shared_ptr<Transport> Transport::Default() {
  std::lock_guard lock(defaultMutex);
  if (!defaultTransport) {
    // Made under the lock, so threads that ask at the same time share one transport. If
    // construction throws, the pointer stays null and the next call tries again.
    defaultTransport = std::make_shared<Transport>(TransportOptions::FromEnvironment());
  }
  return defaultTransport;
}

void Transport::SetDefault(std::shared_ptr<Transport> transport) {
  std::lock_guard lock(defaultMutex);
  // Callers that still hold the previous transport keep it alive until they let go of it.
  defaultTransport = std::move(transport);
}

}  // namespace platform::https
