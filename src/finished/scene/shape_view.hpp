/*
 * Declares the shape screen as a view driven by its ShapeController: the controller loads the
 * record, keeps the colours and the chosen shape, and calls back through the private overrides to
 * have them drawn. Scene objects are held as raw pointers that stay null until they are set.
 */
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "finished/picture_material.hpp"
#include "finished/scene/finished_scenes.hpp"
#include "finished/scene/screen_context.hpp"
#include "finished/shape_controller.hpp"
#include "ui/component.hpp"
#include "ui/graphic.hpp"
#include "ui/text.hpp"

namespace tinfold::finished {

class PictureArea;
class Notice;

// The scene "Shape": header with back, reset and share; the zoomable picture drawn
// through the chosen shape; a footer with the shape buttons and one numbered colour
// button per palette entry.
class ShapeView final : public ui::Component, private ShapeScreen {
 public:
  static constexpr float FooterHeight = 400;

  struct NumberButton {
    ui::Image* Background = nullptr;
    ui::Text* Label = nullptr;
  };

  explicit ShapeView(FinishedPlatform& platform) : platform(platform) {}
  ~ShapeView() override;

  ShapeController* Controller() const { return controller.get(); }
  const std::vector<NumberButton>& NumberButtons() const { return numberButtons; }
  const std::optional<PictureMaterial>& Material() const { return material; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Called once the record has loaded, one frame ahead of Show.
  void BodyActive() override;
  void Show(const ViewData& view, const ShapeColors& colors) override;
  // The controller does not wait for the record before passing on a shape click, so this can be
  // called before Show, while material is still empty.
  void ApplyShape(ShapeKind shape) override;
  void ApplyPalette(const ShapeColors::PaletteImage& texels) override;
  // Here ix is a palette index, and the controller calls this for one entry after a recolour and
  // for every entry after a reset.
  void UpdateNumber(std::size_t ix, const picture::Color& color) override;
  void ShowShareResult(const ShareOutcome& outcome) override;
  void Build();

  FinishedPlatform& platform;
  std::unique_ptr<ScreenContext> context;
  // Declared after context, so it is destroyed before it.
  std::unique_ptr<ShapeController> controller;
  std::optional<PictureMaterial> material;
  std::array<std::shared_ptr<platform::Texture>, AllShapes.size()> textures{};
  ui::SceneObject* body = nullptr;
  PictureArea* area = nullptr;
  ui::SceneObject* numbersRT = nullptr;
  std::vector<NumberButton> numberButtons;
  Notice* notice = nullptr;
};

}  // namespace tinfold::finished
