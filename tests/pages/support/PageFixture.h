#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "platform/locator/CapturingSink.h"
#include "tests/pages/support/PageScreen.h"

namespace velkaro::test {

// A page test on its page screen, with the log lines; the services it registers in the locator
// go with it.
class PageFixture : public ::testing::Test, public PageScreen {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The lines logged at error level.
  std::size_t ErrorLines() const;

  std::shared_ptr<platform::locator::CapturingSink> logs =
      std::make_shared<platform::locator::CapturingSink>();
};

}  // namespace velkaro::test
