#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics.hpp"
#include "platform/sdl/gl.hpp"

namespace tinfold::platform::sdl {

// A fresh number for a texture's content, never handed out twice.
std::uint64_t NextRevision();

// A GL texture with a CPU copy of its texels: read-back needs no GPU round trip
// (GLES cannot read textures directly) and single texel changes stay cheap.
class GlTexture final : public Texture {
 public:
  // `smooth`: bilinear sampling, for text drawn a little off the size it was set at;
  // every other texture samples points.
  static Result<std::shared_ptr<GlTexture>> Create(int width, int height, TextureFormat format,
                                                   std::span<const std::uint8_t> texels,
                                                   bool smooth = false);
  ~GlTexture() override;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  int Width() const override { return width; }
  int Height() const override { return height; }
  TextureFormat Format() const override { return format; }
  Result<void> Upload(std::span<const std::uint8_t> texels) override;
  void SetTexel(int x, int y, std::span<const std::uint8_t> texel) override;
  std::vector<std::uint8_t> ReadBack() const override { return shadow; }

  // Binds to the unit, sending pending texel changes first.
  void Bind(int unit);
  GLuint Id() const { return id; }
  // Changes with the texels; unique across textures (a GL name may be reused).
  std::uint64_t Revision() const { return revision; }
  // Every texel samples with alpha 1: drawn at full tint, nothing behind shows.
  bool Opaque() const;
  // One white RGBA texel: drawing it is drawing its tint.
  bool WhiteTexel() const;

 private:
  GlTexture(int w, int h, TextureFormat f) : width(w), height(h), format(f) {}
  void Flush();

  int width, height;
  TextureFormat format;
  GLuint id = 0;
  std::vector<std::uint8_t> shadow;
  // Rows touched by SetTexel since the last upload, sent as one sub-image on Bind.
  int dirtyMinY = 1, dirtyMaxY = 0;
  std::uint64_t revision = NextRevision();
  mutable std::uint64_t opaqueRevision = 0;
  mutable bool opaque = false;
};

// The colour texture of a render target: its texels live on the GPU.
class GlRenderTarget;
class GlTargetTexture final : public Texture {
 public:
  explicit GlTargetTexture(GlRenderTarget& owner) : owner(owner) {}
  int Width() const override;
  int Height() const override;
  TextureFormat Format() const override { return TextureFormat::Rgba8; }
  Result<void> Upload(std::span<const std::uint8_t> texels) override;
  void SetTexel(int x, int y, std::span<const std::uint8_t> texel) override;
  std::vector<std::uint8_t> ReadBack() const override;
  GlRenderTarget& Owner() const { return owner; }

 private:
  GlRenderTarget& owner;
};

class GlRenderTarget final : public RenderTarget,
                             public std::enable_shared_from_this<GlRenderTarget> {
 public:
  // `precise`: float texels (where the GPU can draw into them), else bytes.
  static Result<std::shared_ptr<GlRenderTarget>> Create(int width, int height,
                                                        bool precise = false);
  ~GlRenderTarget() override;
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  int Width() const override { return width; }
  int Height() const override { return height; }
  std::shared_ptr<Texture> ColorTexture() const override;

  GLuint Framebuffer() const { return fbo; }
  GLuint TextureId() const { return tex; }
  // Changes whenever the target is drawn to.
  std::uint64_t Revision() const { return revision; }
  void Touch() { revision = NextRevision(); }
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  GlRenderTarget(int w, int h) : width(w), height(h), colorTexture(*this) {}
  int width, height;
  bool precise = false;
  GLuint fbo = 0, tex = 0;
  GlTargetTexture colorTexture;
  std::uint64_t revision = NextRevision();
};

// RGBA pixels of the bound framebuffer's rectangle, bottom row first.
std::vector<std::uint8_t> ReadFramebuffer(int x, int y, int width, int height);

}  // namespace tinfold::platform::sdl
