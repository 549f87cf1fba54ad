#pragma once

#include "lobby/picture_button.hpp"
#include "ui/component.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::ui {
class Image;
class Text;
}  // namespace tinfold::ui

namespace tinfold::lobby {

// The controls of one pooled picture button: the thumbnail, the level, new and done
// badges, the painted counter and the delete button. It mirrors its PictureButton
// whenever that one has changed, and passes the taps on.
class PictureButtonView final : public ui::Component {
 public:
  explicit PictureButtonView(PictureButton& button) : button(button) {}

  PictureButton& Button() const { return button; }
  // Mirrors the button when it has changed since the last call (the grid calls it
  // every frame, for shown and hidden buttons alike).
  void SyncIfChanged() {
    if (thumb && shownRevision != button.Revision()) Sync();
  }

 protected:
  void Awake() override;

 private:
  void Sync();

  PictureButton& button;
  unsigned shownRevision = ~0u;
  ui::Image* thumb = nullptr;
  ui::SceneObject* levels[3] = {};
  ui::SceneObject* newBadge = nullptr;
  ui::SceneObject* doneBadge = nullptr;
  ui::SceneObject* progressBadge = nullptr;
  ui::Text* progressText = nullptr;
  ui::SceneObject* info = nullptr;
  ui::Text* paintedText = nullptr;
  ui::SceneObject* deleteButton = nullptr;
};

}  // namespace tinfold::lobby
