/*
 * Carries parameters, scene loads, popups and service lookups from the game to the screen toolkit,
 * translating between the game's parameter structs and those of popups. Everything goes through
 * the one SceneManager reference, which must outlive this object.
 */
#include "game/view/scene_navigator.hpp"

#include "content/loading/game_services.hpp"
#include "popups/popup_helpers.hpp"

namespace tinfold::game::view {

using popups::PopupHelpers;

bool SceneNavigator::HasParams() const {
  // This check asks for no type, so true does not promise that TakeGameParameters yields a value:
  // that call looks for popups::GameParameters and returns nullopt without it.
  return PopupHelpers::PendingParameters(scenes) != nullptr;
}

std::optional<GameParameters> SceneNavigator::TakeGameParameters() {
  auto params = PopupHelpers::TakeParameters<popups::GameParameters>(scenes);
  if (!params) return std::nullopt;
  return GameParameters{params->PictureName};
}

void SceneNavigator::PostParams(SceneParameters parameters) {
  // One overload per parameter type, chosen by std::visit; an alternative without a match fails to
  // compile. When CreateParameters returns null, nothing is posted.
  struct Post {
    ui::SceneManager& scenes;
    void operator()(const GameParameters& p) const {
      if (auto* out = PopupHelpers::CreateParameters<popups::GameParameters>(scenes)) {
        out->PictureName = p.PictureName;
      }
    }
    void operator()(const WinParameters& p) const {
      if (auto* out = PopupHelpers::CreateParameters<popups::WinParameters>(scenes)) {
        out->PictureName = p.PictureName;
      }
    }
    void operator()(const InformationParameters& p) const {
      if (auto* out = PopupHelpers::CreateParameters<popups::InformationParameters>(scenes)) {
        out->PictureName = p.PictureName;
        out->OnClose = p.OnClose;
      }
    }
    void operator()(const GiftHelpParameters& p) const {
      if (auto* out = PopupHelpers::CreateParameters<popups::GiftHelpParameters>(scenes)) {
        out->OnClose = p.OnClose;
      }
    }
  };
  std::visit(Post{scenes}, parameters);
}

content::GameServiceContainer* SceneNavigator::Services() {
  ui::SceneObject* holder = PopupHelpers::ServicesObject(scenes);
  auto* services = holder ? holder->GetComponent<content::GameServices>() : nullptr;
  // Points into the component, so the caller must not delete it.
  return services ? &services->Services : nullptr;
}

void SceneNavigator::LoadScene(const std::string& name) {
  scenes.LoadScene(name);
}

void SceneNavigator::ShowPopup(const std::string& name) {
  PopupHelpers::Show(scenes, name);
}

}  // namespace tinfold::game::view
