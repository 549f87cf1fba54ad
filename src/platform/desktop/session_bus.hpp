#pragma once

#include <systemd/sd-bus.h>

#include <memory>

namespace tinfold::platform {

// The user's session bus, flushed and closed when let go; null without one.
struct SessionBusCloser {
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using SessionBus = std::unique_ptr<sd_bus, SessionBusCloser>;

inline SessionBus OpenSessionBus() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return nullptr;
  return SessionBus(bus);
}

}  // namespace tinfold::platform
