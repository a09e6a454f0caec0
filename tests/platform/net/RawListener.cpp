/*
 * Serves one connection at a time on a background thread: wait, accept, read the request head,
 * send the fixed reply, close. The destructor stops that loop through an atomic flag and joins the
 * thread before closing the socket it polls.
 */
#include "RawListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace platform::net::tests {

RawListener::RawListener(std::string reply) : reply_(std::move(reply)) {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, so the system picks a free one at bind and getsockname reads it back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(socket_, 8) != 0 ||
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("The raw listener could not listen.");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

RawListener::~RawListener() {
  stopping_ = true;
  thread_.join();
  ::close(socket_);
}

void RawListener::Serve() {
  while (!stopping_) {
    pollfd waiting{socket_, POLLIN, 0};
    // The 50 ms limit lets the loop see stopping_ even when nobody connects.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int connection = ::accept(socket_, nullptr, nullptr);
    if (connection < 0) continue;
    ++connections_;
    std::string head;
    char buffer[4096];
    // The blank line may arrive split over two reads, so the search covers the whole head so far.
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      head.append(buffer, static_cast<size_t>(got));
    }
    // The peer may stop reading early; what it did not take is dropped with the connection.
    for (size_t sent = 0; sent < reply_.size();) {
      // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE.
      const ssize_t put =
          ::send(connection, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) break;
      sent += static_cast<size_t>(put);
    }
    ::close(connection);
  }
}

}  // namespace platform::net::tests
