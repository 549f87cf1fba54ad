#include "finished/view/finished_scenes.hpp"

#include "finished/view/completed_view.hpp"
#include "finished/view/popup_views.hpp"
#include "finished/view/shape_view.hpp"
#include "finished/view/win_view.hpp"
#include "screens/screen_names.hpp"
#include "ui/scene.hpp"

namespace tinfold::finished {

namespace {

template <class View>
void RegisterView(ui::SceneManager& scenes, const char* name, FinishedPlatform& platform) {
  scenes.Register(name, [&platform, name](ui::Scene& scene) {
    scene.Root().CreateChild(name).AddComponent<View>(platform);
  });
}

}  // namespace

void RegisterFinishedScenes(ui::SceneManager& scenes, FinishedPlatform& platform) {
  RegisterView<WinView>(scenes, screens::ScreenNames::WinScene, platform);
  RegisterView<CompletedView>(scenes, screens::ScreenNames::CompletedScene, platform);
  RegisterView<ShapeView>(scenes, screens::ScreenNames::ShapeScene, platform);
  RegisterView<LikePictureView>(scenes, screens::ScreenNames::LikePicturePopup, platform);
  RegisterView<RateGameView>(scenes, screens::ScreenNames::RateGamePopup, platform);
  RegisterView<ColorPickerView>(scenes, screens::ScreenNames::ColorPickerPopup, platform);
  RegisterView<AlertView>(scenes, screens::ScreenNames::AlertPopup, platform);
}

}  // namespace tinfold::finished
