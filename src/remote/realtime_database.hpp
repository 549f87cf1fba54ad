#pragma once

#include <chrono>
#include <string>

#include "platform/result.hpp"
#include "platform/task.hpp"
#include "platform/web_client.hpp"
#include "remote/identity_session.hpp"

namespace tinfold::content {

// The realtime database's REST interface, every request signed with the session's ID
// token. A 401 means the token ran out: it is renewed once and the request repeated.
class RealtimeDatabase {
 public:
  RealtimeDatabase(platform::WebClient& web, IdentitySession& session, std::string baseUrl,
                   std::chrono::milliseconds timeout);

  // The JSON text of the node at `path` ("pictures", "devices/UID/batch"); "null" when
  // absent. An answer longer than `maxBytes` fails.
  platform::Task<Result<std::string>> Get(std::string path, std::size_t maxBytes);
  // One multi-path update (a JSON object of path → value), applied all or nothing.
  platform::Task<Result<void>> Patch(std::string update);

 private:
  platform::Task<platform::WebResult> Send(std::string method, std::string path, std::string body,
                                           std::size_t maxBytes);

  platform::WebClient& web;
  IdentitySession& session;
  std::string baseUrl;  // ending in '/'
  std::chrono::milliseconds timeout;
};

}  // namespace tinfold::content
