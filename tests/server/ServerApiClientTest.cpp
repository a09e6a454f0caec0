/*
 * Runs the generated-style client interface against the fixture's development server and checks
 * the requests it forms and the replies it decodes. Calls return tasks; two helpers wait for a
 * task and turn its end into a text that is empty on success, so a table of calls can be checked
 * in one loop with the reason printed for a row that fails. The first table runs its rows in order
 * against one server, and some rows look into the server's own state after the call. The second
 * table puts prepared pages in place of the server's replies to find the exact limit on their
 * length. The other tests cover overloads, missing arguments and operations described without a
 * result type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/async/Wait.h"
#include "platform/core/Clock.h"
#include "platform/core/Enum.h"
#include "platform/core/Error.h"
#include "platform/net/ApiError.h"
#include "platform/net/HttpErrors.h"
#include "server/QueryDateText.h"
#include "server/ServerApiClientStub.h"
#include "server/ServerApiRoutes.h"
#include "tests/support/DevServerFixture.h"

namespace velkaro {
namespace {

using platform::async::Task;
using platform::core::DateTime;
using platform::core::TimeSpan;

// Waits for the call and says what is wrong with its reply; empty when nothing is.
template <class T, class Check>
std::string Outcome(Task<T> call, Check check) {
  // Errors become the returned text, so a call that fails marks its own row and the loop goes on
  // to the next. The check runs inside the try as well: an at() that finds nothing is reported the
  // same way.
  try {
    // A task without a result leaves nothing to pass on, so its check takes no argument and looks
    // at the server or at nothing. The choice has to be made at compile time, because the other
    // branch does not compile for void.
    if constexpr (std::is_void_v<T>) {
      platform::async::Wait(call);
      return check() ? "" : "unexpected outcome";
    } else {
      return check(platform::async::Wait(call)) ? "" : "unexpected reply";
    }
  } catch (const std::exception& error) {
    return error.what();
  }
}

class ServerApiClientTest : public testing::DevServerFixture {
 protected:
  // The window from here to the next field is exactly one day.
  const std::string from = QueryDateText(ReferenceTime - TimeSpan::FromDays(1));
  const std::string to = QueryDateText(ReferenceTime);
  const std::string longAgo = QueryDateText(ReferenceTime - TimeSpan::FromDays(40));
};

TEST_F(ServerApiClientTest, EveryOperationOfTheRouteTableIsAnsweredAndDecoded) {
  const auto api = Api();
  // Operation30 is asked about a window around the clock's present time, unlike the other rows,
  // which use the fixture's fixed ReferenceTime.
  const DateTime now(platform::core::CurrentClock()->UtcNowTicks(),
                     platform::core::DateTimeKind::Utc);
  const std::string windowFrom = QueryDateText(now - TimeSpan::FromHours(8));
  const std::string windowTo = QueryDateText(now + TimeSpan::FromHours(8));
  // Counted from the enum, so a member added to RightId raises the number expected in row 29
  // without a change here.
  const size_t rights = platform::core::EnumInfo::Of<RightId>().Members().size();
  // A day's window holds 24 hourly steps, and both of its ends have an entry: 24 + 1 = 25.
  const size_t hours = 25;

  // One call with its check. The label only serves the failure message, so it may name an overload
  // or several operations at once.
  struct Row {
    const char* Operation;
    std::function<std::string(IServerApi&)> Call;
  };
  // The lambdas capture the test's locals by reference, which holds because the rows are run
  // before the test returns.
  const std::vector<Row> rows = {
      {"01",
       [&](IServerApi& a) {
         return Outcome(a.Operation01(), [](const auto& r) { return r.Items.size() == 3; });
       }},
      {"02",
       [&](IServerApi& a) {
         // Pages count from 1. The page holds the 10 items asked for while the total still counts
         // all 50.
         return Outcome(a.Operation02(1, 10), [](const auto& r) {
           return r.Items.size() == 10 && r.TotalCount == 50 && r.Items[0].Number1 == 1;
         });
       }},
      {"03 text",
       [&](IServerApi& a) {
         // The text finds the one item whose number is 42, so the leading zeros belong to the
         // search text and not to the decoded number.
         return Outcome(a.Operation03(std::string("0042"), 1, 10), [](const auto& r) {
           return r.Items.size() == 1 && r.Items[0].Number64 == 42;
         });
       }},
      {"03",
       [&](IServerApi& a) {
         // Page 2 of 20 skips the first 20 items, so it starts with number 21.
         return Outcome(a.Operation03(2, 20), [](const auto& r) {
           return r.Items.size() == 20 && r.Items[0].Number64 == 21;
         });
       }},
      {"05",
       [&](IServerApi& a) {
         // The page size is far above the 50 entries, so only the total is checked.
         return Outcome(a.Operation05(1, 5000, longAgo),
                        [](const auto& r) { return r.TotalCount == 50; });
       }},
      {"06",
       [&](IServerApi& a) {
         return Outcome(a.Operation06(), [](const auto& r) { return r.size() == 12; });
       }},
      {"07",
       [&](IServerApi& a) {
         return Outcome(a.Operation07(1, 10),
                        [](const auto& r) { return r.Items.size() == 10 && r.Number4 == 5; });
       }},
      {"08",
       [&](IServerApi& a) {
         // This reply is a bare list without a total: three entries whose numbers together make up
         // 50.
         return Outcome(a.Operation08(1, 10), [](const auto& r) {
           return r.size() == 3 && r[0].Number + r[1].Number + r[2].Number == 50;
         });
       }},
      {"09",
       [&](IServerApi& a) {
         // With room for 5000 items everything fits on one page, so the items must be as many as
         // the total says. The first condition keeps an empty reply from passing.
         return Outcome(a.Operation09(1, 5000), [](const auto& r) {
           return r.TotalCount > 0 && r.Items.size() == static_cast<size_t>(r.TotalCount);
         });
       }},
      {"10",
       [&](IServerApi& a) {
         return Outcome(a.Operation10(1, 5000, longAgo),
                        [](const auto& r) { return r.TotalCount > 0; });
       }},
      {"11",
       [&](IServerApi& a) {
         return Outcome(a.Operation11(1, from, to), [&](const auto& r) {
           return r.Series1.size() == hours && r.Series2.size() == hours;
         });
       }},
      {"12",
       [&](IServerApi& a) {
         return Outcome(a.Operation12(2, from, to),
                        [&](const auto& r) { return r.Series3.size() == hours; });
       }},
      {"13",
       [&](IServerApi& a) {
         return Outcome(a.Operation13(3), [](const auto& r) { return r.Number == 3; });
       }},
      {"14",
       [&](IServerApi& a) {
         // The fractions of an entry add up to about 1; the margin allows for rounding.
         return Outcome(a.Operation14(4, from, to), [&](const auto& r) {
           return r.Items.size() == hours && r.Items[0].SumFraction() > 0.99;
         });
       }},
      {"15",
       [&](IServerApi& a) {
         // A column a week: the one that starts on the Monday of the day.
         return Outcome(a.Operation15(5, from, to),
                        [&](const auto& r) { return r.Items.size() == 1; });
       }},
      {"16",
       [&](IServerApi& a) {
         // The space and the slash have to be escaped on the way out for the key to come back
         // whole.
         return Outcome(a.Operation16(6, std::string("EV-9 a/b")),
                        [](const auto& r) { return r.Key == "EV-9 a/b"; });
       }},
      {"17",
       [&](IServerApi& a) {
         return Outcome(a.Operation17(7), [](const auto& r) { return r.Number == 7; });
       }},
      {"18 19 20",
       [&](IServerApi& a) {
         // Create, update and remove run in one row because the later calls need the TextOne that
         // the first reply brings.
         CoreRecord record;
         record.TextTwo = "device-token";
         const CoreRecord created = platform::async::Wait(a.Operation18(record));
         if (!created.TextOne || created.TextTwo != "device-token")
           return std::string("not created");
         // The change is made to the record first sent, not to the created one; the registration
         // to update is named by the separate argument.
         record.ModeKey = "none";
         platform::async::Wait(a.Operation19(created.TextOne, record));
         // Read from the server's own state, so the update is proved by what was stored and not by
         // a reply.
         if (server->Registrations().at(*created.TextOne).ModeKey != "none")
           return std::string("not updated");
         // Empty holds only if this row's registration was the sole one, so a row that leaves
         // another behind would break this check.
         return Outcome(a.Operation20(created.TextOne),
                        [&] { return server->Registrations().empty(); });
       }},
      {"21",
       [&](IServerApi& a) {
         return Outcome(a.Operation21(1001, from, to),
                        [&](const auto& r) { return r.Items.size() == hours; });
       }},
      {"22",
       [&](IServerApi& a) {
         return Outcome(a.Operation22(1012, from, to),
                        [&](const auto& r) { return r.Items.size() == hours; });
       }},
      {"23",
       [&](IServerApi& a) {
         // Five is an upper bound; a shorter or empty list passes too.
         return Outcome(a.Operation23(8, from, to),
                        [](const auto& r) { return r.Items.size() <= 5; });
       }},
      {"24",
       [&](IServerApi& a) {
         return Outcome(a.Operation24(9, from, to),
                        [](const auto& r) { return r.Items.size() <= 5; });
       }},
      {"25",
       [&](IServerApi& a) {
         return Outcome(a.Operation25(1002, from, to),
                        [](const auto& r) { return r.Items.size() <= 5; });
       }},
      {"26",
       [&](IServerApi& a) {
         // Offsets -12 to 12.
         return Outcome(a.Operation26(std::string("heat"), from, to),
                        [](const auto& r) { return r.Items.size() == 25; });
       }},
      {"27",
       [&](IServerApi& a) {
         return Outcome(a.Operation27(),
                        [](const auto& r) { return r.size() == 12 && r[0].Number64 == 1001; });
       }},
      {"28",
       [&](IServerApi& a) {
         // The second item must have one child, which shows that nested items are decoded as well.
         return Outcome(a.Operation28(), [](const auto& r) {
           return r.Items.size() == 2 && r.Items[1].Children.size() == 1;
         });
       }},
      {"29",
       [&](IServerApi& a) {
         return Outcome(a.Operation29(), [&](const auto& r) {
           return r.RightNames->size() == rights && r.HasRight(RightId::Charts);
         });
       }},
      {"30",
       [&](IServerApi& a) {
         // The window spans 16 hours. Two entries an hour make 32, and one more fits when both
         // ends fall on an entry, hence 32 or 33.
         return Outcome(a.Operation30(windowFrom, windowTo),
                        [](const auto& r) { return r.size() >= 32 && r.size() <= 33; });
       }},
      {"31",
       [&](IServerApi& a) {
         // Entry 0 is the first upload the server took and must hold both records, so they arrived
         // together. If nothing arrived, at() throws and the row reports it.
         return Outcome(a.Operation31({CounterRecord{}, CounterRecord{}}),
                        [&] { return server->CounterUploads().at(0).size() == 2; });
       }},
      {"32",
       [&](IServerApi& a) {
         return Outcome(a.Operation32({DataRecord08{}}),
                        [&] { return server->RecordUploads().at(0).size() == 1; });
       }},
      {"33",
       [&](IServerApi& a) {
         return Outcome(a.Operation33(std::string("MappedTextA")), [](const auto& r) {
           return r.Ref1 == "MappedTextA" && r.Items->size() == 1;
         });
       }},
      {"34",
       [&](IServerApi& a) {
         return Outcome(a.Operation34(), [](const auto& r) { return r.Ref9.has_value(); });
       }},
      {"35",
       [&](IServerApi& a) {
         // The number lies above the 32-bit range, whose unsigned end is 4,294,967,295. There is
         // no result to check, so ending without an error is enough.
         return Outcome(a.Operation35(int64_t{9'000'000'000}), [] { return true; });
       }},
      {"36",
       [&](IServerApi& a) {
         return Outcome(a.Operation36(1, 10),
                        [](const auto& r) { return r.Items.size() == 10 && r.TotalCount == 50; });
       }},
      {"36 text",
       [&](IServerApi& a) {
         // As with row "03 text", the zero-padded text finds a single item, here number 7.
         return Outcome(a.Operation36(std::string("0007"), 1, 10), [](const auto& r) {
           return r.Items.size() == 1 && r.Items[0].Number == 7;
         });
       }},
  };
  // Operations 18 to 20 share a row: one per operation of the table otherwise.
  EXPECT_EQ(rows.size() + 2, ServerApiOperations().size());
  // EXPECT rather than ASSERT, so that one failing row does not hide the rest.
  for (const Row& row : rows) EXPECT_EQ(row.Call(*api), "") << "Operation" << row.Operation;
}

// Empty when the call's reply was read; else its failure, marked when the reply was refused.
template <class T>
std::string Refusal(Task<T> call) {
  // Handlers are tried in order, so the one for the refused reply has to stand before the general
  // one, or its mark would be lost.
  try {
    platform::async::Wait(call);
    return "";
  } catch (const platform::net::ReplyTooLargeError& error) {
    return std::string("refused: ") + error.what();
  } catch (const std::exception& error) {
    return error.what();
  }
}

// A page of count empty items, in the envelope or as a bare list.
std::string EmptyPage(int count, bool envelope) {
  // For a count of 2 the list is [{},{}], and the envelope around it reads
  // {"totalCount":99,"page":1,"pageSize":2,"items":[{},{}]}.
  std::string items = "[";
  for (int i = 0; i < count; ++i) items += i == 0 ? "{}" : ",{}";
  items += "]";
  if (!envelope) return items;
  // The total of 99 is far above the number of items, so a page of 10 is accepted only if the
  // limit counts the items and not the total.
  return R"({"totalCount":99,"page":1,"pageSize":)" + std::to_string(count) + R"(,"items":)" +
         items + "}";
}

// Every download that asks for a page size takes a page of that many items and refuses one more;
// a search shows the page it gets.
TEST_F(ServerApiClientTest, EveryPagedDownloadRefusesMoreItemsThanItAskedFor) {
  // Being constexpr, the size can be used in the lambdas that capture nothing; those that read
  // longAgo need the fixture and so capture.
  constexpr int32_t size = 10;
  struct Row {
    const char* Operation;
    // Whether the prepared body is wrapped in the envelope or is a bare list, as Operation08
    // expects.
    bool Envelope;
    // False for the two searches, which must accept the longer page as well.
    bool Refuses;
    std::function<std::string(IServerApi&)> Call;
  };
  const std::vector<Row> rows = {
      {"Operation02", true, true, [](IServerApi& a) { return Refusal(a.Operation02(1, size)); }},
      {"Operation05", true, true,
       [&](IServerApi& a) { return Refusal(a.Operation05(1, size, longAgo)); }},
      {"Operation07", true, true, [](IServerApi& a) { return Refusal(a.Operation07(1, size)); }},
      {"Operation08", false, true, [](IServerApi& a) { return Refusal(a.Operation08(1, size)); }},
      {"Operation09", true, true, [](IServerApi& a) { return Refusal(a.Operation09(1, size)); }},
      {"Operation10", true, true,
       [&](IServerApi& a) { return Refusal(a.Operation10(1, size, longAgo)); }},
      {"Operation03", true, false, [](IServerApi& a) { return Refusal(a.Operation03(1, size)); }},
      {"Operation36", true, false,
       [](IServerApi& a) { return Refusal(a.Operation36(std::string("1"), 1, size)); }},
  };
  const auto api = Api();
  for (const Row& row : rows) {
    // The full page of 10 is the longest that may pass, and the page of 11 below is the shortest
    // that may not, so a limit that is off by one fails either way.
    server->Fault(row.Operation, {.Body = EmptyPage(size, row.Envelope)});
    EXPECT_EQ(row.Call(*api), "") << row.Operation;
    server->Fault(row.Operation, {.Body = EmptyPage(size + 1, row.Envelope)});
    const std::string refusal = row.Call(*api);
    if (!row.Refuses) {
      EXPECT_EQ(refusal, "") << row.Operation;
      continue;
    }
    // The mark shows that the reply was refused for its length and did not merely fail to decode.
    EXPECT_TRUE(refusal.starts_with("refused: The reply to GET ")) << row.Operation << refusal;
    // The message has to carry the request's own query, so a reader can see which limit was
    // exceeded.
    EXPECT_NE(refusal.find("pageSize=10"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("holds more than 10 elements"), std::string::npos) << refusal;
  }
}

// The overloads differ only in the leading text, so a mix-up of their routes would show in the
// totals: 1 with the text, 50 without.
TEST_F(ServerApiClientTest, OverloadsOfOneNameAreDifferentOperations) {
  const auto api = Api();
  // The text narrows the search; without it every entity is found.
  EXPECT_EQ(platform::async::Wait(api->Operation03(std::string("0001"), 1, 100)).TotalCount, 1);
  EXPECT_EQ(platform::async::Wait(api->Operation03(1, 100)).TotalCount, 50);
  EXPECT_EQ(platform::async::Wait(api->Operation36(std::string("0001"), 1, 100)).TotalCount, 1);
  EXPECT_EQ(platform::async::Wait(api->Operation36(1, 100)).TotalCount, 50);
}

TEST_F(ServerApiClientTest, MissingTextsAreLeftOutAndMissingPathTextsFailTheTask) {
  const auto api = Api();
  // Left out, the text filters nothing.
  EXPECT_EQ(platform::async::Wait(api->Operation03(std::nullopt, 1, 100)).TotalCount, 50);
  // A missing window end: the server refuses the request it gets.
  try {
    // The line after this one is reached only if the call succeeds, and then fails the test.
    platform::async::Wait(api->Operation11(1, from, std::nullopt));
    ADD_FAILURE() << "a window without its end was answered";
  } catch (const platform::net::ApiError& error) {
    EXPECT_EQ(error.StatusCode(), 400);
  }
  // A missing path text: no request at all.
  const auto missing = api->Operation20(std::nullopt);
  // The call above has already returned a task, and the error appears on waiting for it. Had the
  // call itself thrown, it would have done so outside this check and failed the test.
  EXPECT_THROW(platform::async::Wait(missing), platform::core::ArgumentMissingError);
  // Texts are one value each, never more path or query.
  EXPECT_EQ(platform::async::Wait(api->Operation03(std::string("0001&page=2"), 1, 100)).TotalCount,
            0);
}

TEST_F(ServerApiClientTest, OperationsWithoutResultTakePlainTasksAndOthersRefuseThem) {
  auto operations = ServerApiOperations();
  // The list is a copy held by this test, so replacing an entry leaves the table used elsewhere as
  // it is.
  for (auto& operation : operations) {
    if (operation.Name == "Operation01") {
      // Rebuilt from the name, method and path alone, so the new description says nothing of a
      // result type. The authorization is not carried over either and is set again below.
      platform::net::OperationDescription plain(operation.Name, operation.Method,
                                                operation.PathTemplate);
      plain.Authorization("Bearer");
      operation = plain;
    }
  }
  const auto http = Api()->Client();
  ServerApiClientStub stub(http, std::make_shared<platform::net::RequestBuilder>(operations));
  // No wait is needed here: the mismatch between the described and the wanted result is thrown by
  // the call itself.
  EXPECT_THROW(stub.Operation01(), platform::core::InvalidCastError);
  // Operation35 has no result, so a plain task is what it needs and the same stub can serve it.
  EXPECT_NO_THROW(platform::async::Wait(stub.Operation35(1)));
}

}  // namespace
}  // namespace velkaro
