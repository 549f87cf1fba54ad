#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "finished/picture_material.hpp"
#include "finished/replay_controller.hpp"
#include "finished/shape_controller.hpp"
#include "finished/view/finished_scenes.hpp"
#include "finished/view/replay_bar.hpp"
#include "finished/view/screen_context.hpp"
#include "ui/component.hpp"
#include "ui/graphic.hpp"
#include "ui/text.hpp"

namespace tinfold::finished {

class PictureArea;
class Notice;

// The scene "Shape": header with back, reset and share; the zoomable picture drawn
// through the chosen shape; a footer with the shape buttons and one numbered colour
// button per palette entry.
class ShapeView final : public ui::Component, private IShapeView, private IReplayView {
 public:
  static constexpr float FooterHeight = 400;
  // The background of the chosen shape's button: a pale accent, so the player sees
  // which shape the picture is drawn with.

  struct NumberButton {
    ui::Image* Background = nullptr;
    ui::Text* Label = nullptr;
  };

  ShapeView(FinishedPlatform& platform, Handed<screens::ShapeParameters> handed)
      : platform(platform), handed(std::move(handed)) {}
  ~ShapeView() override;

  ShapeController* Controller() const { return controller.get(); }
  ReplayController* Replay() const { return replay.get(); }
  const std::vector<NumberButton>& NumberButtons() const { return numberButtons; }
  const std::optional<PictureMaterial>& Material() const { return material; }
  // The background of shape button i (AllShapes order).
  const ui::Image* ShapeButton(std::size_t i) const { return shapeButtons.at(i); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void BodyActive() override;
  void Show(const ViewData& view, const ShapeColors& colors) override;
  void ApplyShape(ShapeKind shape) override;
  void ApplyPalette(const ShapeColors::PaletteImage& texels) override;
  void UpdateNumber(std::size_t ix, const picture::PaletteColor& color) override;
  void ShowShareResult(const ShareOutcome& outcome) override;
  void ShowReplayReady(const ReplayOrder& order) override;
  void ShowReplayStep(std::uint32_t step, float position) override;
  void ShowReplayPlaying(bool playing) override;
  void Build();
  void ShowChosenShape(std::size_t chosen);

  FinishedPlatform& platform;
  Handed<screens::ShapeParameters> handed;
  std::unique_ptr<ScreenContext> context;
  std::unique_ptr<ShapeController> controller;
  std::unique_ptr<ReplayController> replay;  // in the chosen shape and colours
  ReplayBar replayBar;
  std::string pictureName;
  std::optional<PictureMaterial> material;
  std::array<std::shared_ptr<platform::Texture>, AllShapes.size()> textures{};
  ui::SceneObject* body = nullptr;
  PictureArea* area = nullptr;
  ui::SceneObject* numbersRT = nullptr;
  std::vector<NumberButton> numberButtons;
  std::array<ui::Image*, AllShapes.size()> shapeButtons{};
  Notice* notice = nullptr;
};

}  // namespace tinfold::finished
