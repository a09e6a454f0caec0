// Sends one HTTPS GET to the address given through the process-wide transport, trusting
// VELKARO_CA_BUNDLE, and ends with that transport still running, as a program of the device does.
// Exits 0 when the server answered 200.

#include <iostream>

#include "platform/async/Wait.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpClientHandler.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: net_default_transport_exit URL\n";
    return 2;
  }
  try {
    const platform::net::HttpClient client(std::make_shared<platform::net::HttpClientHandler>());
    const auto response = platform::async::Wait(
        client.SendAsync(platform::net::HttpRequest(platform::net::HttpMethod::Get, argv[1])));
    return response.StatusCode == 200 ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
