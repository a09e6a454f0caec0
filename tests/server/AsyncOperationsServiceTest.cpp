/*
 * Drives the registration service against a development server and compares four places: the
 * server, the stored record, the service's mode and the sink told of mode changes. A record
 * carries the device token in TextTwo and, once registered, the server's id in TextOne.
 * Registering creates or updates from that record; ending the workspace deletes the registration
 * and clears the id. Several tests hold a request or a handler midway, start a competing call,
 * then release it. A service made before the workspace starts registers at that start, so tests
 * that want no such pass start the workspace first.
 */
#include "server/AsyncOperationsService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/ProcessEnd.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/VirtualClock.h"
#include "platform/async/Wait.h"
#include "platform/cache/CacheOperation.h"
#include "platform/cache/CacheStoreError.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Clock.h"
#include "platform/core/TimeZone.h"
#include "server/ApiHttpClient.h"
#include "server/LegacyWindowHours.h"
#include "tests/server/RegistrationFixture.h"

namespace velkaro::test {
namespace {

using platform::async::Task;
using platform::async::Wait;
using platform::core::TimeSpan;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Service = AsyncOperationsService;

class AsyncOperationsServiceTest : public RegistrationFixture {
 protected:
  void TearDown() override {
    // Some tests install a virtual clock and a fixed time zone, which would outlast them. Both are
    // removed before the base fixture tears down.
    platform::core::SetCurrentClock(nullptr);
    platform::core::SetLocalTimeZone(nullptr);
    RegistrationFixture::TearDown();
  }

  // The one registration the server keeps.
  CoreRecord OnServer() const {
    // The expectation does not stop the test, so an empty server yields an empty record instead of
    // a read through begin() of an empty map.
    const auto registrations = server->Registrations();
    EXPECT_EQ(registrations.size(), 1u);
    return registrations.empty() ? CoreRecord{} : registrations.begin()->second;
  }
};

TEST(LegacyWindowHoursTest, GivesUtcHoursOfTodayWithAnInclusiveEnd) {
  platform::async::VirtualClock::Install();
  platform::core::SetLocalTimeZone(platform::core::TimeZone::Fixed(TimeSpan::FromHours(1)));
  // One hour ahead of UTC, 22:00 becomes 21:00 and 7:00 becomes 6:00. The end hour is inclusive,
  // so a window closing at 6:00 sharp has 5 as its last hour.
  const LegacyWindowHours wholeHour =
      ToUtcWindowHours(TimeSpan::FromHours(22), TimeSpan::FromHours(7));
  EXPECT_EQ(wholeHour.Start, "21");
  EXPECT_EQ(wholeHour.End, "5");
  // 7:30 becomes 6:30 UTC; hour 6 has begun, so it is the last one.
  EXPECT_EQ(ToUtcWindowHours(TimeSpan::FromHours(22), TimeSpan::FromHours(7.5)).End, "6");
  // This test has no fixture to undo the clock and zone, so it does so itself.
  platform::core::SetLocalTimeZone(nullptr);
  platform::core::SetCurrentClock(nullptr);
}

TEST_F(AsyncOperationsServiceTest, AFirstReadCarriesTheEarlierSettingsOverOrMakesANewRecord) {
  struct Case {
    const char* Name;
    std::optional<std::string> StoredText;
    bool Legacy;
    // With FlagG on, FlagH picks the mode: on gives OptionText3, off gives OptionText4. With FlagG
    // off no mode is carried over, even though FlagH is on in that case.
    bool FlagG;
    bool FlagH;
    std::optional<std::string> ModeKey;
    std::optional<std::string> StartHour;
    std::optional<std::string> EndHour;
  };
  const std::string all(Service::OptionText3);
  const std::string selected(Service::OptionText4);
  const Case cases[] = {
      {"nothing anywhere", std::nullopt, false, false, false, all, std::nullopt, std::nullopt},
      {"legacy, all", std::nullopt, true, true, true, all, "21", "5"},
      {"legacy, selected", std::nullopt, true, true, false, selected, "21", "5"},
      {"legacy, no mode", std::nullopt, true, false, true, std::nullopt, "21", "5"},
      {"unreadable record", R"("not a record")", true, true, true, all, "21", "5"},
  };
  // The expected hours "21" and "5" rest on this zone: the earlier settings hold 22:00 to 7:00
  // local time, one hour ahead of UTC.
  platform::async::VirtualClock::Install();
  platform::core::SetLocalTimeZone(platform::core::TimeZone::Fixed(TimeSpan::FromHours(1)));
  for (const Case& c : cases) {
    // The cases share one store, so the record is removed first; otherwise a stored text could
    // stand in for the earlier settings that the case is about.
    Wait(stores->Store->RemoveAsync(std::string(Service::RegistrationEntry)));
    if (c.StoredText) {
      Wait(stores->Store->SetTextAsync(std::string(Service::RegistrationEntry), *c.StoredText));
    }
    if (c.Legacy)
      PutLegacy(c.FlagG, c.FlagH, true, TimeSpan::FromHours(22), TimeSpan::FromHours(7));
    // Cleared before the service is made, because its constructor reads the record too and that
    // read's warning is part of the count.
    logs->Clear();
    const CoreRecord record = Wait(MakeRegistration()->GetSettingsAsync());
    EXPECT_EQ(record.ModeKey, c.ModeKey) << c.Name;
    EXPECT_EQ(record.WindowStartHour, c.StartHour) << c.Name;
    EXPECT_EQ(record.WindowEndHour, c.EndHour) << c.Name;
    EXPECT_EQ(record.FirstChoiceKey, std::string(Service::OptionText1)) << c.Name;
    EXPECT_EQ(record.SubjectIds, std::vector<int64_t>{}) << c.Name;
    // The unreadable text is a warning at each read, the constructor's and this one; nothing
    // else is.
    EXPECT_EQ(Lines(true).size(), c.StoredText ? 2u : 0u) << c.Name;
  }
  // A save takes the record over and clears the earlier settings.
  const auto registration = MakeRegistration();
  // Reading did not clear the earlier settings, so those of the last case are still there to be
  // carried over by this save.
  Wait(registration->SaveAsync(Wait(registration->GetSettingsAsync()), true));
  EXPECT_FALSE(legacy->HasSettings());
  EXPECT_EQ(StoredRecord().WindowStartHour, "21");
}

TEST_F(AsyncOperationsServiceTest, CopiesThePlatformsOptionsIntoTheRecord) {
  struct Case {
    const char* Name;
    std::optional<bool> Enabled;
    std::map<std::string, bool, std::less<>> Options;
    // The first choice before the call. With the option on, an absent or empty text is filled with
    // OptionText1 while "custom" is kept; with the option off, the text is removed.
    std::optional<std::string> FirstBefore;
    std::optional<std::string> First;
    std::optional<std::string> Second;
    std::optional<bool> OptionA;
    std::optional<std::string> ModeKey;
  };
  const std::string first(Service::OptionText1);
  const std::string second(Service::OptionText2);
  const std::string all(Service::OptionText3);
  const std::string k1(Service::OptionKey1);
  const std::string k2(Service::OptionKey2);
  const std::string k3(Service::OptionKey3);
  // Undecided keeps the mode "selected", and disabled removes it along with both choices. Once
  // enabled, the mode becomes OptionText3 in each case, even with the options off. OptionA tells
  // an option that is off, false, from one the platform did not report, no value.
  const Case cases[] = {
      {"undecided", std::nullopt, {}, std::nullopt, std::nullopt, second, true, "selected"},
      {"disabled", false, {{k1, true}}, first, std::nullopt, std::nullopt, false, std::nullopt},
      {"on, no option set", true, {}, std::nullopt, std::nullopt, second, std::nullopt, all},
      {"on, all options on",
       true,
       {{k1, true}, {k2, true}, {k3, true}},
       std::nullopt,
       first,
       second,
       true,
       all},
      {"on, empty text filled", true, {{k1, true}}, "", first, second, std::nullopt, all},
      {"on, kept text", true, {{k1, true}}, "custom", "custom", second, std::nullopt, all},
      {"on, options off",
       true,
       {{k1, false}, {k2, false}, {k3, false}},
       first,
       std::nullopt,
       std::nullopt,
       false,
       all},
  };
  const auto registration = MakeRegistration();
  for (const Case& c : cases) {
    // The service sees the options through the shared object at each call, so one service can run
    // all the cases.
    options->Enabled = c.Enabled;
    options->Options = c.Options;
    // A fresh record per case, since the call changes it in place.
    CoreRecord record;
    record.FirstChoiceKey = c.FirstBefore;
    record.ModeKey = "selected";
    registration->ApplyNotificationOptions(record);
    EXPECT_EQ(record.FirstChoiceKey, c.First) << c.Name;
    EXPECT_EQ(record.SecondChoiceKey, c.Second) << c.Name;
    EXPECT_EQ(record.OptionA, c.OptionA) << c.Name;
    EXPECT_EQ(record.ModeKey, c.ModeKey) << c.Name;
  }
}

TEST_F(AsyncOperationsServiceTest, ClearsTheOptionsTheUserHasNoRightToWhileAWorkspaceIsOpen) {
  struct Case {
    const char* Name;
    std::vector<std::string> Rights;
    bool First;
    bool Second;
    bool OptionA;
  };
  // HeatAlerts governs the first choice, HealthAlerts the second and Launcher OptionA. A missing
  // right empties a choice, but turns OptionA to false instead of emptying it.
  const Case cases[] = {
      {"all three", {"HeatAlerts", "HealthAlerts", "Launcher"}, true, true, true},
      {"without 18", {"HeatAlerts", "HealthAlerts"}, true, true, false},
      {"without 1", {"HealthAlerts", "Launcher"}, false, true, true},
      {"without 2", {"HeatAlerts", "Launcher"}, true, false, true},
      {"none", {}, false, false, false},
  };
  const auto registration = MakeRegistration();
  // No workspace is open yet. Even without any right the record keeps both choices and OptionA, so
  // the rights count from the workspace's start on.
  SetRights({});
  const CoreRecord closed = Wait(registration->ApplyRightsAsync(CoreRecord{}));
  EXPECT_TRUE(closed.FirstChoiceKey && closed.SecondChoiceKey && *closed.OptionA);

  StartWorkspace();
  for (const Case& c : cases) {
    SetRights(c.Rights);
    const CoreRecord record = Wait(registration->ApplyRightsAsync(CoreRecord{}));
    EXPECT_EQ(record.FirstChoiceKey.has_value(), c.First) << c.Name;
    EXPECT_EQ(record.SecondChoiceKey.has_value(), c.Second) << c.Name;
    EXPECT_EQ(record.OptionA, c.OptionA) << c.Name;
  }
}

TEST_F(AsyncOperationsServiceTest, ANewDeviceTokenCreatesTheRegistrationAndALaterOneUpdatesIt) {
  StartWorkspace();
  const auto registration = MakeRegistration();
  // Nothing is registered so far, so the new token leads to a create. The id the server gives must
  // then appear in the stored record and in the service's settings alike.
  Wait(registration->UpdateDeviceAsync("apns", "token-1", 2));
  const CoreRecord created = OnServer();
  ASSERT_TRUE(created.TextOne);
  EXPECT_EQ(created.TextTwo, "token-1");
  EXPECT_EQ(created.TextThree, "apns");
  EXPECT_EQ(created.TokenNumber, 2);
  EXPECT_EQ(StoredRecord().TextOne, created.TextOne);
  EXPECT_EQ(registration->Settings().TextOne, created.TextOne);
  EXPECT_EQ(registration->Mode(), RegistrationMode::Registered);
  EXPECT_THAT(sink->Modes(), ElementsAre(RegistrationMode::Registered));
  // The order counts: the registration is reported before the device update that caused it.
  EXPECT_THAT(telemetry->Events(), ElementsAre(std::string(Service::RegisteredEvent),
                                               std::string(Service::DeviceUpdatedEvent)));

  Wait(registration->UpdateDeviceAsync("apns", "token-2", 2));
  const CoreRecord updated = OnServer();
  // The same id with another token shows an update of the existing registration, not a second one.
  EXPECT_EQ(updated.TextOne, created.TextOne);
  EXPECT_EQ(updated.TextTwo, "token-2");
}

TEST_F(AsyncOperationsServiceTest, ARegistrationTheServerForgotIsCreatedAgain) {
  StartWorkspace();
  const auto registration = MakeRegistration();
  Wait(registration->UpdateDeviceAsync("apns", "token-1", 2));
  const std::string first = *OnServer().TextOne;
  // The stored record still has the old id, so the next pass refers to a registration the server
  // no longer knows. It then creates one with the stored token and replaces the id.
  ASSERT_TRUE(server->DropRegistration(first));
  Wait(registration->RegisterAsync());
  const CoreRecord again = OnServer();
  EXPECT_NE(again.TextOne, first);
  EXPECT_EQ(again.TextTwo, "token-1");
  EXPECT_EQ(StoredRecord().TextOne, again.TextOne);
  EXPECT_EQ(registration->Mode(), RegistrationMode::Registered);
}

TEST_F(AsyncOperationsServiceTest, WithoutATokenNothingIsSentAndTheWorkStaysUnfinished) {
  StartWorkspace();
  const auto registration = MakeRegistration();
  // Counted after the start, so requests sent while opening the workspace do not disturb the
  // comparison.
  const std::size_t requests = server->Loopback().RequestCount();
  Wait(registration->RegisterAsync());
  EXPECT_EQ(server->Loopback().RequestCount(), requests);
  EXPECT_EQ(telemetry->Count(Service::MissingTokenEvent), 1);
  EXPECT_EQ(Lines(true).size(), 1u);
  // The mode stays at Registering, the one background work picks up again, and the sink hears
  // nothing as no change was completed.
  EXPECT_EQ(registration->Mode(), RegistrationMode::Registering);
  EXPECT_TRUE(sink->Modes().empty());
}

TEST_F(AsyncOperationsServiceTest, ARefusedOrIdlessCreateIsLoggedAndNothingIsSaved) {
  StartWorkspace();
  // The record is stored before the service is made, whose constructor reads it.
  PutRecord(WithToken("token-1"));
  const auto registration = MakeRegistration();
  const std::string path = std::string(devserver::DevServer::ApiPath) + "/registrations";
  // Queued replies are used up in order: the first pass gets an answer without an id, the second a
  // 503. The server's own handling is reached by neither, so it keeps no registration.
  server->Loopback().Enqueue("POST", path, platform::net::testing::Reply::Json("{}"));
  server->Loopback().Enqueue("POST", path,
                             platform::net::testing::Reply::Json(R"({"message":"full"})", 503));
  for (const char* reply : {"without id", "refused"}) {
    logs->Clear();
    Wait(registration->RegisterAsync());
    EXPECT_FALSE(StoredRecord().TextOne) << reply;
    EXPECT_EQ(registration->Mode(), RegistrationMode::Registering) << reply;
    EXPECT_EQ(Lines(true).size(), 1u) << reply;
  }
  // The log was cleared before the second pass, so these lines belong to the 503; the server's
  // message must be in them as well.
  EXPECT_THAT(Lines(), ::testing::Contains(::testing::AllOf(HasSubstr("503"), HasSubstr("full"))));
  EXPECT_TRUE(server->Registrations().empty());
}

TEST_F(AsyncOperationsServiceTest, ATokenArrivingDuringARegistrationReachesTheServer) {
  StartWorkspace();
  PutRecord(WithToken("token-1"));
  const auto registration = MakeRegistration();
  const Task<> held = clients->HoldNext();
  const Task<> running = registration->RegisterAsync();
  // Waiting here makes sure the pass has reached the client before the new token arrives.
  Wait(held);
  // This call returns while the pass is still held, so it does not wait for the pass. The pass
  // itself has to notice the newer token and bring it to the server before it completes.
  Wait(registration->UpdateDeviceAsync("apns", "token-2", 2));
  EXPECT_FALSE(running.IsCompleted());
  clients->Release();
  Wait(running);
  const CoreRecord registered = OnServer();
  EXPECT_EQ(registered.TextTwo, "token-2");
  EXPECT_EQ(StoredRecord().TextOne, registered.TextOne);
  EXPECT_EQ(StoredRecord().TextTwo, "token-2");
}

TEST_F(AsyncOperationsServiceTest, AStartedWorkspaceRegisters) {
  PutRecord(WithToken("token-1"));
  // Made before the workspace starts: the start alone sets off the registration, with no call from
  // the test.
  const auto registration = MakeRegistration();
  StartWorkspace();
  // The registration runs on its own after the start, so the server is read after the sink has
  // been told.
  ASSERT_TRUE(sink->WaitFor(1));
  EXPECT_EQ(OnServer().TextTwo, "token-1");
}

// Once the app's end has begun nothing registers, not even a try the transport would refuse. The
// end is for good, so it runs in a child process of its own.
TEST_F(AsyncOperationsServiceTest, NothingRegistersOnceTheAppsEndHasBegun) {
  // The child runs the whole test again up to the exit check, so the record, workspace and service
  // exist there too, and beginning the end does not touch this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  PutRecord(WithToken("token-1"));
  StartWorkspace();
  const auto registration = MakeRegistration();
  // The child prints its counts to stderr, where the pattern looks for them: no registration on
  // the server, and no warning from a refused try.
  EXPECT_EXIT(
      {
        platform::async::ProcessEnd::Begin(TimeSpan::FromSeconds(10));
        Wait(registration->RegisterAsync());
        std::fprintf(stderr, "registrations %zu failures %zu\n", server->Registrations().size(),
                     Lines(true).size());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "registrations 0 failures 0");
}

TEST_F(AsyncOperationsServiceTest, EndingTheWorkspaceDeletesTheRegistrationBeforeItEnds) {
  // In the second round the server has already lost the registration. A deletion that finds
  // nothing has to count as done, or the workspace could not end cleanly.
  for (const bool forgotten : {false, true}) {
    StartWorkspace();
    const auto registration = MakeRegistration();
    Wait(registration->UpdateDeviceAsync("apns", "token-1", 2));
    if (forgotten) {
      ASSERT_TRUE(server->DropRegistration(*OnServer().TextOne));
    }
    Wait(service->EndWorkspaceAsync(false));
    EXPECT_TRUE(server->Registrations().empty()) << forgotten;
    EXPECT_FALSE(StoredRecord().TextOne) << forgotten;
    EXPECT_EQ(registration->Mode(), RegistrationMode::Unregistered) << forgotten;
    EXPECT_EQ(sink->Modes().back(), RegistrationMode::Unregistered) << forgotten;
  }
}

// Work a deferrable event's handler adds that ends only once released; Reached completes as the
// handler runs.
struct HeldWork {
  // The handler points to this object, so a test declares the HeldWork before the connection it
  // stores; the connection is then destroyed first.
  platform::core::Connection Hold(platform::core::Event<DeferralEventArgs>& event) {
    return event.Subscribe([this](const DeferralEventArgs& args) {
      Reached.TrySetResult();
      args.AddTask(Gate.GetTask());
    });
  }

  platform::async::TaskCompletionSource<> Reached;
  platform::async::TaskCompletionSource<> Gate;
};

// Whether the condition, which work on other threads makes hold, holds within half a minute.
bool HoldsWithin(const std::function<bool()>& condition) {
  // Taken from the standard steady clock, which goes on in real time even where a test has
  // installed a virtual platform clock.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    // The condition is tried before the time, so one that already holds returns true without
    // sleeping.
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A create under way when the workspace ends: the end waits for it and deletes what it created,
// before a sign-out stops handing out tokens.
TEST_F(AsyncOperationsServiceTest, AnEndDeletesTheRegistrationWhoseCreateWasUnderWay) {
  struct Case {
    const char* Name;
    bool HeldAtClient;
    bool SignOut;
  };
  const Case cases[] = {
      {"held at the client, then the workspace ends", true, false},
      {"answered 1.5 s late by the server, then a sign-out", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PutRecord(WithToken("token-1"));
    StartWorkspace();
    const auto registration = MakeRegistration();
    std::optional<Task<>> held;
    if (c.HeldAtClient) {
      // Here the create stops at the client, before its request is sent, until Release.
      held = clients->HoldNext();
    } else {
      devserver::RequestFault late;
      late.Delay = std::chrono::milliseconds(1500);
      // Here the request reaches the server and its answer comes late, so the end begins with the
      // create on the wire.
      server->Fault("Operation18", late);
    }
    const std::size_t requests = server->Loopback().RequestCount();
    const Task<> running = registration->RegisterAsync();
    if (held) {
      Wait(*held);
    } else {
      // Once the count has risen by one the server has the request; ending earlier could overtake
      // the create instead of meeting it.
      ASSERT_TRUE(HoldsWithin([&] { return server->Loopback().RequestCount() >= requests + 1; }));
    }
    // Started before the release below, so the end has to wait for the create: a deletion sent at
    // once would have no id to delete.
    const Task<> ended =
        c.SignOut ? service->SignOutAsync(false) : service->EndWorkspaceAsync(false);
    clients->Release();
    Wait(running);
    Wait(ended);
    EXPECT_EQ(server->Registrations().size(), 0u);
    EXPECT_FALSE(StoredRecord().TextOne);
    EXPECT_EQ(registration->Mode(), RegistrationMode::Unregistered);
    EXPECT_EQ(sink->Modes().back(), RegistrationMode::Unregistered);
  }
}

// The end waits for a registration under way as long as one request may take, then goes on and
// says that a registration may be left on the server: the one that lands later stays there.
TEST_F(AsyncOperationsServiceTest, AnEndWaitsForARegistrationUnderWayAtMostARequestsTimeLimit) {
  PutRecord(WithToken("token-1"));
  StartWorkspace();
  const auto registration = MakeRegistration();
  const Task<> held = clients->HoldNext();
  const Task<> running = registration->RegisterAsync();
  Wait(held);
  // Installed after the request is held, so that the next timer due on this clock is the end's own
  // wait for the registration.
  const auto clock = platform::async::VirtualClock::Install();
  const Task<> ended = service->EndWorkspaceAsync(false);
  const TimeSpan limit = TimeSpan::FromSeconds(ApiHttpClient::TimeoutSeconds);
  ASSERT_EQ(clock->NextDueIn(), limit);
  // One millisecond short of the limit the end still waits; the remaining millisecond lets it go
  // on. No real time passes for either step.
  clock->Advance(limit - TimeSpan::FromMilliseconds(1));
  EXPECT_FALSE(ended.IsCompleted());
  clock->Advance(TimeSpan::FromMilliseconds(1));
  Wait(ended);
  EXPECT_FALSE(service->HasWorkspace());
  EXPECT_THAT(Lines(), ::testing::Contains(HasSubstr("may be left on the server")));
  // Released after the workspace has ended: the create now lands, and nobody is left to delete it,
  // hence the one registration below.
  clients->Release();
  Wait(running);
  EXPECT_EQ(server->Registrations().size(), 1u);
}

// Once the workspace's end has begun, nothing registers for it: neither a call, nor a save, nor a
// new device token. Once it has ended, the next workspace registers again.
TEST_F(AsyncOperationsServiceTest, NoRegistrationPassStartsOnceAnEndHasBegun) {
  struct Case {
    const char* Name;
    std::function<Task<>(AsyncOperationsService&)> Trigger;
  };
  const Case cases[] = {
      {"a registration", [](AsyncOperationsService& r) { return r.RegisterAsync(); }},
      {"a save",
       [](AsyncOperationsService& r) { return r.SaveSettingsAsync(WithToken("token-2")); }},
      {"a device token",
       [](AsyncOperationsService& r) { return r.UpdateDeviceAsync("apns", "token-3", 2); }},
  };
  PutRecord(WithToken("token-1"));
  StartWorkspace();
  const auto registration = MakeRegistration();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HeldWork endWork;
    const auto ending = endWork.Hold(service->WorkspaceEnding());
    const Task<> ended = service->EndWorkspaceAsync(false);
    // From here on the end has begun and cannot finish, because its handler waits at the gate. The
    // trigger thus falls inside the end.
    Wait(endWork.Reached.GetTask());
    // The trigger must complete with the gate still closed. A call that waited for the whole end
    // would hang here, as the gate opens on the next line.
    Wait(c.Trigger(*registration));
    endWork.Gate.SetResult();
    Wait(ended);
    EXPECT_EQ(server->Registrations().size(), 0u);
    EXPECT_FALSE(StoredRecord().TextOne);
    EXPECT_EQ(registration->Mode(), RegistrationMode::Unregistered);

    // The sink keeps its notices across the cases, so the wait is for one more than it has now.
    // The registration left by this restart is what the next case's end deletes.
    const std::size_t told = sink->Modes().size();
    StartWorkspace();
    ASSERT_TRUE(sink->WaitFor(told + 1));
    EXPECT_EQ(sink->Modes().back(), RegistrationMode::Registered);
    EXPECT_EQ(server->Registrations().size(), 1u);
  }
}

// A start whose work ends while an end's handlers run does not start, so it registers nothing.
TEST_F(AsyncOperationsServiceTest, AStartWhoseWorkEndsWhileAnEndsHandlersRunRegistersNothing) {
  PutRecord(WithToken("token-1"));
  const auto registration = MakeRegistration();
  // Two gates fix the order: the start is held first, the end begins and is held too, then the
  // start's work finishes while the end is still running.
  HeldWork startWork;
  HeldWork endWork;
  const auto starting = startWork.Hold(service->WorkspaceStarting());
  const auto ending = endWork.Hold(service->WorkspaceEnding());
  // Atomic because the handler may run on another thread than the test's.
  std::atomic<bool> started{false};
  const auto startedEvent = service->WorkspaceStarted().Subscribe(
      [&](const platform::core::EventArgs&) { started = true; });
  const Task<> start = service->StartWorkspaceAsync(ServedWorkspace());
  Wait(startWork.Reached.GetTask());
  const Task<> ended = service->EndWorkspaceAsync(false);
  Wait(endWork.Reached.GetTask());
  startWork.Gate.SetResult();
  // The start fails with an invalid operation wrapped in a general error, and WorkspaceStarted
  // must not have been raised.
  EXPECT_EQ(FailureChain(start), "platform::core::Error > platform::core::InvalidOperationError");
  EXPECT_FALSE(started);
  // A start that raised WorkspaceStarted registers later: the wait lets the checks below see it.
  if (started) sink->WaitFor(2);
  endWork.Gate.SetResult();
  Wait(ended);
  EXPECT_EQ(server->Registrations().size(), 0u);
  // The end reports Unregistered although nothing had been registered; a Registered notice here
  // would mean the start got through.
  EXPECT_THAT(sink->Modes(), ElementsAre(RegistrationMode::Unregistered));
}

// A save while the end's deletion is on the wire, as the settings form saves when it is left:
// the end clears the registration's id and subjects in the record as saved, keeping the save.
TEST_F(AsyncOperationsServiceTest, AnEndKeepsTheSettingsSavedWhileItDeletesTheRegistration) {
  StartWorkspace();
  const auto registration = MakeRegistration();
  Wait(registration->UpdateDeviceAsync("apns", "token-1", 2));
  // Edited from the stored record, so the save carries the registration's id with it. The end has
  // to clear that id from what was saved.
  CoreRecord edited = StoredRecord();
  edited.ModeKey = "selected";
  edited.SubjectIds = std::vector<int64_t>{20, 30};
  // Asked for before the end begins, so the request that is held is the end's deletion.
  const Task<> held = clients->HoldNext();
  const Task<> ended = service->EndWorkspaceAsync(false);
  Wait(held);
  // The save stores at once; the registration it then asks for waits for the end.
  const Task<> saved = registration->SaveSettingsAsync(edited);
  // Lets the deletion go on once the edited record is in the store, so that the end finds the
  // user's changes there.
  HoldsWithin([&] { return StoredRecord().ModeKey == "selected"; });
  clients->Release();
  Wait(ended);
  Wait(saved);
  EXPECT_TRUE(server->Registrations().empty());
  const CoreRecord stored = StoredRecord();
  EXPECT_EQ(stored.ModeKey, "selected");
  EXPECT_FALSE(stored.TextOne);
  EXPECT_FALSE(stored.SubjectIds);
  // The device token is not part of what the end clears, so a later registration can send it
  // again.
  EXPECT_EQ(stored.TextTwo, "token-1");
}

// Whether the workspace ends in a sign-out.
class WorkspaceStaysOpenTest : public AsyncOperationsServiceTest,
                               public ::testing::WithParamInterface<bool> {};

// The ending handlers removed the registration, but the workspace's entry cannot be removed and
// the workspace stays open: it is registered again.
TEST_P(WorkspaceStaysOpenTest, AWorkspaceThatStaysOpenIsRegisteredAgain) {
  StartWorkspace();
  const auto registration = MakeRegistration();
  Wait(registration->UpdateDeviceAsync("apns", "token-1", 2));
  // The failure strikes when the workspace's entry is removed, by which time the ending handlers
  // have already deleted the registration.
  platform::cache::ObjectCache::Secure().FailNext(platform::cache::CacheOperation::Invalidate,
                                                  kWorkspace);
  EXPECT_THROW(Wait(GetParam() ? service->SignOutAsync(false) : service->EndWorkspaceAsync(false)),
               platform::cache::CacheStoreError);
  ASSERT_TRUE(service->HasWorkspace());
  // The exception arrives before the repeated registration need be complete, so the test waits for
  // the third notice: registered, unregistered, registered again.
  ASSERT_TRUE(sink->WaitFor(3));
  EXPECT_THAT(sink->Modes(),
              ElementsAre(RegistrationMode::Registered, RegistrationMode::Unregistered,
                          RegistrationMode::Registered));
  EXPECT_EQ(OnServer().TextTwo, "token-1");
  EXPECT_EQ(StoredRecord().TextOne, OnServer().TextOne);
}

// Runs the test twice, with false for a plain end and true for a sign-out.
INSTANTIATE_TEST_SUITE_P(EndAndSignOut, WorkspaceStaysOpenTest, ::testing::Bool());

TEST_F(AsyncOperationsServiceTest, ARefusedDeletionFailsTheUnregistrationAndKeepsTheRecord) {
  StartWorkspace();
  const auto registration = MakeRegistration();
  Wait(registration->UpdateDeviceAsync("apns", "token-1", 2));
  const std::string id = *OnServer().TextOne;
  // The path holds the registration's id, so the queued 503 meets this one deletion.
  server->Loopback().Enqueue("DELETE",
                             std::string(devserver::DevServer::ApiPath) + "/registrations/" + id,
                             platform::net::testing::Reply::Json(R"({"message":"busy"})", 503));
  EXPECT_THROW(Wait(registration->UnregisterAsync()), platform::core::Error);
  EXPECT_EQ(OnServer().TextOne, id);
  // The id has to stay in the record, as a later try needs it to name the registration. The mode
  // stays at Unregistering to mark the deletion as outstanding.
  EXPECT_EQ(StoredRecord().TextOne, id);
  EXPECT_EQ(registration->Mode(), RegistrationMode::Unregistering);
  EXPECT_THAT(Lines(), ::testing::Contains(::testing::AllOf(HasSubstr("503"), HasSubstr("busy"))));
}

TEST_F(AsyncOperationsServiceTest, BackgroundWorkResumesAnUnfinishedRegistration) {
  PutRecord(WithToken("token-1"));
  StartWorkspace();
  const auto registration = MakeRegistration();
  // A stored token without an id already reads as an unfinished registration. As the workspace was
  // started before the service was made, nothing has worked on it yet.
  EXPECT_EQ(registration->Mode(), RegistrationMode::Registering);
  Wait(work->RunAsync());
  // The notice is awaited before the server is read, so the check does not depend on the
  // background run covering the whole registration.
  ASSERT_TRUE(sink->WaitFor(1));
  EXPECT_EQ(OnServer().TextTwo, "token-1");
}

TEST_F(AsyncOperationsServiceTest, BackgroundWorkResumesAnUnfinishedUnregistration) {
  StartWorkspace();
  const auto registration = MakeRegistration();
  Wait(registration->UpdateDeviceAsync("apns", "token-1", 2));
  // Queued for one request: the first deletion is refused, and the one that the background work
  // sends is handled by the server.
  server->Loopback().Enqueue(
      "DELETE",
      std::string(devserver::DevServer::ApiPath) + "/registrations/" + *OnServer().TextOne,
      platform::net::testing::Reply::Json(R"({"message":"busy"})", 503));
  EXPECT_THROW(Wait(registration->UnregisterAsync()), platform::core::Error);
  ASSERT_EQ(registration->Mode(), RegistrationMode::Unregistering);
  // The earlier registration already left notices, so the wait below is for one beyond them.
  const std::size_t notified = sink->Modes().size();
  Wait(work->RunAsync());
  ASSERT_TRUE(sink->WaitFor(notified + 1));
  EXPECT_EQ(sink->Modes().back(), RegistrationMode::Unregistered);
  EXPECT_TRUE(server->Registrations().empty());
  EXPECT_FALSE(StoredRecord().TextOne);
}

TEST_F(AsyncOperationsServiceTest, ASaveWithoutTheUpdateLockIsNotedOnceAndRegisters) {
  StartWorkspace();
  const auto registration = MakeRegistration();
  // Counts the log lines with the note's wording; each find result adds 1 or 0.
  const auto notes = [this] {
    int count = 0;
    for (const auto& line : Lines())
      count += line.find("without the update lock") != std::string::npos;
    return count;
  };
  Wait(registration->SaveSettingsAsync(WithToken("token-1")));
  EXPECT_EQ(notes(), 1);
  EXPECT_EQ(OnServer().TextTwo, "token-1");

  Wait(registration->AcquireUpdateLockAsync());
  Wait(registration->SaveSettingsAsync(WithToken("token-2")));
  registration->ReleaseUpdateLock();
  // Still one: the save made between acquire and release added no note, yet it registered the new
  // token just as the first save did.
  EXPECT_EQ(notes(), 1);
  EXPECT_EQ(OnServer().TextTwo, "token-2");
}

TEST_F(AsyncOperationsServiceTest, AnUnpairedReleaseIsLoggedAndLeavesTheLockAsItWas) {
  const auto registration = MakeRegistration();
  // A release without an acquire is logged as a warning and does not throw.
  EXPECT_NO_THROW(registration->ReleaseUpdateLock());
  EXPECT_EQ(logs->Records().back().Level, platform::locator::LogLevel::Warn);
  Wait(registration->AcquireUpdateLockAsync());
  const Task<> second = registration->AcquireUpdateLockAsync();
  // Had the stray release added a free place, this second acquire would complete at once. Its
  // waiting shows that the lock still admits one holder.
  EXPECT_FALSE(second.IsCompleted());
  // Hands the lock to the waiting acquire; the last release then leaves it free again.
  registration->ReleaseUpdateLock();
  Wait(second);
  registration->ReleaseUpdateLock();
}

}  // namespace
}  // namespace velkaro::test
