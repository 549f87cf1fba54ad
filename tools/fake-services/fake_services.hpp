#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/settings.hpp"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tinfold::fakes {

// A loopback stand-in for the identity service, the token service and the realtime
// database, speaking their REST protocol: anonymous sign-up, token refresh and expiry,
// GET of a node, multi-path PATCH with server-side increments applied all or nothing,
// and the access rules of docs/database.rules.json (database_rules.hpp). Faults can be
// injected per request. It listens on 127.0.0.1 only.
class FakeServices {
 public:
  struct Options {
    int Port = 0;  // 0: a free port
    std::string ApiKey = "fake-api-key";
    std::chrono::seconds TokenLifetime{3600};
    std::string StateFile;  // when set, the database is loaded from and kept in this file
    // The server's clock, which fills in {".sv": "timestamp"} and spaces a device's updates.
    std::function<std::chrono::system_clock::time_point()> Now = [] {
      return std::chrono::system_clock::now();
    };
    // Files served below "content/" beside the counters' snapshot; none when empty.
    std::string ContentDir;
  };

  enum class FaultKind {
    None,
    Status,          // answers `Status` and does nothing
    Delay,           // waits `Delay`, then does the work and answers (past a client's timeout)
    DropAfterWrite,  // does the work, then closes the connection before the answer
    Malformed,       // answers 200 with text that is not JSON
    Huge,            // answers 200 with `HugeBytes` of JSON
  };
  struct Fault {
    FaultKind Kind = FaultKind::None;
    int Status = 500;
    std::chrono::milliseconds Delay{0};
  };
  // Called for every request ("POST", "/identity/v1/accounts:signUp"), on a server thread.
  using FaultPicker = std::function<Fault(const std::string& method, const std::string& path)>;
  static constexpr std::size_t HugeBytes = 9 * 1024 * 1024;

  explicit FakeServices(Options options);
  FakeServices() : FakeServices(Options{}) {}
  ~FakeServices();
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  int Port() const { return port; }
  // The settings that point the game at this server.
  platform::Settings Settings() const;
  // The settings as the game's settings file holds them.
  std::string SettingsJson() const;

  void SetFaults(FaultPicker picker);
  // The next request whose path starts with `pathPrefix` (and of `method`) gets `fault`.
  void FailNext(const std::string& method, const std::string& pathPrefix, Fault fault);

  // Every ID token issued so far answers 401 from now on.
  void ExpireIdTokens();
  // The refresh tokens issued so far are refused (the accounts are gone).
  void ForgetAccounts();

  // The value at `path` ("pictures", "devices/UID/batch"); null when absent.
  nlohmann::json Value(const std::string& path) const;
  void SetValue(const std::string& path, nlohmann::json value);
  int Accounts() const;
  // Requests answered (or dropped) so far whose path starts with `pathPrefix`.
  int Requests(const std::string& method, const std::string& pathPrefix) const;
  // Request lines as received, with the query cut off.
  std::vector<std::string> Log() const;
  // The content server's counters snapshot: made from the node "pictures" now (its
  // children in the node's order), as an operator's timer does, and served with an ETag
  // until the next one; Withdraw makes it absent (404).
  void PublishSnapshot();
  void WithdrawSnapshot();
  // Snapshot answers that carried the file (not a 304 or a 404).
  int SnapshotBodiesSent() const;

  // Requests being handled now (a delayed one until it has done its work).
  int InFlight() const { return inFlight.load(); }

 private:
  struct Account {
    std::string User;
  };
  struct IdToken {
    std::string User;
    std::chrono::steady_clock::time_point End;
  };
  struct Outcome {
    int Status = 200;
    std::string Body;
  };

  void Handle(const httplib::Request& request, httplib::Response& response);
  Outcome Route(const httplib::Request& request);
  Outcome SignUp(const httplib::Request& request);
  Outcome Refresh(const httplib::Request& request);
  Outcome Read(const httplib::Request& request, const std::string& path);
  Outcome Update(const httplib::Request& request);
  void Content(const httplib::Request& request, httplib::Response& response);
  // The user of a valid ID token, or the answer that refuses the request.
  std::variant<std::string, Outcome> Authorise(const httplib::Request& request);
  std::string NewToken(const char* prefix);
  std::string IssueIdToken(const std::string& user);
  void Store();

  Options options;
  std::unique_ptr<httplib::Server> server;
  int port = 0;
  std::thread thread;

  std::atomic<int> inFlight{0};
  mutable std::mutex mutex;
  nlohmann::json root = nlohmann::json::object();
  std::map<std::string, Account> refreshTokens;
  std::map<std::string, IdToken> idTokens;
  int accounts = 0;
  std::uint64_t counter = 0;
  FaultPicker picker;
  std::vector<std::pair<std::string, Fault>> oneShot;  // "METHOD path-prefix" → fault
  std::vector<std::string> log;
  std::string snapshot;  // the published file; empty when withdrawn
  std::string snapshotEtag;
  int snapshotBodies = 0;
};

}  // namespace tinfold::fakes
