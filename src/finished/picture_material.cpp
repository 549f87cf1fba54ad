/*
 * Builds the textures and material that draw a finished picture, and later changes them in place.
 * `Create` must succeed first, since the other steps use the textures it made. From then on a
 * palette, a shape mask or a replay step only changes a texture or a material property; the index
 * image stays as it was uploaded.
 */
#include "finished/picture_material.hpp"

#include <vector>

namespace tinfold::finished {

Result<PictureMaterial> PictureMaterial::Create(platform::Graphics& graphics, const ViewData& view,
                                                const std::string& shader) {
  // The index image is uploaded as one byte a cell, so its size must match Width × Height exactly.
  // The count is compared in 64 bits.
  if (view.Width <= 0 || view.Height <= 0 ||
      static_cast<std::int64_t>(view.Indexs.size()) != view.CellCount()) {
    return Fail("a view record without cells cannot be drawn");
  }
  PictureMaterial out;
  auto index =
      graphics.CreateTexture(view.Width, view.Height, platform::TextureFormat::Red8, view.Indexs);
  if (!index) return std::unexpected(index.error());
  ShapeColors colors(view.Palette);
  auto texels = colors.Image();
  auto palette = graphics.CreateTexture(static_cast<int>(ShapeColors::PaletteTexels), 1,
                                        platform::TextureFormat::Rgb8, texels);
  if (!palette) return std::unexpected(palette.error());
  // Finished: every cell painted.
  std::vector<std::uint8_t> painted(view.Indexs.size(), 255);
  auto process =
      graphics.CreateTexture(view.Width, view.Height, platform::TextureFormat::Alpha8, painted);
  if (!process) return std::unexpected(process.error());

  // The members are filled only once all three textures exist; a failure above returns its error
  // and no half-built material.
  out.Index = *index;
  out.Palette = *palette;
  out.Process = *process;
  out.Material = platform::Material(shader);
  out.Material.SetTexture("_MainTex", out.Index)
      .SetTexture(PaletteProperty, out.Palette)
      .SetTexture(ProcessProperty, out.Process)
      .SetFloat(WidthProperty, static_cast<float>(view.Width))
      .SetFloat(HeightProperty, static_cast<float>(view.Height));
  return out;
}

Result<void> PictureMaterial::ApplyPalette(const ShapeColors::PaletteImage& texels) {
  auto uploaded = Palette->Upload(texels);
  // A failed upload returns before the material is touched.
  if (!uploaded) return uploaded;
  Material.SetTexture(PaletteProperty, Palette);
  return {};
}

void PictureMaterial::ApplyShape(std::shared_ptr<platform::Texture> mask) {
  Material.SetTexture(ShapeProperty, std::move(mask));
}

Result<void> PictureMaterial::StartReplay(platform::Graphics& graphics,
                                          std::span<const std::uint8_t> order) {
  // The order texture is made once, with the index image's size, so `order` needs four bytes for
  // each cell. Later calls keep that texture and do not read `order`.
  if (!Order) {
    auto texture = graphics.CreateTexture(Index->Width(), Index->Height(),
                                          platform::TextureFormat::Rgba8, order);
    if (!texture) return std::unexpected(texture.error());
    Order = *texture;
  }
  // Each picture shader has its own replay form, so a shape set earlier still shows. A material
  // already on a replay shader matches neither test and keeps it. The switch comes after the
  // texture is made, so a failure leaves the normal shader in place.
  if (Material.Shader == platform::shaders::Picture) {
    Material.Shader = platform::shaders::PictureReplay;
  } else if (Material.Shader == platform::shaders::PictureShape) {
    Material.Shader = platform::shaders::PictureShapeReplay;
  }
  Material.SetTexture(OrderProperty, Order);
  return {};
}

void PictureMaterial::ShowStep(std::uint32_t step) {
  // A float holds whole numbers exactly up to 16777216, which covers the 24-bit places that
  // `ReplayOrder` packs into its texels.
  Material.SetFloat(StepProperty, static_cast<float>(step));
}

Result<std::array<std::shared_ptr<platform::Texture>, AllShapes.size()>> CreateShapeTextures(
    platform::Graphics& graphics) {
  std::array<std::shared_ptr<platform::Texture>, AllShapes.size()> textures;
  for (std::size_t i = 0; i < AllShapes.size(); ++i) {
    auto mask = ShapeMask(AllShapes[i], ShapeTextureSize);
    auto texture = graphics.CreateTexture(ShapeTextureSize, ShapeTextureSize,
                                          platform::TextureFormat::Alpha8, mask);
    // The first failure ends the whole set, so a caller gets a texture for every shape or an
    // error.
    if (!texture) return std::unexpected(texture.error());
    textures[i] = *texture;
  }
  return textures;
}

}  // namespace tinfold::finished
