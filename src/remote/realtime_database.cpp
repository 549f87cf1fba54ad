/*
 * Reads and updates database nodes over HTTP. Get and Patch both go through Send, which takes a
 * token from the session, builds the request and repeats it at most once after a 401. The request
 * is built anew for each attempt, because its URL carries the token and sending moves it away.
 */
#include "remote/realtime_database.hpp"

#include <utility>

namespace tinfold::content {

RealtimeDatabase::RealtimeDatabase(platform::WebClient& web, IdentitySession& session,
                                   std::string baseUrl, std::chrono::milliseconds timeout)
    : web(web), session(session), baseUrl(std::move(baseUrl)), timeout(timeout) {}

platform::Task<platform::WebResult> RealtimeDatabase::Send(std::string method, std::string path,
                                                           std::string body, std::size_t maxBytes) {
  auto token = co_await session.IdToken();
  for (int attempt = 0;; ++attempt) {
    if (!token) {
      // A missing token is reported as a network error with the session's message, so callers
      // handle one error type.
      co_return std::unexpected(
          platform::WebError{platform::WebErrorKind::Network, token.error().Message, {}});
    }
    platform::WebRequest request;
    request.Method = method;
    // The path goes in as given; only the token is encoded.
    request.Url = baseUrl + path + ".json?auth=" + PercentEncode(*token);
    // A write need not echo what it wrote: the answer is 204 and empty.
    if (method != "GET") request.Url += "&print=silent";
    if (!body.empty()) {
      request.Headers = {{"Content-Type", "application/json"}};
      request.Body.assign(body.begin(), body.end());
    }
    request.Timeout = timeout;
    request.MaxBodyBytes = maxBytes;
    request.Cancellation = co_await platform::Cancellation();
    auto answer = co_await web.Send(std::move(request));
    bool expired = !answer && answer.error().IsHttp() && answer.error().Status() == 401;
    // A second 401 is returned like any other answer, which ends the loop.
    if (!expired || attempt > 0) co_return answer;
    token = co_await session.RenewIdToken();
  }
}

platform::Task<Result<std::string>> RealtimeDatabase::Get(std::string path, std::size_t maxBytes) {
  auto answer = co_await Send("GET", std::move(path), {}, maxBytes);
  if (!answer) co_return Fail(answer.error().Message);
  co_return answer->Text();
}

platform::Task<Result<void>> RealtimeDatabase::Patch(std::string update) {
  // The empty path addresses the root, so the update's keys are paths from there.
  auto answer = co_await Send("PATCH", "", std::move(update), 1024 * 1024);
  if (!answer) co_return Fail(answer.error().Message);
  co_return Result<void>{};
}

}  // namespace tinfold::content
