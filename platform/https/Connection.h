#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Error.h"
#include "platform/https/Deadline.h"
#include "platform/https/Endpoint.h"

struct ssl_ctx_st;
struct ssl_st;

namespace platform::https {

// Why a connection could not be made or used; the transport names the URL.
class ConnectionError : public core::Error {
 public:
  ConnectionError(std::string message, bool timedOut)
      : core::Error(std::move(message)), timedOut_(timedOut) {}
  bool TimedOut() const { return timedOut_; }

 private:
  bool timedOut_;
};

// The connection of one exchange: TCP, and TLS over it for https, verified by the context's
// trust and against the endpoint's host name or address. Every wait ends at its deadline.
// Writing to a peer that has gone raises no SIGPIPE here; the caller keeps it from the process.
class Connection {
 public:
  // Connects to the first of the host's addresses that answers and completes the handshake,
  // both by connectBy. tls is null for plain http. Throws ConnectionError.
  Connection(const Endpoint& endpoint, ssl_ctx_st* tls, const Deadline& connectBy);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Write(std::string_view bytes, const Deadline& by);
  // Some bytes, at most size; 0 once the peer has ended the stream.
  std::size_t Read(char* data, std::size_t size, const Deadline& by);

 private:
  void Close();
  void Connect(const Endpoint& endpoint, const Deadline& by);
  void Handshake(const Endpoint& endpoint, ssl_ctx_st* tls, const Deadline& by);
  // Waits until the socket is ready for events (poll's), or throws once the deadline passes.
  void WaitFor(short events, const Deadline& by, std::string_view step) const;
  // Waits as TLS asks after a call that returned result; throws for anything but a wait.
  void WaitForTls(int result, const Deadline& by, std::string_view step) const;

  int socket_ = -1;
  ssl_st* ssl_ = nullptr;
};

}  // namespace platform::https
