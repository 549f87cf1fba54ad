// tinfold-fake-services: the identity service, the token service and the realtime
// database on 127.0.0.1, for trying the shared counters by hand.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "fake_services.hpp"

namespace {

// The signal handlers in main do nothing but set this flag, because a handler may do little more
// than write a volatile sig_atomic_t. The loop in main polls it, so the final printout and the
// destruction of the services run as ordinary code.
volatile std::sig_atomic_t stopRequested = 0;

void Usage(std::ostream& out) {
  out << "usage: tinfold-fake-services [--port N] [--state FILE] [--settings FILE]\n"
         "                             [--catalog FILE] [--token-lifetime SECONDS]\n"
         "                             [--content DIR] [--snapshot-every SECONDS]\n"
         "Serves the identity service, the token service and the realtime database on\n"
         "127.0.0.1 until interrupted. --state keeps the database and the accounts in FILE\n"
         "across restarts; --settings writes the settings that point the game here;\n"
         "--catalog puts FILE (what 'tinfold-tool counters catalog DIR' prints) at the node\n"
         "\"catalog\": only the pictures listed there are counted.\n"
         "It is the content server too: content/counters.json.gz is a snapshot of the\n"
         "counters made at start and every --snapshot-every seconds (default 60; 0: none,\n"
         "the game then reads the database), and --content serves the files of DIR (the\n"
         "packaged assets/content, for music and tuning values).\n";
}

}  // namespace

int main(int argc, char** argv) {
  tinfold::fakes::FakeServices::Options options;
  options.Port = 8931;
  std::string settingsFile;
  std::string catalogFile;
  int snapshotEvery = 60;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Returns the word after the current option and moves i onto it, so the for loop then steps
    // past both: with "--port 9000" at i = 1, i is 2 afterwards. A missing value exits directly;
    // an exception from here would be caught below and reported as "not a number".
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << arg << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    // std::stoi throws for text that does not start with a number and for a value outside int;
    // both end in the catch below with status 2.
    try {
      if (arg == "--port") {
        options.Port = std::stoi(value());
      } else if (arg == "--state") {
        options.StateFile = value();
      } else if (arg == "--settings") {
        settingsFile = value();
      } else if (arg == "--catalog") {
        catalogFile = value();
      } else if (arg == "--content") {
        options.ContentDir = value();
      } else if (arg == "--snapshot-every") {
        snapshotEvery = std::stoi(value());
      } else if (arg == "--token-lifetime") {
        options.TokenLifetime = std::chrono::seconds(std::stoi(value()));
      } else if (arg == "--help") {
        Usage(std::cout);
        return 0;
      } else {
        Usage(std::cerr);
        return 2;
      }
    } catch (const std::exception&) {
      std::cerr << arg << ": not a number\n";
      return 2;
    }
  }

  // Installed before the services start, so an interrupt during start-up is remembered and the
  // loop below ends at its first check.
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  try {
    tinfold::fakes::FakeServices services(options);
    if (!catalogFile.empty()) {
      std::ifstream in(catalogFile);
      // With exceptions turned off, bad JSON gives a discarded value instead of throwing. That
      // value is no object, so it ends at the next check, as does a file that cannot be opened.
      auto catalog = nlohmann::json::parse(in, nullptr, false);
      if (!catalog.is_object()) {
        std::cerr << catalogFile << ": not a JSON object\n";
        return 1;
      }
      // Set before the loop publishes its first snapshot, so the catalog node is already there by
      // then.
      services.SetValue("catalog", std::move(catalog));
    }
    auto settings = services.SettingsJson();
    if (!settingsFile.empty()) {
      std::ofstream out(settingsFile, std::ios::trunc);
      out << settings << '\n';
      // This catches a failed open too: writing to a stream that did not open leaves it in the
      // failed state.
      if (!out) {
        std::cerr << "cannot write " << settingsFile << '\n';
        return 1;
      }
    }
    std::cout << "tinfold-fake-services listening on 127.0.0.1:" << services.Port()
              << "\nsettings:\n"
              << settings << std::endl;
    // The number of log lines already printed. Log() is read afresh on each pass and only the
    // lines from this position on are shown, which relies on the log growing at its end.
    std::size_t shown = 0;
    // Due at once, so the first pass publishes a snapshot without waiting for a whole interval.
    auto nextSnapshot = std::chrono::steady_clock::now();
    while (!stopRequested) {
      if (snapshotEvery > 0 && std::chrono::steady_clock::now() >= nextSnapshot) {
        services.PublishSnapshot();
        // Counted from the due time and not from now, so delays do not add up: with 60 the
        // snapshots fall due at 0, 60 and 120 seconds. After a long stall the overdue ones follow
        // on successive passes.
        nextSnapshot += std::chrono::seconds(snapshotEvery);
      }
      // This sleep sets how soon a stop request is noticed and how late a log line can appear:
      // about a tenth of a second.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      auto lines = services.Log();
      for (; shown < lines.size(); ++shown) std::cout << lines[shown] << std::endl;
    }
    std::cout << "pictures: " << services.Value("pictures").dump() << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "tinfold-fake-services: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
