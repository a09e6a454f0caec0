#include "tests/support/TemporaryCacheFolders.h"

namespace velkaro::testing {
namespace {

// The sign-in state keeps its secrets in the app's cache folders, and the chart cache its
// replies.
[[maybe_unused]] const auto* const cacheFolders =
    ::testing::AddGlobalTestEnvironment(new TemporaryCacheFolders);

}  // namespace
}  // namespace velkaro::testing
