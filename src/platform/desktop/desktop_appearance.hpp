#pragma once

#include <optional>
#include <string_view>

namespace tinfold::platform {

// Whether the desktop asks applications for a dark look: the desktop portal's
// "org.freedesktop.appearance" "color-scheme" setting (1 prefers dark, 2 prefers light),
// else a GTK_THEME that ends in ":dark". Asks the session bus once, briefly; without a
// session bus or a portal the answer comes from the environment alone.
bool DesktopPrefersDark();

// The portal's answer alone: nullopt without a bus, a portal or a preference.
std::optional<bool> PortalPrefersDark();
// The environment's answer: GTK_THEME ending in ":dark".
bool GtkThemeIsDark(std::string_view gtkTheme);

}  // namespace tinfold::platform
