/*
 * Estimates whether the network is usable from two signals: a default route in the kernel's tables
 * and the outcome of recent requests. ReachabilityWebClient passes each request to the inner
 * client and reports its result through Note, which sets or clears connectFailed. Online combines
 * that flag with the cached route answer, so both must be favourable.
 */
#include "platform/desktop/network_reachability.hpp"

#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

namespace tinfold::platform {

namespace {

constexpr unsigned long RouteUp = 0x0001;
constexpr unsigned long RouteReject = 0x0200;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string f; in >> f;) fields.push_back(std::move(f));
  return fields;
}

// "0003" has the up bit and passes; "0201" is up but also a reject route and fails. Text that is
// not hexadecimal makes stoul throw, which HasDefaultRoute catches.
bool Flagged(const std::string& hex) {
  const unsigned long flags = std::stoul(hex, nullptr, 16);
  return (flags & RouteUp) != 0 && (flags & RouteReject) == 0;
}

// "Iface Destination Gateway Flags ... Mask ...", a header line first.
bool Ipv4Default(std::string_view table) {
  std::istringstream in{std::string(table)};
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    auto f = Fields(line);
    // Column 7 is the mask, so shorter lines are skipped before they are indexed.
    if (f.size() < 8 || f[0] == "lo") continue;
    if (f[1] == "00000000" && f[7] == "00000000" && Flagged(f[3])) return true;
  }
  return false;
}

// "destination prefix source prefix next-hop metric refs use flags iface", no header.
bool Ipv6Default(std::string_view table) {
  std::istringstream in{std::string(table)};
  for (std::string line; std::getline(in, line);) {
    auto f = Fields(line);
    if (f.size() < 10 || f[9] == "lo") continue;
    // A default route has prefix length 00 and an all-zero destination of 32 hex digits.
    if (f[1] == "00" && f[0] == std::string(32, '0') && Flagged(f[8])) return true;
  }
  return false;
}

bool Remote(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

NetworkReachability::NetworkReachability(RouteTables tables, Now now)
    : tables(std::move(tables)),
      now(now ? std::move(now) : [] { return std::chrono::steady_clock::now(); }) {}

bool NetworkReachability::HasDefaultRoute(std::string_view ipv4Table, std::string_view ipv6Table) {
  try {
    return Ipv4Default(ipv4Table) || Ipv6Default(ipv6Table);
  } catch (const std::exception&) {
    return false;  // a table we cannot read says nothing is reachable
  }
}

bool NetworkReachability::Online() {
  const auto t = now();
  // The first call finds readAt empty and reads at once. Rereading the tables does not clear
  // connectFailed; only Note does.
  if (!readAt || t - *readAt >= RereadAfter) {
    readAt = t;
    routed = HasDefaultRoute(ReadText(tables.Ipv4), ReadText(tables.Ipv6));
  }
  return routed && !connectFailed;
}

// Error kinds not handled below leave the flag as it was, since they do not tell whether the
// server was reached.
void NetworkReachability::Note(std::string_view url, const WebResult& result) {
  if (!Remote(url)) return;
  if (result) {
    connectFailed = false;
  } else if (result.error().Kind == WebErrorKind::Network ||
             result.error().Kind == WebErrorKind::Timeout) {
    connectFailed = true;
  } else if (result.error().IsHttp()) {
    connectFailed = false;  // a server answered
  }
}

void ReachabilityWebClient::Send(WebRequest request, std::function<void(WebResult)> done) {
  // Copied first because the request is moved away in the next statement. Note runs before done,
  // so a callback that asks Online sees this outcome. The callback holds a plain `this`, so the
  // client must outlive its pending requests.
  std::string url = request.Url;
  inner.Send(std::move(request),
             [this, url = std::move(url), done = std::move(done)](WebResult result) {
               reachability.Note(url, result);
               done(std::move(result));
             });
}

}  // namespace tinfold::platform
