#pragma once

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cancellation.hpp"
#include "platform/file_system.hpp"
#include "platform/task.hpp"

namespace tinfold::platform {

struct WebHeader {
  std::string Name{};
  std::string Value{};
};

inline bool HeaderNameEquals(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// What a server answered: any status below 400 (304 Not Modified included).
struct WebResponse {
  int Status = 0;  // 200 for file:// reads
  std::vector<WebHeader> Headers{};
  Bytes Body{};

  std::string Text() const { return std::string(Body.begin(), Body.end()); }
  // The first header of that name, compared without regard to case ("ETag" = "etag").
  std::optional<std::string> Header(std::string_view name) const {
    for (const auto& h : Headers) {
      if (HeaderNameEquals(h.Name, name)) return h.Value;
    }
    return std::nullopt;
  }
};

enum class WebErrorKind {
  Network,    // no answer: refused, unreachable, name not resolved, broken transfer, missing file
  Timeout,    // the connect or the total timeout passed
  Cancelled,  // the request's cancellation token was set
  Http,       // the server answered with a status of 400 or more
};

struct WebError {
  WebErrorKind Kind = WebErrorKind::Network;
  std::string Message{};   // fit for a log line: no query string, no key
  WebResponse Response{};  // Http only: the status, headers and body of the answer

  bool IsHttp() const { return Kind == WebErrorKind::Http; }
  // A failure to get any answer (network, timeout, cancellation).
  bool IsConnection() const { return Kind != WebErrorKind::Http; }
  int Status() const { return Response.Status; }
};

using WebResult = std::expected<WebResponse, WebError>;

struct WebRequest {
  std::string Url{};  // http://, https:// or file://
  std::string Method = "GET";
  std::vector<WebHeader> Headers{};  // e.g. {"If-None-Match", etag}
  Bytes Body{};                      // sent for POST, PUT and PATCH
  std::chrono::milliseconds ConnectTimeout{10000};
  std::chrono::milliseconds Timeout{30000};  // the whole transfer; 0: none
  CancellationToken Cancellation{};
  // An answer whose body would be larger fails as a Network error; 0: no limit.
  std::size_t MaxBodyBytes = 0;
};

// Web requests. The transfer runs on a worker; `done` runs on the main thread,
// exactly once, also after cancellation. Redirects are followed.
class WebClient {
 public:
  virtual ~WebClient() = default;

  virtual void Send(WebRequest request, std::function<void(WebResult)> done) = 0;

  void Get(std::string url, std::function<void(WebResult)> done) {
    WebRequest request;
    request.Url = std::move(url);
    Send(std::move(request), std::move(done));
  }

  // Awaitable forms for coroutine flows (platform/task.hpp).
  CallbackAwaiter<WebResult> Send(WebRequest request) {
    return FromCallback<WebResult>([this, request = std::move(request)](auto done) mutable {
      Send(std::move(request), done);
    });
  }
  CallbackAwaiter<WebResult> Get(std::string url) {
    WebRequest request;
    request.Url = std::move(url);
    return Send(std::move(request));
  }
};

}  // namespace tinfold::platform
