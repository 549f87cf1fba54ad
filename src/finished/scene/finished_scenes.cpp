/*
 * Ties each scene and popup name to the view that fills it: a factory is registered under the
 * name, and when run it adds a child object of that name to the scene's root, with the view on it.
 * The views all share the one platform passed in.
 */
#include "finished/scene/finished_scenes.hpp"

#include "finished/scene/completed_view.hpp"
#include "finished/scene/popup_views.hpp"
#include "finished/scene/shape_view.hpp"
#include "finished/scene/win_view.hpp"
#include "popups/popup_constants.hpp"
#include "ui/scene.hpp"

namespace tinfold::finished {

namespace {

template <class View>
void RegisterView(ui::SceneManager& scenes, const char* name, FinishedPlatform& platform) {
  // Only the pointer to the name is captured, so its characters must live as long as the factory.
  scenes.Register(name, [&platform, name](ui::Scene& scene) {
    scene.Root().CreateChild(name).AddComponent<View>(platform);
  });
}

}  // namespace

void RegisterFinishedScenes(ui::SceneManager& scenes, FinishedPlatform& platform) {
  using popups::Constants;
  RegisterView<WinView>(scenes, Constants::WinScene, platform);
  RegisterView<CompletedView>(scenes, Constants::CompletedScene, platform);
  RegisterView<ShapeView>(scenes, Constants::ShapeScene, platform);
  RegisterView<LikePictureView>(scenes, Constants::LikePicturePopup, platform);
  RegisterView<RateGameView>(scenes, Constants::RateGamePopup, platform);
  RegisterView<ColorPickerView>(scenes, Constants::ColorPickerPopup, platform);
  RegisterView<AlertView>(scenes, Constants::AlertPopup, platform);
}

}  // namespace tinfold::finished
