/*
 * Opens screens and popups, holding the arguments of one opening until the screen's builder takes
 * them.
 */
#include "popups/stage_opener.hpp"

#include <type_traits>
#include <utility>

#include "platform/log.hpp"
#include "popups/popup_helpers.hpp"

namespace tinfold::popups {

bool StageOpener::Available(std::string_view name) const {
  if (scenes.IsRegistered(name)) return true;
  platform::LogWarning("the screen \"", name, "\" is not available in this build");
  return false;
}

bool StageOpener::Open(screens::Parameters parameters) {
  // A second opening would overwrite arguments that are still waiting.
  if (Pending()) return false;
  const char* screen = screens::ScreenOf(parameters);
  // Checked before anything is stored: arguments for an unregistered screen would find no builder
  // to take them, and Pending would refuse later openings.
  if (!Available(screen)) return false;
  const bool isScene =
      std::visit([](const auto& p) { return std::decay_t<decltype(p)>::IsScene; }, parameters);
  // Stored before the load starts, because the builder run by the load takes them from here.
  pending = std::move(parameters);
  if (isScene) {
    scenes.LoadScene(screen);
  } else {
    Show(screen);
  }
  return true;
}

void StageOpener::LoadScene(std::string_view scene) {
  scenes.LoadScene(scene);
}

void StageOpener::ShowPopup(std::string_view popup) {
  if (Available(popup)) Show(popup);
}

// On top; once loaded it becomes the active scene with the input.
void StageOpener::Show(std::string_view popup) {
  scenes.LoadScene(popup, ui::LoadMode::Additive,
                   [this](ui::Scene& scene) { PopupHelpers::SetSceneActive(scenes, scene); });
}

void StageOpener::ClosePopup() {
  PopupHelpers::Close(scenes);
}

void StageOpener::ReleaseUnusedAssets() {
  if (graphics) graphics->ReleaseUnusedAssets();
}

}  // namespace tinfold::popups
