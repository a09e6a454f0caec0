/*
 * Points the device folders at a temporary root before the database is initialized, and clears
 * that root at the end.
 */
#include "tests/support/TemporaryDatabase.h"

#include <optional>

#include "platform/ios/common/DeviceFolders.h"
#include "server/database/LocalDatabase.h"

namespace velkaro::testing {

void TemporaryDatabase::SetUp() {
  platform::ios::DeviceFolders::SetRoot(folder_.Path());
  LocalDatabase::InitializeDatabase();
}

void TemporaryDatabase::TearDown() { platform::ios::DeviceFolders::SetRoot(std::nullopt); }

}  // namespace velkaro::testing
