#pragma once

#include <optional>

namespace tinfold::engagement {
class Analytics;
class AudioService;
}  // namespace tinfold::engagement
namespace tinfold::import {
class NativeService;
}  // namespace tinfold::import

namespace tinfold::content {

class DisplayService;
class FileHelpers;
class GameService;
class PlayerService;
class RemoteDataService;

// The services the start-up makes once per process, as a screen's builder hands them to
// its controller. The four first ones every screen needs; the others may be missing.
struct Services {
  GameService& Game;
  PlayerService& Player;
  RemoteDataService& Remote;
  DisplayService& Display;
  FileHelpers* Files = nullptr;
  engagement::Analytics* Analytics = nullptr;
  engagement::AudioService* Audio = nullptr;
  import::NativeService* Native = nullptr;
};

// Where the screens' builders find the services: empty until the loading scene has made
// them (a screen built before goes back to "Loading").
class ServiceHub {
 public:
  const Services* Get() const { return current ? &*current : nullptr; }
  void Set(const Services& services) { current.emplace(services); }
  void Clear() { current.reset(); }

 private:
  std::optional<Services> current;
};

}  // namespace tinfold::content
