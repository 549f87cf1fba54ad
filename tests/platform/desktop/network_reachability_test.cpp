/*
 * Checks how the online verdict is reached, first from route tables alone and then over time. The
 * first test feeds table text straight into the parsing function. The second writes tables to
 * disk, moves a clock by hand and reports request outcomes, to show how the cached tables and the
 * last outcome combine.
 */
#include "platform/desktop/network_reachability.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tinfold::platform {
namespace {

constexpr const char* Ipv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
const std::string V6Zero(32, '0');

// Builds one row in the layout of Linux's IPv4 route table. A destination and mask of zeros make
// it a default route; the columns a test does not vary are fixed.
std::string V4(const char* iface, const char* destination, const char* flags, const char* mask) {
  return std::string(iface) + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t0\t" + mask +
         "\t0\t0\t0\n";
}
// The IPv6 row has another column order, with the prefix length after the destination and the
// interface at the end.
std::string V6(const std::string& destination, const char* prefix, const char* flags,
               const char* iface) {
  return destination + " " + prefix + " " + V6Zero + " 00 " + V6Zero + " 00000400 00000002 " +
         "00000000 " + flags + " " + iface + "\n";
}

TEST(NetworkReachability, ADefaultRouteOnAnInterfaceThatIsUpCounts) {
  struct Case {
    const char* what;
    std::string v4, v6;
    bool online;
  };
  // This route is up but has a destination of its own, so it must not count as a way out to the
  // internet.
  const std::string lan = V4("eth0", "000200C0", "0001", "00FFFFFF");
  // The lowest flag bit says that a route is up: 0003 has it, 0002 does not. An IPv6 reject route
  // can have that bit and still lead nowhere, so being up is not enough. Tables that are empty or
  // cannot be parsed count as offline.
  const Case cases[] = {
      {"IPv4 default route", Ipv4Header + V4("eth0", "00000000", "0003", "00000000") + lan, "",
       true},
      {"only the local network", Ipv4Header + lan, "", false},
      {"a default route that is down", Ipv4Header + V4("eth0", "00000000", "0002", "00000000"), "",
       false},
      {"a default route on loopback", Ipv4Header + V4("lo", "00000000", "0001", "00000000"), "",
       false},
      {"IPv6 default route", Ipv4Header, V6(V6Zero, "00", "00000003", "eth0"), true},
      {"IPv6 reject route on loopback", Ipv4Header, V6(V6Zero, "00", "00200201", "lo"), false},
      {"IPv6 reject route", Ipv4Header, V6(V6Zero, "00", "00000201", "eth0"), false},
      {"IPv6 link-local only", Ipv4Header,
       V6("fe800000000000000000000000000000", "40", "00000001", "eth0"), false},
      {"unreadable tables", "", "", false},
      {"garbage", Ipv4Header + V4("eth0", "00000000", "zz", "00000000"), "x y", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NetworkReachability::HasDefaultRoute(c.v4, c.v6), c.online) << c.what;
  }
}

TEST(NetworkReachability, TablesAreReadAgainAfterTwoSecondsAndAFailedConnectionCounts) {
  auto folder =
      std::filesystem::temp_directory_path() /
      ("tinfold-reach-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(folder);
  auto v4 = folder / "route", v6 = folder / "ipv6_route";
  // Switches between a default route and a local one on the same interface with the same flags, so
  // only destination and mask decide the outcome.
  auto write = [&](bool routed) {
    std::ofstream(v4) << Ipv4Header
                      << V4("eth0", routed ? "00000000" : "000200C0", "0003",
                            routed ? "00000000" : "00FFFFFF");
    std::ofstream(v6) << "";
  };
  auto t = std::chrono::steady_clock::time_point{};
  // The clock is a lambda that reads t, so adding to t moves time without sleeping. The files do
  // not exist yet at this point; they are written before the first question.
  NetworkReachability reachability({v4.string(), v6.string()}, [&] { return t; });
  write(true);
  EXPECT_TRUE(reachability.Online());
  write(false);
  t += std::chrono::seconds(1);
  EXPECT_TRUE(reachability.Online()) << "read at most every two seconds";
  // Now exactly 2 s after the first read, which is enough for the tables to be read again.
  t += std::chrono::seconds(1);
  EXPECT_FALSE(reachability.Online());

  write(true);
  t += std::chrono::seconds(2);
  WebError refused{WebErrorKind::Network, "refused"};
  reachability.Note("file:///packaged/music", std::unexpected(refused));
  EXPECT_TRUE(reachability.Online()) << "packaged files are no network";
  // The tables still show a default route, but a failed connection outweighs them.
  reachability.Note("https://content.example/remote_config.json", std::unexpected(refused));
  EXPECT_FALSE(reachability.Online());
  // A 404 is an error to the caller but proves that a server was reached, so it lifts the earlier
  // failure at the same clock time.
  WebError notFound{WebErrorKind::Http, "404"};
  reachability.Note("https://content.example/remote_config.json", std::unexpected(notFound));
  EXPECT_TRUE(reachability.Online()) << "a server answered";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tinfold::platform
