/*
 * Obtains the ID token that database requests carry and keeps it until shortly before it ends.
 * IdToken is the usual way in: it returns the held token, or has Refresh trade the stored refresh
 * token for a new one, or falls back to SignUp. Both of these end in Keep, which sets the token
 * and its end together. The user id and refresh token pass between runs through the preferences.
 * JSON is parsed without exceptions, and a missing field is read as an empty text that the callers
 * test for.
 */
#include "remote/identity_session.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <utility>

#include "platform/log.hpp"

namespace tinfold::content {

namespace {

using Json = nlohmann::json;

// Answers of the identity services are small; anything longer is not one of them.
constexpr std::size_t MaxAnswerBytes = 64 * 1024;

// The identity service's error code ("INVALID_REFRESH_TOKEN"), or empty.
std::string ErrorCode(const platform::WebError& error) {
  // With exceptions off, a malformed body gives a discarded value, which is not an object and so
  // ends in the empty code.
  auto body = Json::parse(error.Response.Text(), nullptr, false);
  if (!body.is_object()) return {};
  auto it = body.find("error");
  if (it == body.end() || !it->is_object()) return {};
  auto message = it->find("message");
  if (message == it->end() || !message->is_string()) return {};
  // Returned whole: Refresh compares for equality, so a code followed by further text matches none
  // of its entries.
  return message->get<std::string>();
}

std::string Describe(const platform::WebError& error) {
  // Only an HTTP error has an answer from the service to take a code from; others keep their plain
  // message.
  auto code = error.IsHttp() ? ErrorCode(error) : std::string();
  return code.empty() ? error.Message : error.Message + " (" + code + ")";
}

// A missing member and one of another type both give an empty text, so callers need a single test.
std::string Text(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "expiresIn" is a decimal text; tolerate a number.
std::string ExpiryText(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) return {};
  // The number 3600 and the text "3600" come out alike; a fraction gives an empty text, for which
  // Keep has a default.
  if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>());
  return it->is_string() ? it->get<std::string>() : std::string();
}

platform::Bytes ToBytes(std::string_view text) {
  return platform::Bytes(text.begin(), text.end());
}

}  // namespace

// Works byte by byte, so a character of several bytes becomes several escapes: "a/é" in UTF-8
// gives "a%2F%C3%A9".
std::string PercentEncode(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // A plain char may be signed; a byte such as 0xC3 would then be negative and index outside
    // Hex.
    auto u = static_cast<unsigned char>(c);
    bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += Hex[u >> 4];
      out += Hex[u & 15];
    }
  }
  return out;
}

IdentitySession::IdentitySession(platform::WebClient& web, platform::Preferences& preferences,
                                 const platform::Clock& clock, IdentityEndpoints endpoints)
    : web(web), preferences(preferences), clock(clock), endpoints(std::move(endpoints)) {}

bool IdentitySession::HasIdentity() const {
  // Both are required: a sign-up cut short between its two stores leaves a refresh token without a
  // user id, which counts as no identity.
  return !preferences.GetString(UserIdKey, "").empty() &&
         !preferences.GetString(RefreshTokenKey, "").empty();
}

std::string IdentitySession::UserId() const {
  return preferences.GetString(UserIdKey, "");
}

void IdentitySession::Keep(std::string token, std::string_view expiresIn) {
  std::int64_t seconds = 3600;
  // On an empty or unreadable text from_chars leaves the value alone, so the hour set above
  // stands.
  std::from_chars(expiresIn.data(), expiresIn.data() + expiresIn.size(), seconds);
  idToken = std::move(token);
  // With "3600" the token counts as ended after 3540 seconds. A lifetime of 60 seconds or less has
  // ended at once, so the next IdToken call refreshes again.
  idTokenEnd = clock.Monotonic() + std::chrono::seconds(seconds) - ExpiryMargin;
}

platform::Task<Result<void>> IdentitySession::SignUp() {
  platform::WebRequest request;
  request.Method = "POST";
  request.Url = endpoints.IdentityUrl + "v1/accounts:signUp?key=" + PercentEncode(endpoints.ApiKey);
  request.Headers = {{"Content-Type", "application/json"}};
  request.Body = ToBytes(R"({"returnSecureToken":true})");
  request.Timeout = endpoints.Timeout;
  request.MaxBodyBytes = MaxAnswerBytes;
  request.Cancellation = co_await platform::Cancellation();
  auto answer = co_await web.Send(std::move(request));
  if (!answer) co_return Fail("sign-up: " + Describe(answer.error()));
  auto body = Json::parse(answer->Text(), nullptr, false);
  if (!body.is_object()) co_return Fail("sign-up: the answer is not a JSON object");
  auto token = Text(body, "idToken");
  auto refresh = Text(body, "refreshToken");
  auto user = Text(body, "localId");
  // Checked before anything is stored, so an incomplete answer leaves the stored identity as it
  // was.
  if (token.empty() || refresh.empty() || user.empty()) {
    co_return Fail("sign-up: the answer lacks the identity");
  }
  // The refresh token first: a user id without one would count as no identity anyway.
  if (auto stored = preferences.SetString(RefreshTokenKey, refresh); !stored) {
    co_return Fail("sign-up: the identity cannot be stored: " + stored.error().Message);
  }
  if (auto stored = preferences.SetString(UserIdKey, user); !stored) {
    co_return Fail("sign-up: the identity cannot be stored: " + stored.error().Message);
  }
  // The token is held only once both parts of its identity are stored.
  Keep(std::move(token), ExpiryText(body, "expiresIn"));
  platform::LogInfo("signed in anonymously as ", user);
  co_return Result<void>{};
}

// Fills `error` for Refused as well as Failed; IdToken passes it on only for Failed.
platform::Task<IdentitySession::RefreshOutcome> IdentitySession::Refresh(Error& error) {
  platform::WebRequest request;
  request.Method = "POST";
  request.Url = endpoints.TokenUrl + "v1/token?key=" + PercentEncode(endpoints.ApiKey);
  request.Headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  // The token is encoded because a "&", "=" or "+" in it would change the meaning of the form.
  request.Body = ToBytes("grant_type=refresh_token&refresh_token=" +
                         PercentEncode(preferences.GetString(RefreshTokenKey, "")));
  request.Timeout = endpoints.Timeout;
  request.MaxBodyBytes = MaxAnswerBytes;
  request.Cancellation = co_await platform::Cancellation();
  auto answer = co_await web.Send(std::move(request));
  if (!answer) {
    error.Message = "token refresh: " + Describe(answer.error());
    // Only these say the identity itself is gone; anything else may pass.
    static constexpr std::string_view Gone[] = {"INVALID_REFRESH_TOKEN", "TOKEN_EXPIRED",
                                                "USER_NOT_FOUND", "USER_DISABLED"};
    // Any status other than 400 leaves the code empty, which matches no entry below and so ends as
    // Failed.
    auto code = answer.error().IsHttp() && answer.error().Status() == 400
                    ? ErrorCode(answer.error())
                    : std::string();
    for (auto gone : Gone) {
      if (code == gone) co_return RefreshOutcome::Refused;
    }
    co_return RefreshOutcome::Failed;
  }
  auto body = Json::parse(answer->Text(), nullptr, false);
  auto token = body.is_object() ? Text(body, "id_token") : std::string();
  if (token.empty()) {
    error.Message = "token refresh: the answer lacks the token";
    co_return RefreshOutcome::Failed;
  }
  // The service may hand out a new refresh token; the preferences are written only when it differs
  // from the stored one.
  if (auto refresh = Text(body, "refresh_token");
      !refresh.empty() && refresh != preferences.GetString(RefreshTokenKey, "")) {
    preferences.SetString(RefreshTokenKey, refresh);
  }
  Keep(std::move(token), ExpiryText(body, "expires_in"));
  co_return RefreshOutcome::Refreshed;
}

platform::Task<Result<std::string>> IdentitySession::IdToken() {
  // The end already has the margin taken off, so the comparison needs none.
  if (!idToken.empty() && clock.Monotonic() < idTokenEnd) co_return idToken;
  // Cleared first, so a failure below leaves no ended token behind.
  idToken.clear();
  if (HasIdentity()) {
    Error error;
    auto outcome = co_await Refresh(error);
    if (outcome == RefreshOutcome::Refreshed) co_return idToken;
    if (outcome == RefreshOutcome::Failed) co_return std::unexpected(error);
  }
  // No identity yet, or the stored one was refused: a new anonymous user.
  auto signedUp = co_await SignUp();
  if (!signedUp) co_return std::unexpected(signedUp.error());
  co_return idToken;
}

platform::Task<Result<std::string>> IdentitySession::RenewIdToken() {
  // An empty token fails the first test in IdToken, however much of its lifetime was left.
  idToken.clear();
  co_return co_await IdToken();
}

void IdentitySession::SignOut() {
  // The stored end may stay, since an empty token is never returned as held. The next IdToken call
  // refreshes with the stored identity.
  idToken.clear();
}

}  // namespace tinfold::content
