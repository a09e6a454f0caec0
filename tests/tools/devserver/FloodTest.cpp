/*
 * Checks that the server holds up under load that builds up: many connections that never send a
 * request, and more acknowledgements than are kept in memory. The first test fills the server with
 * raw sockets and then sends one normal request under a short time limit. The second uses
 * AcknowledgementLog directly, without a server.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "RawRequests.h"
#include "platform/async/Wait.h"
#include "platform/net/HttpClient.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/DevServerFixture.h"
#include "tools/devserver/AcknowledgementLog.h"

namespace velkaro::devserver::test {
namespace {

using platform::net::HttpMethod;

// Connections that open and then say nothing, as a slow or stalled client's do. The server's
// small listen backlog lets them in a few at a time, as it would a flood of them.
class IdleConnections {
 public:
  // Connects to the loopback address one socket after another, with the port and address converted
  // to network byte order. Each connect blocks until it is accepted into the backlog or fails, so
  // all count connections stand when the constructor returns.
  IdleConnections(int port, int count) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < count; ++i) {
      const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
      if (socket < 0) throw std::runtime_error("No socket for an idle connection.");
      sockets_.push_back(socket);
      if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("An idle connection could not connect.");
      }
    }
  }
  ~IdleConnections() {
    for (const int socket : sockets_) ::close(socket);
  }
  // The destructor closes the descriptors, so a copy would close them twice and might hit numbers
  // that have since been reused.
  IdleConnections(const IdleConnections&) = delete;
  IdleConnections& operator=(const IdleConnections&) = delete;

 private:
  std::vector<int> sockets_;
};

class FloodTest : public velkaro::testing::DevServerFixture {};

// Each idle connection holds a worker until its read time-out; a good request must still find one.
TEST_F(FloodTest, IdleConnectionsLeaveRoomForAGoodRequest) {
  // Stays in scope to the end of the test, so the connections remain open while the request below
  // is served.
  const IdleConnections idle(server->Port(), 150);
  platform::net::HttpClient client;
  // Four seconds are the real assertion: if no worker becomes free in that time, the client gives
  // up and Wait throws.
  client.SetTimeout(platform::core::TimeSpan::FromSeconds(4));
  platform::net::HttpRequest request(HttpMethod::Post,
                                     server->BaseUrl() + "/private/acknowledgenotifications/inst");
  request.SetContent(platform::net::HttpContent::Json(R"({"Notifications":[1]})"));
  EXPECT_EQ(platform::async::Wait(client.SendAsync(std::move(request))).StatusCode, 204);
}

TEST(AcknowledgementLogTest, KeepsOnlyTheRecentInMemoryAndEveryOneInTheFile) {
  const platform::ios::tests::TempFolder folder;
  const auto file = folder.Path() / "acknowledgements.jsonl";
  // The limit of 3 applies to memory alone. After five records Recent holds the last three, oldest
  // first, and the file has five lines.
  AcknowledgementLog log(file, 3);
  for (int i = 1; i <= 5; ++i) {
    log.Record("inst" + std::to_string(i), R"({"Notifications":[)" + std::to_string(i) + "]}");
  }
  std::vector<std::string> recent;
  for (const Acknowledgement& acknowledgement : log.Recent()) {
    recent.push_back(acknowledgement.InstallationId);
  }
  EXPECT_EQ(recent, (std::vector<std::string>{"inst3", "inst4", "inst5"}));
  // The log is still open here, so Record must have brought each line to the file before it
  // returned.
  std::ifstream written(file);
  int lines = 0;
  for (std::string line; std::getline(written, line);) ++lines;
  EXPECT_EQ(lines, 5);
}

}  // namespace
}  // namespace velkaro::devserver::test
