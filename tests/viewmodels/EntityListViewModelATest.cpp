/*
 * Checks how a distribution chart model loads, caches and redraws its data as its month count
 * changes. Creating a model already starts loads, so the scripted answers must be prepared before
 * Create is called. Tests tell replies apart by their number of points, which they read back from
 * the chart's first series.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/async/MainLoop.h"
#include "tests/viewmodels/ChartReplies.h"
#include "tests/viewmodels/ScriptedAnswers.h"
#include "tests/viewmodels/ViewModelFixture.h"
#include "viewmodels/EntityListViewModelA.h"

namespace velkaro::test {
namespace {

using Text = std::optional<std::string>;

class EntityListViewModelATest : public ViewModelFixture {
 protected:
  void SetUp() override {
    ViewModelFixture::SetUp();
    api->On<ChartReplyA, Text, Text, Text>(
        "Operation26", [this](Text, Text, Text) { return Answer<ChartReplyA>(answers, ReplyA); });
  }

  std::shared_ptr<EntityListViewModelA> Create() {
    // A unique kind gives each model its own cache keys, so no entry from another test can serve
    // it.
    return EntityListViewModelA::Create("kind-" + std::to_string(UniqueNumber()), "Title", "icon");
  }
  static void Settle(const EntityListViewModelA& model) {
    ViewModelFixture::Settle({model.LoadCommand(), model.RefreshCommand()});
  }
  static size_t Drawn(const EntityListViewModelA& model) {
    return model.Chart()->Series()[0]->Points().size();
  }

  std::shared_ptr<ScriptedAnswers> answers = std::make_shared<ScriptedAnswers>();
};

TEST_F(EntityListViewModelATest, ConstructionStartsTwoLoadsAndKeepsTheResultThatArrivesLast) {
  answers->Hold();
  answers->Hold();
  const auto model = Create();
  RunUntil([&] { return answers->AllAsked(); });
  EXPECT_EQ(CallsOf("Operation26").size(), 2u) << "both loads missed the empty cache";
  EXPECT_EQ(model->Title.Get(), "Title");
  EXPECT_EQ(model->Icon.Get(), "icon");
  EXPECT_EQ(model->CacheKey(), "Distribution" + model->Kind() + "_3");

  answers->Release(2);
  // Waiting until the first reply is drawn fixes the order of arrival; only then is the second one
  // released.
  RunUntil([&] { return Drawn(*model) == 2u; });
  answers->Release(4);
  Settle(*model);
  EXPECT_EQ(PointCount(*model->Data.Get()), 4u);
  EXPECT_EQ(Drawn(*model), 4u);
}

TEST_F(EntityListViewModelATest, EachMonthCountHasItsOwnEntryAndTheSameCountStartsNothing) {
  answers->ReplyWith(3);
  const auto model = Create();
  Settle(*model);
  // Measured rather than assumed: the second load of the construction may already find the entry
  // stored by the first.
  const size_t atStart = CallsOf("Operation26").size();
  const auto threeMonths = model->Data.Get();

  model->Months.Set(3);
  Settle(*model);
  // The same pointer shows that setting the value it already had fetched nothing and replaced
  // nothing.
  EXPECT_EQ(model->Data.Get(), threeMonths) << "no load ran";

  answers->ReplyWith(6);
  model->Months.Set(6);
  Settle(*model);
  EXPECT_EQ(CallsOf("Operation26").size(), atStart + 1);
  EXPECT_EQ(model->CacheKey(), "Distribution" + model->Kind() + "_6");
  EXPECT_EQ(Drawn(*model), 6u);

  // The script would still answer with 6 points, so the 3 drawn below can only come from the
  // cache.
  model->Months.Set(3);
  Settle(*model);
  EXPECT_EQ(CallsOf("Operation26").size(), atStart + 1) << "the three-month entry serves";
  EXPECT_EQ(Drawn(*model), 3u);
}

}  // namespace
}  // namespace velkaro::test
