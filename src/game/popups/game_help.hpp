#pragma once

#include "game/popups/popup_frame.hpp"
#include "ui/component.hpp"
#include "ui/pointer_events.hpp"

namespace tinfold::popups {

class GameHelpView;

// "Game Help": a fixed page on how to paint; its only button closes it.
class GameHelpController final : public ui::Component, public ui::SceneInputHandler {
 public:
  static constexpr const char* SceneName = "Game Help";
  GameHelpView* view = nullptr;

  void OnCloseClick();
  bool OnBack() override {
    OnCloseClick();
    return true;
  }
};

class GameHelpView final : public ui::Component {
 public:
  static constexpr float Width = 1120;
  static constexpr float TouchHeight = 1280;
  GameHelpController* controller = nullptr;
  // With a keyboard and a mouse: their keys and buttons too, below the touch rows
  // on an upright screen, beside them on a wide one.
  bool Desktop = false;
  void Build();

 protected:
  void Update(double dt) override;

 private:
  void BuildKeys(ui::SceneObject& panel);
  void Layout(ui::Vec2 screen);

  PopupFrame frame;
  ui::SceneObject* touchRT = nullptr;
  ui::SceneObject* keysRT = nullptr;
  bool wide = false;
  bool laidOut = false;
};

// One line of a help page: an emoji icon and its explanation.
void HelpRow(ui::SceneObject& panel, const char* name, const char* icon, const char* text, float y,
             float width);

}  // namespace tinfold::popups
