/*
 * Registers temporary cache folders and a temporary database as GoogleTest environments, set up in
 * this order and torn down in reverse.
 */
#include "tests/support/TemporaryCacheFolders.h"
#include "tests/support/TemporaryDatabase.h"

namespace velkaro::test {
namespace {

[[maybe_unused]] const auto* const cacheFolders =
    ::testing::AddGlobalTestEnvironment(new testing::TemporaryCacheFolders);
[[maybe_unused]] const auto* const database =
    ::testing::AddGlobalTestEnvironment(new testing::TemporaryDatabase);

}  // namespace
}  // namespace velkaro::test
