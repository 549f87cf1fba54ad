#pragma once

#include <string>

#include "ui/component.hpp"
#include "ui/geometry.hpp"

namespace tinfold::ui {
class Button;
class SceneObject;
class Text;
}  // namespace tinfold::ui

namespace tinfold::popups {

class ConfirmController;

// The confirm popup's controls: a dimmed backdrop, a rounded panel (`popupRT`) with
// the title, the question, a close button and the two answers side by side. The
// panel is laid out for the design size and scaled to the screen.
class ConfirmView final : public ui::Component {
 public:
  static constexpr ui::Vec2 DesignSize{1280, 2272};
  static constexpr ui::Vec2 PanelSize{1120, 780};

  ConfirmController* controller = nullptr;

  void Build();
  void Show(const std::string& title, const std::string& description);

  ui::SceneObject* Panel() const { return popupRT; }
  ui::Text* TitleText() const { return titleText; }
  ui::Text* DescriptionText() const { return descriptionText; }
  ui::Button* YesButton() const { return yesButton; }
  ui::Button* NoButton() const { return noButton; }
  ui::Button* CloseButton() const { return closeButton; }

 protected:
  void Start() override;
  // Follows the screen when the window is resized.
  void Update(double dt) override;

 private:
  void FitToScreen();

  ui::SceneObject* popupRT = nullptr;
  ui::Text* titleText = nullptr;
  ui::Text* descriptionText = nullptr;
  ui::Button* yesButton = nullptr;
  ui::Button* noButton = nullptr;
  ui::Button* closeButton = nullptr;
  ui::Vec2 fittedFor{-1, -1};
};

}  // namespace tinfold::popups
