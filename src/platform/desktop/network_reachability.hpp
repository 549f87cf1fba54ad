#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/web_client.hpp"

namespace tinfold::platform {

// The kernel's route tables.
struct RouteTables {
  std::string Ipv4 = "/proc/net/route";
  std::string Ipv6 = "/proc/net/ipv6_route";
};

// Whether a network could be reached now, as a phone's reachability flag says it: the
// kernel has a default route (IPv4 or IPv6) on an interface other than loopback, and no
// request to a remote address has failed to connect since the last one that got an
// answer. The route tables are small files the kernel makes on reading; they are read
// again at most every RereadAfter, so asking every tap costs nothing. Main thread only.
class NetworkReachability {
 public:
  static constexpr std::chrono::seconds RereadAfter{2};
  using Now = std::function<std::chrono::steady_clock::time_point()>;

  explicit NetworkReachability(RouteTables tables = RouteTables(), Now now = {});

  bool Online();
  // The outcome of a request; only http and https addresses count.
  void Note(std::string_view url, const WebResult& result);

  // A default route that is up, neither on "lo" nor a reject route, in the text of
  // the kernel's tables (either may be empty).
  static bool HasDefaultRoute(std::string_view ipv4Table, std::string_view ipv6Table);

 private:
  RouteTables tables;
  Now now;
  std::optional<std::chrono::steady_clock::time_point> readAt;
  bool routed = false;
  bool connectFailed = false;
};

// A web client that tells a NetworkReachability how each request ended.
class ReachabilityWebClient final : public WebClient {
 public:
  using WebClient::Send;
  ReachabilityWebClient(WebClient& inner, NetworkReachability& reachability)
      : inner(inner), reachability(reachability) {}
  void Send(WebRequest request, std::function<void(WebResult)> done) override;

 private:
  WebClient& inner;
  NetworkReachability& reachability;
};

}  // namespace tinfold::platform
