#pragma once

#include "tests/support/FakeServerApi.h"

namespace velkaro::testing {

// Answers every chart and marker operation of the chart pages with an empty reply, so pages that
// hold charts load without failing.
void AnswerChartsWithEmptyReplies(FakeServerApi& api);

}  // namespace velkaro::testing
