/*
 * Settles the dark or light question in two steps: the settings portal is asked over D-Bus, and
 * GTK_THEME is consulted only when that gives no verdict. Each failure on the bus becomes an empty
 * optional, so callers see one kind of "don't know".
 */
#include "platform/desktop/desktop_appearance.hpp"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstdlib>

#include "platform/desktop/session_bus.hpp"

namespace tinfold::platform {

bool GtkThemeIsDark(std::string_view gtkTheme) {
  return gtkTheme.ends_with(":dark");
}

std::optional<bool> PortalPrefersDark() {
  SessionBus session = OpenSessionBus();
  if (!session) return std::nullopt;
  sd_bus* bus = session.get();
  // A portal that does not answer must not hold up the start.
  sd_bus_set_method_call_timeout(bus, 300'000);  // microseconds
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int called =
      sd_bus_call_method(bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                         "org.freedesktop.portal.Settings", "ReadOne", &error, &reply, "ss",
                         "org.freedesktop.appearance", "color-scheme");
  sd_bus_error_free(&error);
  if (called < 0) return std::nullopt;
  struct Unref {
    sd_bus_message* message;
    ~Unref() { sd_bus_message_unref(message); }
  } unref{reply};
  std::uint32_t scheme = 0;
  // The setting arrives wrapped in a variant; a reply holding anything but an unsigned 32-bit
  // number fails here and counts as no answer.
  if (sd_bus_message_read(reply, "v", "u", &scheme) < 0) return std::nullopt;
  if (scheme == 1) return true;
  if (scheme == 2) return false;
  return std::nullopt;  // no preference
}

bool DesktopPrefersDark() {
  // A portal that says light also ends the search: scheme 2 gives false even with
  // GTK_THEME=Adwaita:dark.
  if (auto portal = PortalPrefersDark()) return *portal;
  const char* gtkTheme = std::getenv("GTK_THEME");
  return gtkTheme && GtkThemeIsDark(gtkTheme);
}

}  // namespace tinfold::platform
