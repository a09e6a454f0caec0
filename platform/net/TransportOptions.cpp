/*
 * Builds default transport options and lets the environment name an extra certificate bundle.
 */
#include "platform/net/TransportOptions.h"

#include <cstdlib>

namespace platform::net {

TransportOptions TransportOptions::FromEnvironment() {
  TransportOptions options;
  // An empty variable counts as unset.
  if (const char* bundle = std::getenv("VELKARO_CA_BUNDLE"); bundle != nullptr && *bundle != 0) {
    options.CaBundlePath = bundle;
  }
  return options;
}

}  // namespace platform::net
