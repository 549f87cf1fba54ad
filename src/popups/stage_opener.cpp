/*
 * Opens screens by passing typed arguments through the pending parameters object. Open picks the
 * branch for the variant's type, refuses if another opening is pending or the screen is not
 * registered, stores the arguments and starts the load. The other methods forward to the scene
 * manager, the popup helpers or the graphics.
 */
#include "popups/stage_opener.hpp"

#include <type_traits>
#include <utility>

#include "platform/log.hpp"
#include "popups/popup_helpers.hpp"

namespace tinfold::popups {

bool StageOpener::Pending() const {
  return PopupHelpers::PendingParameters(scenes) != nullptr;
}

bool StageOpener::Available(std::string_view name) const {
  if (scenes.IsRegistered(name)) return true;
  platform::LogWarning("the screen \"", name, "\" is not available in this build");
  return false;
}

bool StageOpener::Open(screens::Parameters parameters) {
  return std::visit(
      [this](auto& p) {
        using T = std::decay_t<decltype(p)>;
        if (Pending() || !Available(T::Screen)) return false;
        T* carried = PopupHelpers::CreateParameters<T>(scenes);
        if (!carried) return false;
        *carried = std::move(p);
        // The arguments are in place before either load starts, because the receiver takes them
        // when it wakes up.
        if constexpr (T::IsScene) {
          scenes.LoadScene(T::Screen);
        } else {
          PopupHelpers::Show(scenes, T::Screen);
        }
        return true;
      },
      parameters);
}

void StageOpener::LoadScene(std::string_view scene) {
  scenes.LoadScene(scene);
}

void StageOpener::ShowPopup(std::string_view popup) {
  if (Available(popup)) PopupHelpers::Show(scenes, popup);
}

void StageOpener::ClosePopup() {
  PopupHelpers::Close(scenes);
}

void StageOpener::ReleaseUnusedAssets() {
  if (graphics) graphics->ReleaseUnusedAssets();
}

}  // namespace tinfold::popups
