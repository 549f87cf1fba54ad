#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.hpp"
#include "platform/window.hpp"

namespace tinfold::platform {

// The window as it was left, kept in the settings folder so the next start opens it
// there: {"Width": 540, "Height": 960, "X": 100, "Y": 80, "Fullscreen": false}.
// "X" and "Y" come together or not at all.
inline constexpr const char* WindowStateFileName = "window.json";

// A state whose members have the wrong kind or are out of range (sides of 1 to
// 16384 points, places within ±100000) is refused whole.
Result<WindowState> ParseWindowState(std::string_view json);
std::string WindowStateJson(const WindowState& state);

// None when the file is missing (the first start) or broken (logged once); the
// window then opens at its default.
std::optional<WindowState> LoadWindowState(const std::string& path);
// Replaces the file atomically, making its folder when needed.
Result<void> SaveWindowState(const std::string& path, const WindowState& state);

}  // namespace tinfold::platform
