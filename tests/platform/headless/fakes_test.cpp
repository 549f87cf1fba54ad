/*
 * Checks two test doubles: a web client that answers from a table of URLs, and a clock that a test
 * moves by hand. Web answers arrive through the task runner rather than inside the call, so the
 * test waits for them with Await. Requests are also recorded in order, which the last checks rely
 * on. The clock keeps wall time and monotonic time apart.
 */
#include <gtest/gtest.h>

#include "platform/headless/await.hpp"
#include "platform/headless/fake_web_client.hpp"
#include "platform/headless/virtual_clock.hpp"

namespace tinfold::platform {
namespace {

using namespace std::chrono;

TEST(FakeWebClient, ServesCannedAnswersThroughTheMainQueue) {
  PooledTaskRunner runner(1);
  FakeWebClient web(runner);
  web.Serve("http://c/remote_config.json", FakeWebClient::Ok("{}", {{"ETag", "\"1\""}}));
  web.Serve("http://c/missing", FakeWebClient::HttpError(404));
  // This answer is computed from the request. at(0) throws without a header, so callers of this
  // URL must send one.
  web.Serve("http://c/echo", [](const WebRequest& request) {
    return FakeWebClient::Ok(request.Method + " " + request.Headers.at(0).Value);
  });

  bool inline_ = false;
  web.Get("http://c/remote_config.json", [&](WebResult) { inline_ = true; });
  // Get has returned without running the callback. The callback writes to a local, so inline_ must
  // outlive the later waits.
  EXPECT_FALSE(inline_);

  auto get = [&](WebRequest request) {
    return Await<WebResult>(runner, [&](auto done) { web.Send(request, done); });
  };
  auto ok = get({.Url = "http://c/remote_config.json"});
  EXPECT_EQ(ok.value().Text(), "{}");
  // Served as "ETag" and found as "etag": header lookup ignores case.
  EXPECT_EQ(ok.value().Header("etag"), "\"1\"");
  EXPECT_EQ(get({.Url = "http://c/missing"}).error().Status(), 404);
  // A URL with no entry fails as a network error, unlike the served 404, which carries a status.
  EXPECT_EQ(get({.Url = "http://c/other"}).error().Kind, WebErrorKind::Network);
  auto echoed =
      get({.Url = "http://c/echo", .Method = "PATCH", .Headers = {{"If-None-Match", "x"}}});
  EXPECT_EQ(echoed.value().Text(), "PATCH x");

  CancellationSource cancelled;
  cancelled.Cancel();
  auto result = get({.Url = "http://c/remote_config.json", .Cancellation = cancelled.Token()});
  EXPECT_EQ(result.error().Kind, WebErrorKind::Cancelled);

  // One Get and five calls of get make six: failed and cancelled requests are recorded too. The
  // PATCH was the fifth, hence index 4.
  ASSERT_EQ(web.Requests().size(), 6u);
  EXPECT_EQ(web.Requests()[4].Method, "PATCH");
}

TEST(VirtualClock, MovesOnlyWhenTold) {
  VirtualClock clock(sys_days{2021y / May / 3} + 10h, hours(3));
  auto start = clock.Now();
  EXPECT_EQ(start.Utc, sys_days{2021y / May / 3} + 10h);
  EXPECT_EQ(start.UtcOffset, hours(3));
  EXPECT_EQ(start.Local().time_since_epoch(), (sys_days{2021y / May / 3} + 13h).time_since_epoch());
  EXPECT_EQ(clock.Now().Utc, start.Utc);

  clock.Advance(hours(12) + milliseconds(5));
  EXPECT_EQ(clock.Now().Utc - start.Utc, hours(12) + milliseconds(5));
  // Monotonic time counts from zero, so it equals the total advanced.
  EXPECT_EQ(clock.Monotonic(), hours(12) + milliseconds(5));

  // The wall clock may be set back; monotonic time stays.
  clock.SetWallTime(start.Utc - hours(24));
  clock.SetUtcOffset(minutes(-150));
  EXPECT_EQ(clock.Now().Utc, start.Utc - hours(24));
  // The wall clock now stands a day before start.Utc, yet the new offset applies to that later
  // instant as well.
  EXPECT_EQ(clock.UtcOffsetAt(start.Utc), minutes(-150));
  EXPECT_EQ(clock.Monotonic(), hours(12) + milliseconds(5));
}

}  // namespace
}  // namespace tinfold::platform
