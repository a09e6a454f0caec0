#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/ios/support/TempFolder.h"

namespace platform::https::tests {

// A URL and what a transport does with it, by the rule for secure URLs, when the only server is
// a TLS one on 127.0.0.1 at the port of baseUrl: "refused" before anything is sent, "failed"
// when sent (plain http to this machine reaches the TLS server and fails there), or "ok".
struct SecureUrlCase {
  std::string Url;
  const char* Outcome;
};

inline std::vector<SecureUrlCase> SecureUrlCases(const std::string& baseUrl, int port) {
  const std::string at = ":" + std::to_string(port) + "/";
  return {
      {"http://192.0.2.1/", "refused"},
      {"http://example.invalid/", "refused"},
      {"HTTP://example.invalid/", "refused"},
      {"http://127.0.0.1.example.invalid/", "refused"},
      {"http://localhost.example.invalid/", "refused"},
      {"http://[::2]/", "refused"},
      {"http://[::ffff:192.0.2.1]/", "refused"},
      {"ftp://127.0.0.1/", "refused"},
      {"file://localhost/a", "refused"},
      {"http://127.0.0.1" + at, "failed"},
      {"http://127.9.8.7" + at, "failed"},
      {"http://LocalHost" + at, "failed"},
      {"http://[::1]" + at, "failed"},
      {baseUrl + "/", "ok"},
  };
}

// CA bundles that no transport can read, made in the folder: a missing file, a folder, an empty
// file and a file without a certificate.
inline std::vector<std::string> UnreadableBundles(const ios::tests::TempFolder& folder) {
  std::ofstream(folder.File("empty.pem")) << "";
  std::ofstream(folder.File("text.pem")) << "no certificate here\n";
  return {folder.File("missing.pem"), folder.Path().string(), folder.File("empty.pem"),
          folder.File("text.pem")};
}

}  // namespace platform::https::tests
