#include "fake_services.hpp"

#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <variant>

#include "database_rules.hpp"

namespace tinfold::fakes {

namespace {

using Json = nlohmann::json;

// Identity and token errors are nested objects; the code inside is fixed at 400 because every
// caller pairs this body with that status.
std::string IdentityError(const char* code) {
  return Json{{"error", {{"code", 400}, {"message", code}}}}.dump();
}
// Here the text sits directly under "error", unlike the nested form above.
std::string DatabaseError(const char* message) {
  return Json{{"error", message}}.dump();
}

// Decodes form encoding: "a%2Fb+c" becomes "a/b c". A '%' with fewer than two characters after it
// is copied as it stands.
std::string PercentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Splits at '&' and at the first '=' before decoding, so an encoded %26 or %3D stays part of its
// value. A pair without '=' is dropped, and of duplicate names the last wins.
std::map<std::string, std::string> FormFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  std::stringstream in(body);
  std::string pair;
  while (std::getline(in, pair, '&')) {
    auto eq = pair.find('=');
    if (eq == std::string::npos) continue;
    fields[PercentDecode(pair.substr(0, eq))] = PercentDecode(pair.substr(eq + 1));
  }
  return fields;
}

using rules::Find;
using rules::Put;
using rules::Segments;

}  // namespace

FakeServices::FakeServices(Options opts) : options(std::move(opts)) {
  if (!options.StateFile.empty()) {
    std::ifstream in(options.StateFile);
    // With exceptions off, a missing or broken file parses to a discarded value, which is not an
    // object, so the services start empty.
    auto state = Json::parse(in, nullptr, false);
    if (state.is_object()) {
      if (state.contains("database") && state["database"].is_object()) root = state["database"];
      if (state.contains("accounts") && state["accounts"].is_object()) {
        for (const auto& [refresh, user] : state["accounts"].items()) {
          if (user.is_string()) refreshTokens[refresh] = Account{user.get<std::string>()};
        }
        // Only refresh tokens are saved, one for each sign-up, so their number becomes the account
        // count. Id tokens are lost on a restart and clients obtain new ones through Refresh.
        accounts = static_cast<int>(refreshTokens.size());
      }
    }
  }
  server = std::make_unique<httplib::Server>();
  // Sleeping handlers (injected delays) must not hold up the others.
  server->new_task_queue = [] { return new httplib::ThreadPool(48); };
  auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    Handle(request, response);
  };
  server->Get(R"(/.*)", handler);
  server->Post(R"(/.*)", handler);
  server->Patch(R"(/.*)", handler);
  server->Put(R"(/.*)", handler);
  server->Delete(R"(/.*)", handler);
  // Port 0 lets the system choose a free port; Settings() reports the one actually bound.
  if (options.Port == 0) {
    port = server->bind_to_any_port("127.0.0.1");
  } else {
    port = server->bind_to_port("127.0.0.1", options.Port) ? options.Port : -1;
  }
  if (port <= 0) throw std::runtime_error("cannot listen on 127.0.0.1");
  // listen_after_bind blocks, hence the thread of its own. The loop below holds the constructor
  // until the server runs, so a client can connect as soon as the object exists.
  thread = std::thread([this] { server->listen_after_bind(); });
  while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The stop must come first: it makes listen_after_bind return, without which the join would wait
// forever.
FakeServices::~FakeServices() {
  server->stop();
  thread.join();
}

platform::Settings FakeServices::Settings() const {
  std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
  platform::Settings settings;
  settings.IdentityUrl = base + "identity/";
  settings.TokenUrl = base + "token/";
  settings.DatabaseUrl = base + "db/";
  settings.IdentityApiKey = options.ApiKey;
  settings.ContentServerUrl = base + "content/";
  return settings;
}

std::string FakeServices::SettingsJson() const {
  auto s = Settings();
  return Json{{"IdentityUrl", s.IdentityUrl},
              {"TokenUrl", s.TokenUrl},
              {"DatabaseUrl", s.DatabaseUrl},
              {"IdentityApiKey", s.IdentityApiKey},
              {"ContentServerUrl", s.ContentServerUrl}}
      .dump(2);
}

void FakeServices::SetFaults(FaultPicker faults) {
  std::lock_guard lock(mutex);
  picker = std::move(faults);
}

// Queues a fault for one request whose "METHOD path" text starts with the given prefix: with
// "PATCH" and "/db/" it hits the next PATCH below /db/ and then is gone. Faults that match the
// same request are used in the order they were queued.
void FakeServices::FailNext(const std::string& method, const std::string& pathPrefix, Fault fault) {
  std::lock_guard lock(mutex);
  oneShot.emplace_back(method + " " + pathPrefix, fault);
}

// The entries stay in the map with an end of now, so Authorise reports an expired token and not an
// unknown one. Refresh tokens go on working.
void FakeServices::ExpireIdTokens() {
  std::lock_guard lock(mutex);
  for (auto& [token, id] : idTokens) id.End = std::chrono::steady_clock::now();
}

// After this a client can neither use its id token nor refresh it and has to sign up again. The
// database and the account count stay as they are, and the state file is not rewritten here.
void FakeServices::ForgetAccounts() {
  std::lock_guard lock(mutex);
  refreshTokens.clear();
  idTokens.clear();
}

// Returns a copy, since a reference into the tree would outlive the lock; an absent node gives a
// JSON null.
Json FakeServices::Value(const std::string& path) const {
  std::lock_guard lock(mutex);
  const Json* node = Find(root, Segments(path));
  return node ? *node : Json();
}

// Skips the access rules that Update applies. The state file takes up the value only at the next
// Store.
void FakeServices::SetValue(const std::string& path, Json value) {
  std::lock_guard lock(mutex);
  Put(root, Segments(path), std::move(value));
}

int FakeServices::Accounts() const {
  std::lock_guard lock(mutex);
  return accounts;
}

// Requests answered with a fault count too, because Handle logs a request before it picks the
// fault.
int FakeServices::Requests(const std::string& method, const std::string& pathPrefix) const {
  std::lock_guard lock(mutex);
  auto wanted = method + " " + pathPrefix;
  return static_cast<int>(std::count_if(
      log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(wanted); }));
}

std::vector<std::string> FakeServices::Log() const {
  std::lock_guard lock(mutex);
  return log;
}

void FakeServices::Handle(const httplib::Request& request, httplib::Response& response) {
  ++inFlight;
  struct Done {
    std::atomic<int>& count;
    ~Done() { --count; }
  } done{inFlight};
  Fault fault;
  FaultPicker faults;
  {
    std::lock_guard lock(mutex);
    auto line = request.method + " " + request.path;
    log.push_back(line);
    for (auto it = oneShot.begin(); it != oneShot.end(); ++it) {
      if (line.starts_with(it->first)) {
        fault = it->second;
        oneShot.erase(it);
        break;
      }
    }
    if (fault.Kind == FaultKind::None) faults = picker;
  }
  if (faults) fault = faults(request.method, request.path);

  switch (fault.Kind) {
    case FaultKind::Status:
      response.status = fault.Status;
      response.set_content(DatabaseError("injected fault"), "application/json");
      return;
    case FaultKind::Delay:
      std::this_thread::sleep_for(fault.Delay);
      break;
    default:
      break;
  }
  if (request.path.starts_with("/content/")) return Content(request, response);
  Outcome outcome = Route(request);
  response.status = outcome.Status;
  switch (fault.Kind) {
    case FaultKind::DropAfterWrite:
      // Promises a body, then ends the connection without it (a 204 would be complete).
      if (response.status == 204) response.status = 200;
      response.set_content_provider(
          outcome.Body.size() + 64, "application/json",
          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
      return;
    case FaultKind::Malformed:
      response.status = 200;
      response.set_content("{\"pictures\": [1, 2", "application/json");
      return;
    case FaultKind::Huge:
      response.status = 200;
      response.set_content("{\"padding\":\"" + std::string(HugeBytes, 'x') + "\"}",
                           "application/json");
      return;
    default:
      break;
  }
  if (!outcome.Body.empty()) response.set_content(outcome.Body, "application/json");
}

FakeServices::Outcome FakeServices::Route(const httplib::Request& request) {
  const auto& path = request.path;
  if (request.method == "POST" && path == "/identity/v1/accounts:signUp") return SignUp(request);
  if (request.method == "POST" && path == "/token/v1/token") return Refresh(request);
  if (path.starts_with("/db/") && path.ends_with(".json")) {
    // Removes "/db/" (4 characters) and ".json" (5): "/db/pictures/a/like.json" gives
    // "pictures/a/like", and "/db/.json" gives the empty path, which is the root.
    auto node = path.substr(4, path.size() - 4 - 5);
    if (request.method == "GET") return Read(request, node);
    if (request.method == "PATCH" && Segments(node).empty()) return Update(request);
    return {400, DatabaseError("only GET of a node and PATCH of the root are served")};
  }
  return {404, DatabaseError("not found")};
}

std::string FakeServices::NewToken(const char* prefix) {
  static constexpr char Alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 random{std::random_device{}()};
  std::string token = prefix;
  // sizeof includes the terminating null; taking one off leaves the 62 letters and digits.
  for (int i = 0; i < 28; ++i) token += Alphabet[random() % (sizeof Alphabet - 1)];
  return token;
}

std::string FakeServices::IssueIdToken(const std::string& user) {
  auto token = NewToken("id.");
  idTokens[token] = IdToken{user, std::chrono::steady_clock::now() + options.TokenLifetime};
  return token;
}

// Creates the user, a lasting refresh token and a first id token in one locked step, and calls
// Store before the answer leaves, because the refresh token is the client's only way back to this
// user.
FakeServices::Outcome FakeServices::SignUp(const httplib::Request& request) {
  if (request.get_param_value("key") != options.ApiKey) {
    return {400, IdentityError("API_KEY_INVALID")};
  }
  auto body = Json::parse(request.body, nullptr, false);
  if (!body.is_object()) return {400, IdentityError("INVALID_JSON")};
  std::lock_guard lock(mutex);
  auto user = NewToken("");
  auto refresh = NewToken("rt.");
  refreshTokens[refresh] = Account{user};
  ++accounts;
  auto id = IssueIdToken(user);
  Store();
  return {200, Json{{"kind", "identitytoolkit#SignupNewUserResponse"},
                    {"idToken", id},
                    {"refreshToken", refresh},
                    {"expiresIn", std::to_string(options.TokenLifetime.count())},
                    {"localId", user}}
                   .dump()};
}

// The refresh token is handed back unchanged and stays valid. Only the id token map changes, which
// is not part of the saved state, so no Store is needed.
FakeServices::Outcome FakeServices::Refresh(const httplib::Request& request) {
  if (request.get_param_value("key") != options.ApiKey) {
    return {400, IdentityError("API_KEY_INVALID")};
  }
  auto fields = FormFields(request.body);
  if (fields["grant_type"] != "refresh_token") return {400, IdentityError("INVALID_GRANT_TYPE")};
  std::lock_guard lock(mutex);
  auto it = refreshTokens.find(fields["refresh_token"]);
  if (it == refreshTokens.end()) return {400, IdentityError("INVALID_REFRESH_TOKEN")};
  auto id = IssueIdToken(it->second.User);
  auto lifetime = std::to_string(options.TokenLifetime.count());
  return {200, Json{{"access_token", id},
                    {"expires_in", lifetime},
                    {"token_type", "Bearer"},
                    {"refresh_token", it->first},
                    {"id_token", id},
                    {"user_id", it->second.User}}
                   .dump()};
}

// Yields the user name or the refusal to send; callers test for the Outcome with get_if.
std::variant<std::string, FakeServices::Outcome> FakeServices::Authorise(
    const httplib::Request& request) {
  if (!request.has_param("auth")) return Outcome{401, DatabaseError("Permission denied")};
  auto it = idTokens.find(request.get_param_value("auth"));
  if (it == idTokens.end()) return Outcome{401, DatabaseError("Could not parse auth token.")};
  // The comparison includes equality, so a token ended by ExpireIdTokens is refused at once.
  if (std::chrono::steady_clock::now() >= it->second.End) {
    return Outcome{401, DatabaseError("Auth token is expired")};
  }
  return it->second.User;
}

FakeServices::Outcome FakeServices::Read(const httplib::Request& request, const std::string& path) {
  std::lock_guard lock(mutex);
  auto user = Authorise(request);
  if (auto* refused = std::get_if<Outcome>(&user)) return *refused;
  // The rules: signed-in users read the catalogue, the counters and the devices' batch
  // numbers and times.
  auto parts = Segments(path);
  bool readable = (!parts.empty() && (parts[0] == "catalog" || parts[0] == "pictures")) ||
                  (parts.size() >= 2 && parts[0] == "devices");
  if (!readable) return {401, DatabaseError("Permission denied")};
  const Json* node = Find(root, parts);
  return {200, node ? node->dump() : "null"};
}

FakeServices::Outcome FakeServices::Update(const httplib::Request& request) {
  auto update = Json::parse(request.body, nullptr, false);
  if (!update.is_object() || update.empty()) {
    return {400, DatabaseError("Invalid data; couldn't parse JSON object.")};
  }
  std::lock_guard lock(mutex);
  auto authorised = Authorise(request);
  if (auto* refused = std::get_if<Outcome>(&authorised)) return *refused;
  auto nowMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(options.Now().time_since_epoch())
          .count();
  auto writes = rules::CheckUpdate(root, std::get<std::string>(authorised), update, nowMs);
  if (!writes) return {writes.error().Status, DatabaseError(writes.error().Message.c_str())};
  Json echo = Json::object();
  for (auto& write : *writes) {
    // Whole numbers are kept as integers, as the game reads them.
    if (write.Value.is_number_float()) write.Value = write.Value.get<std::int64_t>();
    Put(root, write.Path, write.Value);
    std::string joined;
    for (const auto& part : write.Path) joined += (joined.empty() ? "" : "/") + part;
    echo[joined] = write.Value;
  }
  Store();
  if (request.get_param_value("print") == "silent") return {204, ""};
  return {200, echo.dump()};
}

// Does nothing without a state file. Otherwise it saves the whole tree and the refresh tokens, in
// the form the constructor reads.
void FakeServices::Store() {
  if (options.StateFile.empty()) return;
  Json accountsJson = Json::object();
  for (const auto& [refresh, account] : refreshTokens) accountsJson[refresh] = account.User;
  Json state{{"database", root}, {"accounts", accountsJson}};
  // Writing to a second file and renaming it keeps the old state in place while the new one is
  // being written. The inner block closes the stream, and so flushes it, before the rename.
  auto temporary = options.StateFile + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << state.dump(1);
  }
  std::rename(temporary.c_str(), options.StateFile.c_str());
}

}  // namespace tinfold::fakes
