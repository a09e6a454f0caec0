/*
 * Carries the bytes of one exchange over a non-blocking TCP socket, through OpenSSL when a context
 * is given. The constructor connects and then does the handshake. Write and Read try the operation
 * first and, when it would block, wait in poll and try again until the deadline passes. WaitForTls
 * turns what OpenSSL asks for into the matching wait, so a TLS read may wait for the socket to
 * become writable, and a write for it to become readable. Only WaitFor reports a time-out; other
 * failures go through Fail.
 */
#include "platform/https/Connection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace platform::https {
namespace {

[[noreturn]] void Fail(std::string message) { throw ConnectionError(std::move(message), false); }

// Takes the oldest queued error for the message and drops the rest, so that none is mistaken for
// the result of a later TLS call.
std::string TlsErrorText() {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "the peer ended the connection";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

}  // namespace

Connection::Connection(const Endpoint& endpoint, ssl_ctx_st* tls, const Deadline& connectBy) {
  try {
    Connect(endpoint, connectBy);
    if (tls != nullptr) Handshake(endpoint, tls, connectBy);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the socket and the
    // TLS state are released here.
    Close();
    throw;
  }
}

Connection::~Connection() { Close(); }

// SSL_free leaves the descriptor open, since SSL_set_fd does not hand over its ownership; it is
// closed separately. Resetting both members makes a second call do nothing.
void Connection::Close() {
  if (ssl_ != nullptr) SSL_free(ssl_);
  ssl_ = nullptr;
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

void Connection::Connect(const Endpoint& endpoint, const Deadline& by) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // The port is given as a number, and a literal address is only parsed, never looked up as a
  // name.
  hints.ai_flags = AI_NUMERICSERV | (endpoint.HostIsAddress ? AI_NUMERICHOST : 0);
  addrinfo* found = nullptr;
  // The system's resolver, bounded by its own time-outs.
  const int resolved =
      ::getaddrinfo(endpoint.Host.c_str(), std::to_string(endpoint.Port).c_str(), &hints, &found);
  if (resolved != 0) Fail("cannot resolve " + endpoint.Host + ": " + ::gai_strerror(resolved));
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);

  // Holds the reason of the latest address that failed, which is the one the final message gives.
  std::string failure = "no address";
  for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
    socket_ = ::socket(address->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
      failure = std::strerror(errno);
      continue;
    }
    int error = 0;
    if (::connect(socket_, address->ai_addr, address->ai_addrlen) != 0) {
      error = errno;
      if (error == EINPROGRESS) {
        // The socket turns writable when the attempt ends, well or badly; SO_ERROR then tells
        // which, with 0 for success. The deadline is shared by all addresses, and when it passes
        // the exception ends the loop.
        WaitFor(POLLOUT, by, "connecting");
        socklen_t length = sizeof error;
        if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
      }
    }
    if (error == 0) {
      // Sends small writes at once instead of holding them until earlier data is acknowledged.
      const int on = 1;
      ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      return;
    }
    failure = std::strerror(error);
    ::close(socket_);
    socket_ = -1;
  }
  Fail("cannot connect to " + endpoint.HostField + " (" + failure + ")");
}

void Connection::Handshake(const Endpoint& endpoint, ssl_ctx_st* tls, const Deadline& by) {
  ssl_ = SSL_new(tls);
  if (ssl_ == nullptr || SSL_set_fd(ssl_, socket_) != 1) Fail("TLS cannot be set up");
  // An address is matched against the certificate's IP entries, and no server name is sent, as
  // that extension carries names only. For a name both calls are needed: the first tells the
  // server which certificate to present, the second has that certificate checked against the name.
  if (endpoint.HostIsAddress) {
    if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), endpoint.Host.c_str()) != 1) {
      Fail("TLS cannot check the address " + endpoint.Host);
    }
  } else if (SSL_set_tlsext_host_name(ssl_, endpoint.Host.c_str()) != 1 ||
             SSL_set1_host(ssl_, endpoint.Host.c_str()) != 1) {
    Fail("TLS cannot check the host name " + endpoint.Host);
  }
  // A certificate for "*.example.com" still matches, one for "w*.example.com" does not.
  SSL_set_hostflags(ssl_, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  for (;;) {
    const int result = SSL_connect(ssl_);
    if (result == 1) return;
    // Asked before WaitForTls, whose general error text would hide why the certificate was turned
    // down.
    const long verified = SSL_get_verify_result(ssl_);
    if (verified != X509_V_OK && SSL_get_error(ssl_, result) == SSL_ERROR_SSL) {
      ERR_clear_error();
      Fail(std::string("the server's certificate is not trusted: ") +
           X509_verify_cert_error_string(verified));
    }
    WaitForTls(result, by, "the TLS handshake");
  }
}

void Connection::Write(std::string_view bytes, const Deadline& by) {
  while (!bytes.empty()) {
    std::size_t written = 0;
    if (ssl_ != nullptr) {
      // OpenSSL wants a write that had to wait repeated with the same data. That holds because
      // bytes is shortened only after a success.
      const int result = SSL_write_ex(ssl_, bytes.data(), bytes.size(), &written);
      if (result != 1) {
        WaitForTls(result, by, "sending the request");
        continue;
      }
    } else {
      // MSG_NOSIGNAL turns a peer that has gone into an error code instead of a signal.
      const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
          Fail(std::string("sending the request: ") + std::strerror(errno));
        }
        WaitFor(POLLOUT, by, "sending the request");
        continue;
      }
      written = static_cast<std::size_t>(sent);
    }
    // The socket may take only a part: 1000 of 1500 bytes sent leaves the last 500 for the next
    // round.
    bytes.remove_prefix(written);
  }
}

std::size_t Connection::Read(char* data, std::size_t size, const Deadline& by) {
  for (;;) {
    if (ssl_ != nullptr) {
      std::size_t read = 0;
      const int result = SSL_read_ex(ssl_, data, size, &read);
      if (result == 1) return read;
      // Only the peer's TLS closing message counts as the end. A connection cut off without it
      // goes on to WaitForTls and throws, so a shortened reply is not taken for a whole one.
      if (SSL_get_error(ssl_, result) == SSL_ERROR_ZERO_RETURN) return 0;
      WaitForTls(result, by, "reading the reply");
      continue;
    }
    const ssize_t received = ::recv(socket_, data, size, 0);
    if (received >= 0) return static_cast<std::size_t>(received);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      Fail(std::string("reading the reply: ") + std::strerror(errno));
    }
    WaitFor(POLLIN, by, "reading the reply");
  }
}

void Connection::WaitFor(short events, const Deadline& by, std::string_view step) const {
  for (;;) {
    // Worked out anew each round, so an interrupted or capped poll does not stretch the deadline.
    const int left = by.PollMilliseconds();
    if (left == 0) throw ConnectionError("the time ran out (" + std::string(step) + ")", true);
    pollfd entry{socket_, events, 0};
    const int ready = ::poll(&entry, 1, left);
    // An error or hang-up on the socket also counts as ready; the caller's next operation then
    // reports it.
    if (ready > 0) return;
    if (ready < 0 && errno != EINTR) Fail(std::string(step) + ": " + std::strerror(errno));
  }
}

void Connection::WaitForTls(int result, const Deadline& by, std::string_view step) const {
  switch (SSL_get_error(ssl_, result)) {
    case SSL_ERROR_WANT_READ:
      WaitFor(POLLIN, by, step);
      return;
    case SSL_ERROR_WANT_WRITE:
      WaitFor(POLLOUT, by, step);
      return;
    case SSL_ERROR_SYSCALL:
      // An interrupted call is no failure: the caller's loop simply repeats the operation.
      if (errno == EINTR) return;
      Fail(std::string(step) + ": " +
           (errno != 0 ? std::strerror(errno) : "the peer ended the connection"));
    default:
      Fail(std::string(step) + ": " + TlsErrorText());
  }
}

}  // namespace platform::https
