#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "platform/preferences.hpp"
#include "platform/result.hpp"
#include "platform/task.hpp"
#include "platform/web_client.hpp"

namespace tinfold::content {

// Where the identity service and the token service answer, and how long a call may take.
struct IdentityEndpoints {
  std::string IdentityUrl;  // ending in '/'
  std::string TokenUrl;     // ending in '/'
  std::string ApiKey;       // secret: sent, never logged
  std::chrono::milliseconds Timeout{15000};
};

// The device's anonymous identity. It signs up once; the user id and the refresh token
// stay in the preferences, so every later run is the same user. The short-lived ID token
// that database requests carry is kept in memory only and refreshed when it runs out.
class IdentitySession {
 public:
  static constexpr const char* UserIdKey = "auth_uid";
  static constexpr const char* RefreshTokenKey = "auth_refresh";
  // A token this close to its end is refreshed before use.
  static constexpr std::chrono::seconds ExpiryMargin{60};

  IdentitySession(platform::WebClient& web, platform::Preferences& preferences,
                  const platform::Clock& clock, IdentityEndpoints endpoints);

  // True when an earlier run signed up (the identity may still be refused later).
  bool HasIdentity() const;
  std::string UserId() const;

  // Signs up a new anonymous user and stores its identity.
  platform::Task<Result<void>> SignUp();
  // A valid ID token: the one held while it lasts, else a refreshed one. A stored
  // identity that the token service refuses is replaced by a new sign-up; a refresh
  // that gets no answer fails, so a bad connection never makes a new account.
  platform::Task<Result<std::string>> IdToken();
  // Drops the held ID token (a request answered 401) and returns a fresh one.
  platform::Task<Result<std::string>> RenewIdToken();
  // Ends the session of this run: the ID token is forgotten, the identity stays.
  void SignOut();

 private:
  enum class RefreshOutcome { Refreshed, Refused, Failed };
  platform::Task<RefreshOutcome> Refresh(Error& error);
  void Keep(std::string idToken, std::string_view expiresIn);

  platform::WebClient& web;
  platform::Preferences& preferences;
  const platform::Clock& clock;
  IdentityEndpoints endpoints;
  std::string idToken;
  std::chrono::nanoseconds idTokenEnd{};  // on the monotonic clock
};

// A text made safe for a URL query value or a form field.
std::string PercentEncode(std::string_view text);

}  // namespace tinfold::content
