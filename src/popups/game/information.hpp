/*
 * Declares the two halves of the page, which hold raw pointers to each other: the controller keeps
 * the picture's name and the close callback, while the view keeps the scene objects and the text.
 */
#pragma once

#include <functional>
#include <string>

#include "ui/component.hpp"
#include "ui/pointer_events.hpp"
#include "ui/text.hpp"

namespace tinfold::popups {

class InformationView;

// "Information": a full-screen page of facts about one picture.
class InformationController final : public ui::Component, public ui::SceneInputHandler {
 public:
  static constexpr const char* SceneName = "Information";
  InformationView* view = nullptr;

  std::string pictureName;
  std::function<void()> onClose;

  // Invokes OnClose, then closes the popup.
  void OnBackClick();
  // Goes through OnBackClick, so the back input and a back click end in the same code; true is
  // returned whatever that does.
  bool OnBack() override {
    OnBackClick();
    return true;
  }

 protected:
  void Awake() override;
  void Start() override;
};

class InformationView final : public ui::Component {
 public:
  InformationController* controller = nullptr;
  float OffsetY = 0;  // the display's top offset, pixels

  void Build();
  void ShowText(const std::string& text);
  // Dereferences bodyText, which starts null, so it must have been set before the first call.
  ui::Text& Body() { return *bodyText; }

 protected:
  void Update(double dt) override;

 private:
  void Layout();

  ui::SceneObject* headerBgRT = nullptr;
  ui::SceneObject* headerRT = nullptr;
  ui::SceneObject* bodyRT = nullptr;
  ui::Text* bodyText = nullptr;
  ui::Vec2 laidOutFor;
  float laidOutOffset = 0;
};

}  // namespace tinfold::popups
