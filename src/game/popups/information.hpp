#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/popups/sheet_printer.hpp"
#include "screens/parameters.hpp"
#include "screens/screen_opener.hpp"
#include "screens/services.hpp"
#include "ui/component.hpp"
#include "ui/pointer_events.hpp"
#include "ui/text.hpp"

namespace tinfold::popups {

class InformationView;

// "Information": a full-screen page of facts about one picture.
class InformationController final : public ui::Component, public ui::SceneInputHandler {
 public:
  static constexpr const char* SceneName = "Information";
  // `services` null: only the page's frame is shown (nothing to tell yet).
  InformationController(std::optional<screens::InformationParameters> params,
                        const content::Services* services, screens::ScreenOpener& opener)
      : services(services), opener(opener) {
    if (params) {
      pictureName = std::move(params->PictureName);
      onClose = std::move(params->OnClose);
    }
  }
  InformationView* view = nullptr;

  std::string pictureName;
  std::function<void()> onClose;
  // Set when the popup is made; without files and tasks there is no Print button.
  PrintPlatform print;

  // Invokes OnClose, then closes the popup.
  void OnBackClick();
  // The picture's numbered sheet as a PDF, where shares go; the notice says where.
  void OnPrintClick();
  // Asks with "Confirm", then starts the picture again (ResetPicture) and goes to the
  // lobby, where it shows grey. Only for a picture the player has started.
  void OnResetClick();
  bool CanReset() const;
  static constexpr const char* ResetTitle = "Start this picture again?";
  static constexpr const char* ResetText =
      "Your painting of it, its time and its time-lapse will be deleted.";
  bool Printing() const { return printing; }
  bool OnBack() override {
    OnBackClick();
    return true;
  }

 protected:
  void Awake() override;
  void Start() override;

 private:
  const content::Services* services;
  screens::ScreenOpener& opener;
  bool printing = false;
};

class InformationView final : public ui::Component {
 public:
  InformationController* controller = nullptr;
  float OffsetY = 0;  // the display's top offset, pixels

  // `canPrint`: with the Print button.
  void Build(bool canPrint = false);
  // The "Start again" button (ResetButton) at the foot of the card.
  void ShowReset(bool shown);
  void ShowText(const std::string& text);
  // A message for a few seconds above the bottom edge, as a share's notice.
  void ShowNotice(const std::string& message);
  ui::Text& Body() { return *bodyText; }
  const std::string& Notice() const;

 protected:
  void Update(double dt) override;

 private:
  void Layout();

  ui::SceneObject* headerBgRT = nullptr;
  ui::SceneObject* headerRT = nullptr;
  ui::SceneObject* bodyRT = nullptr;
  ui::Text* bodyText = nullptr;
  ui::SceneObject* resetRT = nullptr;
  ui::SceneObject* noticeRT = nullptr;
  ui::Text* noticeText = nullptr;
  double noticeLeft = 0;  // seconds
  ui::Vec2 laidOutFor;
  float laidOutOffset = 0;
};

}  // namespace tinfold::popups
