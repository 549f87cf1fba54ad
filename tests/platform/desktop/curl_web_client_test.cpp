// Real transfers against a cpp-httplib server on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/desktop/curl_web_client.hpp"
#include "platform/headless/await.hpp"

namespace tinfold::platform {
namespace {

using namespace std::chrono_literals;

// Serves fixed answers on a thread of its own, so the client under test talks over a real socket.
// The routes are registered before the thread starts listening. The "/slow" handler blocks inside
// the server, which is why tearing down takes a fixed order: release the handler, stop the server,
// join the thread.
class LoopbackServer {
 public:
  LoopbackServer() {
    server.Get("/remote_config.json",
               [](const httplib::Request& request, httplib::Response& response) {
                 // The tag is set before the condition is looked at, so the 304 carries it as well
                 // as the 200; IfNoneMatchGivesNotModified reads it from the 304.
                 response.set_header("ETag", "\"v7\"");
                 if (request.get_header_value("If-None-Match") == "\"v7\"") {
                   response.status = 304;
                   return;
                 }
                 response.set_content("{\"gift_delay\":6}", "application/json");
               });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("no such thing", "text/plain");
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/remote_config.json");
    });
    server.Get("/to-a-file", [](const httplib::Request&, httplib::Response& response) {
      // Points from http to the file scheme. A client that followed it blindly would hand a local
      // file to the caller as if the server had sent it.
      response.set_redirect("file:///etc/hostname");
    });
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      // Holds the answer back until the test ends (or 10 s pass).
      std::unique_lock lock(mutex);
      // The predicate is tested before the first wait, so a request that comes in after the
      // release is answered at once, and a spurious wakeup does not end the wait early.
      released.wait_for(lock, 10s, [this] { return release; });
      response.set_content("late", "text/plain");
    });
    // A body of 100 bytes, once with its length announced and once in chunks.
    server.Get("/hundred", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(100, 'x'), "application/octet-stream");
    });
    server.Get("/hundred-chunked", [](const httplib::Request&, httplib::Response& response) {
      // Without an announced length the client learns the size only while reading. Ten writes of
      // 10 bytes give the same 100 bytes as "/hundred", and done() marks the end of the body.
      response.set_chunked_content_provider("application/octet-stream",
                                            [](std::size_t, httplib::DataSink& sink) {
                                              for (int i = 0; i < 10; ++i) {
                                                sink.write(std::string(10, 'x').data(), 10);
                                              }
                                              sink.done();
                                              return true;
                                            });
    });
    // Echoes method, query parameter, content type and body in one line, so a single comparison in
    // the test covers the four parts of the request.
    server.Patch(
        "/pictures.json", [](const httplib::Request& request, httplib::Response& response) {
          response.set_content(request.method + " " + request.get_param_value("auth") + " " +
                                   request.get_header_value("Content-Type") + " " + request.body,
                               "text/plain");
        });
    // The system picks a free port. It is bound and stored before the thread starts, so Url() is
    // right as soon as the constructor returns.
    port = server.bind_to_any_port("127.0.0.1");
    // The loop after this holds the constructor until the server runs, so a test can send its
    // first request without a race against the thread's start.
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LoopbackServer() {
    {
      // The flag changes under the mutex: otherwise a handler that has just seen it false, but
      // does not sleep yet, would miss the notification and hold up the shutdown until its 10 s
      // are over.
      std::lock_guard lock(mutex);
      release = true;
    }
    released.notify_all();
    // Stopping makes listen_after_bind() return, which lets the join finish. A std::thread
    // destroyed while still joinable would terminate the whole test program.
    server.stop();
    thread.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }

 private:
  httplib::Server server;
  int port = 0;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
};

// A port on which nothing listens: bound but never listening, so it stays ours.
class RefusingPort {
 public:
  RefusingPort() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system chooses a free one when the socket is bound.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Goes in as the room available and comes back as the length used. The call after it replaces
    // the 0 in the address with the port the system chose.
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
  }
  // Gives the port back, so the object has to live until the request against it has ended.
  ~RefusingPort() { ::close(fd); }
  int port = 0;

 private:
  int fd = -1;
};

// Members are destroyed in reverse order: the client goes first, then the runner it works on, then
// the server. Moving the client above the runner would leave it with a reference to a dead object.
class CurlWebClientTest : public ::testing::Test {
 protected:
  LoopbackServer server;
  PooledTaskRunner runner{2};
  CurlWebClient web{runner};

  // Turns the callback interface into a plain return value. The request is taken by value, so a
  // test can change its own copy and send it again.
  WebResult Send(WebRequest request) {
    return Await<WebResult>(runner, [&](auto done) { web.Send(request, done); });
  }
  WebResult Get(const std::string& url) {
    WebRequest request;
    request.Url = url;
    return Send(request);
  }
};

TEST_F(CurlWebClientTest, AnOkAnswerCarriesBodyAndETag) {
  auto result = Get(server.Url("/remote_config.json"));
  ASSERT_TRUE(result) << result.error().Message;
  EXPECT_EQ(result->Status, 200);
  EXPECT_EQ(result->Text(), "{\"gift_delay\":6}");
  // Asked for in lower case although the server sends "ETag": header names are matched without
  // regard to case.
  EXPECT_EQ(result->Header("etag"), "\"v7\"");
  EXPECT_EQ(result->Header("Content-Type"), "application/json");
}

TEST_F(CurlWebClientTest, ABodyBeyondTheLimitIsRefused) {
  for (const char* path : {"/hundred", "/hundred-chunked"}) {
    WebRequest request;
    request.Url = server.Url(path);
    // The limit is inclusive: a body of 100 bytes fails with 99 and passes with 100. Both routes
    // are tried because an announced length can be refused up front, while a chunked body has to
    // be counted as it arrives.
    request.MaxBodyBytes = 99;
    auto refused = Send(request);
    ASSERT_FALSE(refused) << path;
    EXPECT_EQ(refused.error().Kind, WebErrorKind::Network) << path;
    EXPECT_NE(refused.error().Message.find("larger than 99 bytes"), std::string::npos)
        << refused.error().Message;
    request.MaxBodyBytes = 100;
    auto whole = Send(request);
    ASSERT_TRUE(whole) << path << ": " << whole.error().Message;
    EXPECT_EQ(whole->Body.size(), 100u);
  }
}

TEST_F(CurlWebClientTest, IfNoneMatchGivesNotModified) {
  WebRequest request;
  request.Url = server.Url("/remote_config.json");
  request.Headers.push_back({"If-None-Match", "\"v7\""});
  auto result = Send(request);
  ASSERT_TRUE(result) << result.error().Message;
  // A 304 arrives as a result, not as an error, with an empty body. Callers that send a tag must
  // therefore look at Status before they use the body.
  EXPECT_EQ(result->Status, 304);
  EXPECT_TRUE(result->Body.empty());
  EXPECT_EQ(result->Header("ETag"), "\"v7\"");
}

TEST_F(CurlWebClientTest, AnErrorStatusIsAnHttpErrorWithItsAnswer) {
  auto result = Get(server.Url("/missing?auth=SECRET-TOKEN"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().Kind, WebErrorKind::Http);
  EXPECT_TRUE(result.error().IsHttp());
  EXPECT_EQ(result.error().Status(), 404);
  // The server's answer travels inside the error, so a caller can still read the body of a 404.
  EXPECT_EQ(result.error().Response.Text(), "no such thing");
  // The address holds the auth parameter, and messages may end up in logs, so the message must not
  // quote it.
  EXPECT_EQ(result.error().Message.find("SECRET"), std::string::npos);
}

TEST_F(CurlWebClientTest, ARefusedPortIsANetworkError) {
  RefusingPort refusing;
  auto result = Get("http://127.0.0.1:" + std::to_string(refusing.port) + "/x");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().Kind, WebErrorKind::Network);
  EXPECT_TRUE(result.error().IsConnection());
  // No answer came, so there is no status to report and 0 stands in for it.
  EXPECT_EQ(result.error().Status(), 0);
}

TEST_F(CurlWebClientTest, ASlowServerRunsIntoTheTimeout) {
  WebRequest request;
  request.Url = server.Url("/slow");
  // The server would hold the answer for 10 s. The bound of 5 s below lies between the two, so it
  // is met only when the client itself gives up.
  request.Timeout = 300ms;
  auto started = std::chrono::steady_clock::now();
  auto result = Send(request);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().Kind, WebErrorKind::Timeout);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST_F(CurlWebClientTest, CancellingStopsATransferInFlight) {
  CancellationSource source;
  WebRequest request;
  request.Url = server.Url("/slow");
  request.Cancellation = source.Token();
  std::optional<WebResult> result;
  // Sent directly and not through Send(), which would block here until the result is in and leave
  // no moment to cancel.
  web.Send(request, [&](WebResult r) { result = std::move(r); });
  // Gives the request time to reach the server, so that the cancellation meets a transfer under
  // way and not one still waiting to start.
  std::this_thread::sleep_for(100ms);
  source.Cancel();
  auto cancelled = std::chrono::steady_clock::now();
  runner.RunUntil([&] { return result.has_value(); });
  ASSERT_FALSE(*result);
  EXPECT_EQ(result->error().Kind, WebErrorKind::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 5s);
}

TEST_F(CurlWebClientTest, AnAlreadyCancelledRequestDoesNotGoOut) {
  CancellationSource source;
  source.Cancel();
  WebRequest request;
  request.Url = server.Url("/remote_config.json");
  request.Cancellation = source.Token();
  // This route answers at once, so a Cancelled error here shows that the token counted and not
  // that the server was slow.
  auto result = Send(request);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().Kind, WebErrorKind::Cancelled);
}

TEST_F(CurlWebClientTest, RedirectsAreFollowedButNeverIntoLocalFiles) {
  auto moved = Get(server.Url("/moved"));
  ASSERT_TRUE(moved) << moved.error().Message;
  EXPECT_EQ(moved->Text(), "{\"gift_delay\":6}");
  EXPECT_EQ(moved->Header("ETag"), "\"v7\"");
  EXPECT_FALSE(moved->Header("Location"));  // the redirect's own headers are dropped

  auto toFile = Get(server.Url("/to-a-file"));
  ASSERT_FALSE(toFile);
  // The refused redirect is reported like a failed connection, and no content of the file comes
  // back.
  EXPECT_EQ(toFile.error().Kind, WebErrorKind::Network);
}

TEST_F(CurlWebClientTest, APatchSendsItsBodyAndHeaders) {
  WebRequest request;
  request.Method = "PATCH";
  request.Url = server.Url("/pictures.json?auth=abc");
  request.Headers.push_back({"Content-Type", "application/json"});
  std::string body = "{\"a/like\":{\".sv\":{\"increment\":1}}}";
  request.Body.assign(body.begin(), body.end());
  auto result = Send(request);
  ASSERT_TRUE(result) << result.error().Message;
  // The server's echo is built from what it parsed, so this also shows that the query survived and
  // the body was not re-encoded.
  EXPECT_EQ(result->Text(), "PATCH abc application/json " + body);
}

TEST_F(CurlWebClientTest, DestroyingTheClientAbortsTransfersWithoutCallingBack) {
  bool called = false;
  auto started = std::chrono::steady_clock::now();
  {
    // The inner scope ends with the transfer still waiting on "/slow"; the time check after it
    // shows that the destructor does not sit out the server's 10 s.
    CurlWebClient shortLived(runner);
    shortLived.Get(server.Url("/slow"), [&](WebResult) { called = true; });
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  // Runs whatever is still queued for the main thread, so a callback posted during destruction
  // would show up in the next check.
  runner.Queue().Drain();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tinfold::platform
