/*
 * Checks the simulated system services an app talks to: the notification center, the application's
 * badge and push registration, the connectivity state and the reading of the routing table. The
 * center, the application and the connectivity are shared by the whole process. The fixture
 * therefore resets the first two after each of its tests, and the connectivity test ends in the
 * state it began with.
 */
#include "platform/ios/app/NotificationCenter.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "TestAppDelegate.h"
#include "platform/core/Error.h"
#include "platform/ios/app/Application.h"
#include "platform/ios/app/Connectivity.h"
#include "platform/ios/app/DefaultRouteMonitor.h"

namespace platform::ios {
namespace {

class NotificationCenterTest : public ::testing::Test {
 protected:
  // The framework calls this after a failed assertion too, so what one test has set does not reach
  // the next.
  void TearDown() override {
    NotificationCenter::Current().Reset();
    Application::Shared().Reset();
  }
  NotificationCenter& center = NotificationCenter::Current();
};

TEST_F(NotificationCenterTest, AnswersAuthorizationOnAnotherThread) {
  struct Answer {
    bool granted;
    std::optional<std::string> error;
    std::thread::id thread;
  };
  // Blocks until the callback has run. The callback holds the promise by reference, which works
  // because the promise is still in scope during the wait. It may be called only once for each
  // request, since a promise takes a single value.
  const auto ask = [this] {
    std::promise<Answer> answer;
    center.RequestAuthorization(
        AuthorizationOptions::Badge | AuthorizationOptions::Sound | AuthorizationOptions::Alert,
        [&](bool granted, std::optional<std::string> error) {
          answer.set_value({granted, error, std::this_thread::get_id()});
        });
    return answer.get_future().get();
  };
  const Answer granted = ask();
  EXPECT_TRUE(granted.granted);
  EXPECT_NE(granted.thread, std::this_thread::get_id());
  center.SetAuthorizationAnswer(false, "denied by the user");
  const Answer refused = ask();
  EXPECT_FALSE(refused.granted);
  EXPECT_EQ(refused.error, "denied by the user");
  // The three options are separate bits that add up to 7. A request is recorded whether it is
  // granted or refused.
  EXPECT_EQ(center.AuthorizationRequests(), (std::vector<int>{7, 7}));
}

TEST_F(NotificationCenterTest, CategoriesReplaceEarlierOnesOnePerIdentifier) {
  const NotificationAction heat{"heat", "Heat", NotificationAction::OptionForeground};
  const NotificationAction health{"health", "Health", NotificationAction::OptionForeground};
  center.SetNotificationCategories({NotificationCategory{"old-category", {heat}, {}, 0}});
  // The new set replaces the old one as a whole, so "old-category" goes. "heat-category" is given
  // twice and the later entry wins: two categories remain, and this one has the health action.
  center.SetNotificationCategories(
      {NotificationCategory{"heat-category", {heat}, {}, 0},
       NotificationCategory{"heat-health-category", {heat, health}, {}, 1},
       NotificationCategory{"heat-category", {health}, {}, 1}});
  const std::vector<NotificationCategory> categories = center.NotificationCategories();
  ASSERT_EQ(categories.size(), 2u);
  EXPECT_FALSE(center.CategoryFor("old-category"));
  EXPECT_EQ(center.CategoryFor("heat-category")->Actions,
            (std::vector<NotificationAction>{health}));
  EXPECT_EQ(center.CategoryFor("heat-health-category")->Actions,
            (std::vector<NotificationAction>{heat, health}));
  // Identifiers are compared in full; "category", though a part of both names, finds nothing.
  EXPECT_FALSE(center.CategoryFor("category"));
}

TEST_F(NotificationCenterTest, KeepsItsDelegateAlive) {
  std::weak_ptr<tests::RecordingCenterDelegate> watched;
  {
    auto delegate = std::make_shared<tests::RecordingCenterDelegate>();
    watched = delegate;
    center.SetDelegate(delegate);
  }
  // The local pointer is gone, so only the center can be keeping the delegate alive. Setting null
  // then drops that last reference.
  EXPECT_FALSE(watched.expired());
  center.SetDelegate(nullptr);
  EXPECT_TRUE(watched.expired());
}

TEST_F(NotificationCenterTest, ClearingCountsAndEmptiesTheLists) {
  center.AddDelivered(Notification{core::DateTime::UtcNow(), NotificationRequest{"a", {}}});
  center.AddPending(NotificationRequest{"b", {}});
  center.RemoveAllDeliveredNotifications();
  center.RemoveAllPendingNotificationRequests();
  EXPECT_TRUE(center.DeliveredNotifications().empty());
  EXPECT_TRUE(center.PendingRequests().empty());
  EXPECT_EQ(center.DeliveredRemovals(), 1);
  EXPECT_EQ(center.PendingRemovals(), 1);
}

TEST_F(NotificationCenterTest, TheApplicationRecordsBadgeWritesAndRegistersOnTheMainThreadOnly) {
  Application& application = Application::Shared();
  application.SetBadgeNumber(1);
  application.SetBadgeNumber(0);
  // Writes are kept in order as a history, so the 1 remains visible after the 0 has replaced it.
  EXPECT_EQ(application.BadgeWrites(), (std::vector<int64_t>{1, 0}));
  int observed = 0;
  application.SetRemoteRegistrationObserver([&] { ++observed; });
  application.RegisterForRemoteNotifications();
  std::exception_ptr offMain;
  std::thread([&] {
    // An exception that leaves a thread's function ends the process, so it is caught here and
    // thrown again on the test's thread, where its type can be checked.
    try {
      application.RegisterForRemoteNotifications();
    } catch (...) {
      offMain = std::current_exception();
    }
  }).join();
  EXPECT_THROW(std::rethrow_exception(offMain), core::InvalidOperationError);
  // The refused call leaves no trace: neither the count nor the observer goes beyond the one
  // registration made on the main thread.
  EXPECT_EQ(application.RemoteNotificationRegistrations(), 1);
  EXPECT_EQ(observed, 1);
}

TEST(ConnectivityTest, RaisesOnlyRealChanges) {
  Connectivity& connectivity = Connectivity::Current();
  std::vector<bool> seen;
  const core::Connection connection = connectivity.ConnectivityChanged().Subscribe(
      [&](const ConnectivityChangedArgs& args) { seen.push_back(args.IsConnected); });
  // The state starts as connected, so this call raises nothing, and neither does the second false.
  // Of the four calls two change the state, which gives {false, true}.
  connectivity.SetConnected(true);
  connectivity.SetConnected(false);
  connectivity.SetConnected(false);
  connectivity.SetConnected(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace platform::ios

namespace platform::ios {
namespace {

TEST(DefaultRouteMonitorTest, FindsAnUpDefaultRouteInTheRoutingTable) {
  const std::string header =
      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  struct Case {
    const char* rows;
    bool connected;
  };
  // A row counts when its destination is all zeros and the lowest bit of its hexadecimal flags,
  // "up", is set. 0003 has that bit; 0002 does not. The second row is up but leads to one network
  // only. A row that cannot be read, or flags that are not hexadecimal, count as no route and
  // raise no error.
  const Case cases[] = {
      {"eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", true},
      {"eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", false},
      {"eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", false},
      {"", false},
      {"garbage\n", false},
      {"eth0\t00000000\t0101A8C0\tzz\t0\t0\t100\t00000000\t0\t0\t0\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultRouteMonitor::HasDefaultRoute(header + c.rows), c.connected) << c.rows;
  }
}

}  // namespace
}  // namespace platform::ios
