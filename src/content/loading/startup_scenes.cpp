#include "content/loading/startup_scenes.hpp"

#include "content/constants.hpp"
#include "content/loading/entry_controller.hpp"
#include "content/loading/loading_controller.hpp"
#include "content/loading/loading_view.hpp"
#include "ui/graphic.hpp"
#include "ui/scene.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/text.hpp"

namespace tinfold::content {
namespace {

// The stand-in lobby: laid out for the design size and scaled to fit the screen.
class PlaceholderLobbyView final : public ui::Component {
 protected:
  void Awake() override {
    auto& root = Owner();
    root.Rect().Stretch();
    auto& background = root.CreateChild("Background");
    background.Rect().Stretch();
    auto& fill = background.AddComponent<ui::Image>();
    fill.Tint = ui::Skin::Background;
    fill.RaycastTarget = false;

    auto& card = root.CreateChild("Card");
    card.Rect().Place({0.5f, 0.5f}, {0, 0}, {1100, 1000});
    auto& panel = card.AddComponent<ui::Image>();
    panel.CornerRadius = 110;
    panel.Shadow = true;
    panel.RaycastTarget = false;
    auto text = [&](const char* name, const char* content, float y, float height, float size,
                    ui::Color color, bool bold) -> ui::Text& {
      auto& object = card.CreateChild(name);
      object.Rect().Place({0.5f, 0.5f}, {0, y}, {980, height});
      auto& t = object.AddComponent<ui::Text>();
      t.Content = content;
      t.FontSize = size;
      t.TextColor = color;
      t.Bold = bold;
      t.Wrap = true;
      return t;
    };
    text("Icon", "\xF0\x9F\x96\xBC", 190, 340, 280, {1, 1, 1, 1}, false).Face =
        platform::Font::Emoji;
    text("Title", "The library is coming", -100, 120, 80, ui::Skin::TextColor, true);
    text("Subtitle", "Pictures to paint are on their way.", -260, 160, 56, ui::Skin::MutedText,
         false);
    card.Rect().LocalScale = {GetStage()->ScaleFactor(), GetStage()->ScaleFactor()};
    cardRef = &card;
  }
  void Update(double) override {
    // Follows a resized window.
    if (auto* card = cardRef.Get()) {
      float s = GetStage()->ScaleFactor();
      card->Rect().LocalScale = {s, s};
    }
  }

 private:
  ui::ObjectRef cardRef;
};

}  // namespace

void RegisterStartupScenes(ui::SceneManager& scenes, StartupPlatform& platform) {
  scenes.Register(EntryController::SceneName, [&platform](ui::Scene& scene) {
    scene.Root().CreateChild("EntryController").AddComponent<EntryController>(platform.Preferences);
  });
  scenes.Register(Constants::LoadingScene, [&platform](ui::Scene& scene) {
    auto& view = scene.Root().CreateChild("LoadingView").AddComponent<LoadingView>();
    auto& controller =
        scene.Root().CreateChild("LoadingController").AddComponent<LoadingController>(platform);
    view.controller = &controller;
    controller.view = &view;
  });
}

void RegisterPlaceholderLobby(ui::SceneManager& scenes) {
  if (scenes.IsRegistered(Constants::LobbyScene)) return;
  scenes.Register(Constants::LobbyScene, [](ui::Scene& scene) {
    scene.Root().CreateChild("PlaceholderLobby").AddComponent<PlaceholderLobbyView>();
  });
}

}  // namespace tinfold::content
