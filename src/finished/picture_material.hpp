#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "finished/shape_colors.hpp"
#include "finished/shape_masks.hpp"
#include "finished/view_data.hpp"
#include "platform/graphics.hpp"
#include "platform/result.hpp"

namespace tinfold::finished {

// The textures and the private material with which a view draws a finished picture:
// the index image (Red8, one texel a cell, row 0 at the bottom), the 256 × 1 palette
// image (Rgb8) and a paint mask with every cell painted, through the picture shader.
// The shape screen keeps it to change "_Palette" and "_Shape" later.
struct PictureMaterial {
  static constexpr const char* PaletteProperty = "_Palette";
  static constexpr const char* ProcessProperty = "_Process";
  static constexpr const char* ShapeProperty = "_Shape";
  static constexpr const char* WidthProperty = "_Width";
  static constexpr const char* HeightProperty = "_Height";

  static constexpr const char* OrderProperty = "_Order";
  static constexpr const char* StepProperty = "_Step";

  platform::Material Material;
  std::shared_ptr<platform::Texture> Index;
  std::shared_ptr<platform::Texture> Palette;
  std::shared_ptr<platform::Texture> Process;
  std::shared_ptr<platform::Texture> Order;  // the replay's, once it has started

  // `shader`: the picture shader, or one that also reads "_Shape" on the shape screen.
  static Result<PictureMaterial> Create(platform::Graphics& graphics, const ViewData& view,
                                        const std::string& shader = platform::shaders::Picture);

  // New palette texels, uploaded and set again as "_Palette".
  Result<void> ApplyPalette(const ShapeColors::PaletteImage& texels);
  void ApplyShape(std::shared_ptr<platform::Texture> mask);

  // The replay: the cells' places in the painting order (Rgba8 texels, one a cell) as
  // "_Order", and the shader's replay form, which keeps the palette and the shape.
  Result<void> StartReplay(platform::Graphics& graphics, std::span<const std::uint8_t> order);
  // Cells whose place is below `step` show painted; nothing is computed per cell here.
  void ShowStep(std::uint32_t step);
};

// One Alpha8 mask texture of ShapeTextureSize a side per shape, in AllShapes order.
Result<std::array<std::shared_ptr<platform::Texture>, AllShapes.size()>> CreateShapeTextures(
    platform::Graphics& graphics);

}  // namespace tinfold::finished
