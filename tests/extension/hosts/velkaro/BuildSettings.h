#pragma once

// The build settings of the extension's test build: the names of the generated header, with a
// suite of the tests' own and hosts that a test may point at servers it starts.

#include <string_view>

namespace velkaro::build {

inline constexpr std::string_view AppGroupSuiteName = "velkaro.extension-tests";

inline std::string_view ApiHostProduction = "host-0.velkaro.invalid";
inline std::string_view ApiHostTest = "host-1.velkaro.invalid";
inline std::string_view ApiHostBeta = "host-2.velkaro.invalid";
inline std::string_view ApiHostDevelopment = "host-3.velkaro.invalid";
inline std::string_view ApiHostPrivateNetwork = "host-4.velkaro.invalid";
inline std::string_view ApiHostDeveloperMachine = "host-5.velkaro.invalid";

}  // namespace velkaro::build
