#include "tests/support/TemporaryCacheFolders.h"

namespace velkaro::test {
namespace {

// The sign-in state keeps its secrets in the app's cache folders.
[[maybe_unused]] const auto* const cacheFolders =
    ::testing::AddGlobalTestEnvironment(new testing::TemporaryCacheFolders);

}  // namespace
}  // namespace velkaro::test
