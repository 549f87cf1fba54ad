#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/tasks.hpp"
#include "platform/web_client.hpp"

namespace tinfold::platform {

// Serves canned answers by address, for unit tests. Answers arrive through the
// runner's main queue, never inside Send, as real ones do. Header-only and standard
// C++, so core tests can use it in builds without the platform libraries.
class FakeWebClient final : public WebClient {
 public:
  using WebClient::Send;
  using Handler = std::function<WebResult(const WebRequest&)>;

  explicit FakeWebClient(TaskRunner& runner) : runner(runner) {}

  // Every request for exactly this address gets `result`.
  void Serve(const std::string& url, WebResult result) {
    handlers[url] = [result = std::move(result)](const WebRequest&) { return result; };
  }
  // Every request for exactly this address is answered by `handler` (on the main thread).
  void Serve(const std::string& url, Handler handler) { handlers[url] = std::move(handler); }
  // Addresses without an answer of their own; by default a network error.
  void ServeOthers(Handler handler) { fallback = std::move(handler); }

  // Every request made, in order.
  const std::vector<WebRequest>& Requests() const { return requests; }

  void Send(WebRequest request, std::function<void(WebResult)> done) override {
    requests.push_back(request);
    WebResult result = Answer(request);
    runner.PostToMain([done = std::move(done), result = std::move(result)]() mutable {
      done(std::move(result));
    });
  }

  static WebResult Ok(std::string text, std::vector<WebHeader> headers = {}, int status = 200) {
    WebResponse response;
    response.Status = status;
    response.Headers = std::move(headers);
    response.Body.assign(text.begin(), text.end());
    return response;
  }
  static WebResult HttpError(int status, std::string text = {}) {
    WebError error{WebErrorKind::Http, "HTTP " + std::to_string(status), {}};
    error.Response.Status = status;
    error.Response.Body.assign(text.begin(), text.end());
    return std::unexpected(std::move(error));
  }
  static WebResult Failure(WebErrorKind kind = WebErrorKind::Network,
                           std::string message = "no connection") {
    return std::unexpected(WebError{kind, std::move(message), {}});
  }

 private:
  WebResult Answer(const WebRequest& request) const {
    if (request.Cancellation.IsCancellationRequested()) {
      return Failure(WebErrorKind::Cancelled, "cancelled");
    }
    WebResult result = Failure(WebErrorKind::Network, "nothing served at " + request.Url);
    if (auto it = handlers.find(request.Url); it != handlers.end()) {
      result = it->second(request);
    } else if (fallback) {
      result = fallback(request);
    }
    if (result && request.MaxBodyBytes > 0 && result->Body.size() > request.MaxBodyBytes) {
      return Failure(WebErrorKind::Network, "answer larger than the limit");
    }
    return result;
  }

  TaskRunner& runner;
  std::map<std::string, Handler> handlers;
  Handler fallback;
  std::vector<WebRequest> requests;
};

}  // namespace tinfold::platform
