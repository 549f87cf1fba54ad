/*
 * Tells the opener how to build each finished-picture screen and popup. Registration creates no
 * view; the stored function does so when a scene is opened, making a context, then an object named
 * after the screen, then the view component that receives both context and parameters.
 */
#include "finished/view/finished_scenes.hpp"

#include "finished/view/completed_view.hpp"
#include "finished/view/popup_views.hpp"
#include "finished/view/screen_context.hpp"
#include "finished/view/shape_view.hpp"
#include "finished/view/win_view.hpp"
#include "ui/scene.hpp"

namespace tinfold::finished {

namespace {

// P selects the registration and names the object, and View must be constructible from the
// platform and a Handed<P>.
template <class View, class P>
void RegisterView(popups::StageOpener& opener, const content::ServiceHub& services,
                  FinishedPlatform& platform) {
  // The captures are references used at each opening. Calling services.Get() in here, not at
  // registration, gives a view the services current at that time.
  opener.Register<P>([&opener, &services, &platform](ui::Scene& scene, std::optional<P> params) {
    auto context = ScreenContext::Make(*scene.GetStage(), platform, opener, services.Get());
    scene.Root().CreateChild(P::Screen).template AddComponent<View>(
        platform, Handed<P>{std::move(params), std::move(context), opener});
  });
}

}  // namespace

void RegisterFinishedScenes(popups::StageOpener& opener, const content::ServiceHub& services,
                            FinishedPlatform& platform) {
  RegisterView<WinView, screens::WinParameters>(opener, services, platform);
  RegisterView<CompletedView, screens::CompletedParameters>(opener, services, platform);
  RegisterView<ShapeView, screens::ShapeParameters>(opener, services, platform);
  RegisterView<LikePictureView, screens::LikePictureParameters>(opener, services, platform);
  RegisterView<RateGameView, screens::RateGameParameters>(opener, services, platform);
  RegisterView<ColorPickerView, screens::ColorPickerParameters>(opener, services, platform);
}

}  // namespace tinfold::finished
