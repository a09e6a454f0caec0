#pragma once

#include <vector>

#include "platform/net/OperationDescription.h"

namespace velkaro {

// The one description of the server's REST API, below the environment's base URL: verb, path,
// parameters and reply of every operation. The clients are built from it and the development
// server answers it. Every operation of IServerApi is authorized with a bearer token; the token
// request is not.
std::vector<platform::net::OperationDescription> ServerApiOperations();
std::vector<platform::net::OperationDescription> AuxApiOperations();

}  // namespace velkaro
