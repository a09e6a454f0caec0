/*
 * Builds the table that lets one test body run against seven chart view model classes. Each row
 * pairs a Script function, which registers the fake server's answers, with a Make function, which
 * wraps a view model in a probe behind the common ChartProbe interface. Tests call Script before
 * Make, because construction can already start loads. Replies to the chart operation take their
 * point counts from the ScriptedAnswers shared with the test, while marker operations get fixed
 * empty replies.
 */
#include "tests/viewmodels/ChartMembers.h"

#include <string>
#include <utility>

#include "tests/viewmodels/ChartReplies.h"
#include "tests/viewmodels/ViewModelFixture.h"
#include "viewmodels/EntityListViewModelA.h"
#include "viewmodels/EntityListViewModelB.h"
#include "viewmodels/EntityListViewModelC.h"
#include "viewmodels/EntityListViewModelD.h"
#include "viewmodels/EntityListViewModelE.h"
#include "viewmodels/EntityListViewModelF.h"
#include "viewmodels/RecentPeriodViewModel.h"

namespace velkaro::test {
namespace {

using platform::async::Task;
using Text = std::optional<std::string>;
using testing::FakeServerApi;

// Neither handler draws from ScriptedAnswers, so the answers a test holds, releases or fails
// belong to the chart operation alone.
void ScriptEntityMarkers(FakeServerApi& api) {
  api.On<EventsReply, int64_t, Text, Text>("Operation24", [](int64_t, Text, Text) {
    return Task<EventsReply>::FromResult(EventsReply{});
  });
  api.On<EntriesReply, int64_t, Text, Text>("Operation23", [](int64_t, Text, Text) {
    return Task<EntriesReply>::FromResult(EntriesReply{});
  });
}

// The counterpart for D and E, which are made for a subject; both rows register the same marker
// operation.
void ScriptSubjectMarkers(FakeServerApi& api) {
  api.On<EntriesReply, int64_t, Text, Text>("Operation25", [](int64_t, Text, Text) {
    return Task<EntriesReply>::FromResult(EntriesReply{});
  });
}

// Id is the type of the operation's first argument: Text for A, int64_t for D and E, int32_t for
// the other rows. The handler ignores the argument values, since tests read them from the recorded
// calls. It holds the answers by shared pointer, so they live as long as the handler does.
template <class Reply, class Id>
void ScriptChart(FakeServerApi& api, const char* operation,
                 std::shared_ptr<ScriptedAnswers> answers, Reply (*make)(int)) {
  api.On<Reply, Id, Text, Text>(
      operation, [answers, make](Id, Text, Text) { return Answer<Reply>(answers, make); });
}

// An absent number gives a null record, the state of a view model that has nothing to load yet.
// Zero is still a number and makes an entity.
std::shared_ptr<const MainEntityRecord> EntityOf(std::optional<int32_t> number) {
  return number ? MakeEntity(*number) : nullptr;
}

std::shared_ptr<const TextMappedRecord> SubjectOf(std::optional<int32_t> number) {
  return number ? MakeSubject(*number) : nullptr;
}

// Generic, so one lambda serves each class with an Entity property. Every call makes a new record
// object, even for a number used before.
const auto SetEntity = [](auto& model, int32_t number) { model.Entity.Set(MakeEntity(number)); };
const auto SetSubject = [](auto& model, int32_t number) { model.Subject.Set(MakeSubject(number)); };

}  // namespace

std::vector<ChartMember> ChartMembers() {
  // After the operation come LoadsAtStart, NeedsRecord, EmptiesOnFailure and OfSubject. A is the
  // only row with two loads at start and the only one that needs no record; the recent period is
  // the only one that empties on failure. B has to stay second, because the test of the unawaited
  // cache write takes it by index 1.
  return {
      {"A", "Operation26", 2, false, false, false,
       [](FakeServerApi& api, std::shared_ptr<ScriptedAnswers> answers) {
         ScriptChart<ChartReplyA, Text>(api, "Operation26", answers, ReplyA);
       },
       [](std::optional<int32_t> number) {
         // A has no record, so the number goes into its kind text instead: 7 gives "kind-7", and
         // no number gives "kind-0".
         const std::string kind = "kind-" + std::to_string(number.value_or(0));
         // Showing another record ignores the number here and sets the months to 6, so calling
         // ShowOther twice on one probe sets the same value twice.
         return MakeProbe(
             EntityListViewModelA::Create(kind, "Distribution", "icon"),
             [](EntityListViewModelA& model, int32_t) { model.Months.Set(6); },
             [](const EntityListViewModelA& model) {
               // Counts what the chart draws, not what Data holds. The first series has to exist
               // even while the chart is cleared, because tests expect a count of 0 then.
               return model.Chart()->Series()[0]->Points().size();
             });
       }},
      {"B", "Operation14", 1, true, false, false,
       [](FakeServerApi& api, std::shared_ptr<ScriptedAnswers> answers) {
         ScriptChart<ChartReplyB, int32_t>(api, "Operation14", answers, ReplyB);
       },
       [](std::optional<int32_t> number) {
         return MakeProbe(EntityListViewModelB::Create(EntityOf(number)), SetEntity,
                          [](const EntityListViewModelB& model) {
                            return model.Chart()->Columns()[0]->Items().size();
                          });
       }},
      {"C", "Operation15", 1, true, false, false,
       [](FakeServerApi& api, std::shared_ptr<ScriptedAnswers> answers) {
         ScriptChart<ChartReplyB, int32_t>(api, "Operation15", answers, ReplyB);
       },
       [](std::optional<int32_t> number) {
         return MakeProbe(EntityListViewModelC::Create(EntityOf(number)), SetEntity,
                          [](const EntityListViewModelC& model) {
                            return model.Chart()->Columns()[0]->Items().size();
                          });
       }},
      {"D", "Operation21", 1, true, false, true,
       [](FakeServerApi& api, std::shared_ptr<ScriptedAnswers> answers) {
         ScriptChart<ChartReplyD, int64_t>(api, "Operation21", answers, ReplyD);
         // D and E ask for markers through this operation as well as for their chart, so it needs
         // an answer too.
         ScriptSubjectMarkers(api);
       },
       [](std::optional<int32_t> number) {
         return MakeProbe(EntityListViewModelD::Create(SubjectOf(number)), SetSubject,
                          [](const EntityListViewModelD& model) {
                            return model.Chart()->Series()[0]->Points().size();
                          });
       }},
      {"E", "Operation22", 1, true, false, true,
       [](FakeServerApi& api, std::shared_ptr<ScriptedAnswers> answers) {
         ScriptChart<ChartReplyD, int64_t>(api, "Operation22", answers, ReplyD);
         ScriptSubjectMarkers(api);
       },
       [](std::optional<int32_t> number) {
         return MakeProbe(EntityListViewModelE::Create(SubjectOf(number)), SetSubject,
                          [](const EntityListViewModelE& model) {
                            return model.Chart()->Series()[0]->Points().size();
                          });
       }},
      {"F", "Operation11", 1, true, false, false,
       [](FakeServerApi& api, std::shared_ptr<ScriptedAnswers> answers) {
         ScriptChart<ChartReplyF, int32_t>(api, "Operation11", answers, ReplyF);
         // Only F and the recent period register the entity markers; B and C are made for an
         // entity too, but script just their chart operation.
         ScriptEntityMarkers(api);
       },
       [](std::optional<int32_t> number) {
         return MakeProbe(EntityListViewModelF::Create(EntityOf(number)), SetEntity,
                          [](const EntityListViewModelF& model) {
                            return model.Chart()->FirstSeries()->Points().size();
                          });
       }},
      {"recent period", "Operation12", 1, true, true, false,
       [](FakeServerApi& api, std::shared_ptr<ScriptedAnswers> answers) {
         // This is the server's reply type. The view model holds RecentPeriodData instead, which
         // is why PointCount has an overload for that type.
         ScriptChart<RecentSeriesReply, int32_t>(api, "Operation12", answers, RecentReply);
         ScriptEntityMarkers(api);
       },
       [](std::optional<int32_t> number) {
         return MakeProbe(RecentPeriodViewModel::Create(EntityOf(number)), SetEntity,
                          [](const RecentPeriodViewModel& model) {
                            return model.Chart()->Series(0)->Points().size();
                          });
       }},
  };
}

}  // namespace velkaro::test
