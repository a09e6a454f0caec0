/*
 * Registers a global test environment during static initialisation; GoogleTest takes ownership of
 * it.
 */
#include "tests/support/TemporaryCacheFolders.h"

namespace velkaro::test {
namespace {

[[maybe_unused]] const auto* const cacheFolders =
    ::testing::AddGlobalTestEnvironment(new testing::TemporaryCacheFolders);

}  // namespace
}  // namespace velkaro::test
