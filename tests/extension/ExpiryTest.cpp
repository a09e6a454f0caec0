/*
 * Runs the notification service against its expiry call at three moments: while the
 * acknowledgement is being sent, before a request arrives, and on another thread during the
 * rewrite. Each test counts the calls of the content handler, which must come to one however often
 * expiry is signalled. The same push serves them all, so a rewritten content is known by its body,
 * category and badge.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/extension/ServiceFixture.h"

namespace velkaro::extension::tests {
namespace {

using platform::ios::NotificationContent;

const std::string Push =
    R"({"aps":{"alert":{"title":"T","body":"push body"},"badge":9},"type":"compositeAlertV1",)"
    R"("heatAlerts":{"count":2,"expiresAfter":"2026-03-01T08:30:05.250Z"},)"
    R"("scheduledNotificationIds":"1","installationId":"inst-1"})";

using ExpiryTest = ServiceFixture;

TEST_F(ExpiryTest, ExpiryDuringTheAcknowledgementDeliversTheBestAttemptOnce) {
  // The sender needs the service it is passed to, so it captures this pointer by reference; it
  // must be set before the request comes in.
  NotificationService* running = nullptr;
  NotificationService service(
      [&running](platform::ios::MutableUrlRequest, platform::ios::DataTaskCompletion) {
        running->ServiceExtensionTimeWillExpire();
      });
  running = &service;
  std::vector<NotificationContent> delivered;
  service.DidReceiveNotificationRequest(
      platform::ios::NotificationRequest::WithNewIdentifier(PushContent(Push)),
      [&delivered](const NotificationContent& content) { delivered.push_back(content); });
  service.ServiceExtensionTimeWillExpire();

  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].Body, "Heat alerts: 2");
  EXPECT_EQ(delivered[0].CategoryIdentifier, "heat-category");
  // The badge is the heat alert count, 2, in place of the payload's 9.
  EXPECT_EQ(delivered[0].Badge, 2);
  EXPECT_TRUE(Logged("Velkaro HandleCompositeAlertV1 finished..."));
}

TEST_F(ExpiryTest, ExpiryBeforeAnyRequestDeliversNothing) {
  NotificationService service = RecordingService();
  // With no request there is no handler to call, and this early expiry must not use up the
  // delivery of the request that follows.
  service.ServiceExtensionTimeWillExpire();
  std::vector<NotificationContent> delivered;
  service.DidReceiveNotificationRequest(
      platform::ios::NotificationRequest::WithNewIdentifier(PushContent(Push)),
      [&delivered](const NotificationContent& content) { delivered.push_back(content); });
  EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(ExpiryTest, ExpiryRacingTheRewriteDeliversOneWholeContent) {
  const NotificationContent original = PushContent(Push);
  for (int round = 0; round < 50; ++round) {
    NotificationService service = RecordingService();
    std::atomic<int> deliveries = 0;
    NotificationContent delivered;
    std::atomic<bool> started = false;
    std::thread rewrite([&] {
      started = true;
      service.DidReceiveNotificationRequest(
          platform::ios::NotificationRequest::WithNewIdentifier(original),
          [&](const NotificationContent& content) {
            // Only the first content is kept; a second delivery still raises the count, which
            // fails the round.
            if (deliveries++ == 0) delivered = content;
          });
    });
    while (!started) std::this_thread::yield();
    // The flag tells only that the thread runs, so expiry may fall before, during or after the
    // rewrite, differently from round to round.
    service.ServiceExtensionTimeWillExpire();
    rewrite.join();
    service.ServiceExtensionTimeWillExpire();

    ASSERT_EQ(deliveries, 1) << "round " << round;
    // Either outcome is valid, but not a mixture, such as the new body with the old badge 9.
    if (delivered.Body == original.Body) {
      EXPECT_EQ(delivered, original) << "round " << round;
    } else {
      EXPECT_EQ(delivered.Body, "Heat alerts: 2") << "round " << round;
      EXPECT_EQ(delivered.CategoryIdentifier, "heat-category") << "round " << round;
      EXPECT_EQ(delivered.Badge, 2) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace velkaro::extension::tests
