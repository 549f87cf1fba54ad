#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics.hpp"
#include "platform/sdl/gl_texture.hpp"
#include "platform/sdl/shader_library.hpp"
#include "platform/sdl/text_renderer.hpp"

namespace tinfold::platform::sdl {

// Graphics on a current GL context (GLES 3.0 or desktop GL 3.3 core). Consecutive
// quads with the same shader, textures, properties and clip go out as one draw call.
class GlGraphics final : public Graphics {
 public:
  // Needs the context current; `gles` picks the shader preamble.
  static Result<std::unique_ptr<GlGraphics>> Create(bool gles, std::unique_ptr<TextRenderer> text);
  ~GlGraphics() override;
  GlGraphics(const GlGraphics&) = delete;
  GlGraphics& operator=(const GlGraphics&) = delete;

  // The drawable size of the window, set by the frame loop when it changes.
  void SetScreenSize(int width, int height);
  // The screen is an off-screen surface of this graphics' own, made anew at each
  // screen size: a headless window's surface keeps the size it was made with.
  void SetOwnScreenSurface(bool own);
  // Sends what is batched; the frame loop calls it before swapping buffers.
  void Flush();
  // Draw calls sent since the last call (for frame statistics).
  int TakeDrawCallCount();

  // Between these two, clears and quads are only summed into a signature of what the
  // frame would show (shaders, textures and their content, properties, geometry), and
  // nothing is drawn: a frame whose signature equals the last drawn one needs no drawing.
  // A frame that draws into a render target cannot be told apart and never matches.
  void BeginSignature();
  std::uint64_t EndSignature();

  // A box of screen pixels in GL's window coordinates (rows from the bottom).
  struct ScissorBox {
    int X, Y, Width, Height;
    friend bool operator==(const ScissorBox&, const ScissorBox&) = default;
  };
  // Where the last signed frame differs from the one marked shown: the box around every
  // quad that changed (where it was and where it is), when both frames drew the same
  // sequence of quads at the same size; none when the whole screen must be drawn.
  std::optional<ScissorBox> ChangedSinceShown() const;
  // The last signed frame is now on the screen (MarkShown), or what is there is not
  // known (ForgetShown: a frame drawn without signing it first).
  void MarkShown();
  void ForgetShown() { shownKnown = false; }
  // While set, drawing to the screen touches only this box and the rest keeps what it
  // showed (for a screen that keeps its pixels between frames).
  void SetDamage(std::optional<ScissorBox> box);

  Result<std::shared_ptr<Texture>> CreateTexture(int width, int height, TextureFormat format,
                                                 std::span<const std::uint8_t> texels) override;
  Result<std::shared_ptr<RenderTarget>> CreateRenderTarget(int width, int height) override;
  Result<std::shared_ptr<RenderTarget>> CreatePreciseRenderTarget(int width, int height) override;
  bool Rehearsing() const override { return signing; }
  Result<std::shared_ptr<Texture>> DecodeImage(std::span<const std::uint8_t> bytes) override;
  Result<std::vector<std::uint8_t>> EncodePng(const Texture& texture) override;

  Vec2 TargetSize() const override;
  void SetTarget(std::shared_ptr<RenderTarget> target) override;
  void Clear(Color color) override;
  void Draw(const Material& material, const Quad& quad) override;

  Vec2 MeasureText(std::string_view richText, const TextStyle& style) override;
  Result<std::shared_ptr<Texture>> RenderText(std::string_view richText,
                                              const TextStyle& style) override;

  std::vector<std::uint8_t> ReadScreen() override;
  void ReleaseUnusedAssets() override;

 private:
  struct BatchKey {
    const ShaderProgram* Program = nullptr;
    std::vector<GLuint> Textures;
    std::vector<float> Floats;
    std::optional<ScissorBox> Scissor;
    bool Replace = false;  // drawn without blending
    bool operator==(const BatchKey&) const = default;
  };

  GlGraphics() = default;
  Result<void> Init(bool gles);
  GLuint ResolveTexture(const Material& material, const std::string& sampler);
  std::optional<ScissorBox> ToScissor(const std::optional<RectF>& clip) const;
  // The pixels a quad may touch on the screen.
  ScissorBox QuadBox(const Quad& quad, const std::optional<ScissorBox>& scissor) const;
  void BindTarget();
  // Makes `key` the batch (sending the last one when it differs); the textures resolved
  // from `held` on belong to it.
  void UseBatch(BatchKey key, std::size_t held);
  // The part (0..1 of its local rectangle, from the top left) of a quad into the batch.
  void EmitQuad(const Quad& quad, const RectF& part);
  // A large rounded rectangle as its edge (the shader) around a plain inside; false when
  // it is too small for that to pay.
  bool DrawRoundedInParts(const Quad& quad, const BatchKey& key, std::size_t held, float radius,
                          float softness);
  // Pixels of plain inside below which a rounded rectangle is drawn whole.
  static constexpr float MinRoundedInside = 4096;
  // The quad (with its clip) reaches every pixel of the current target.
  bool CoversTarget(const Quad& quad, const std::optional<ScissorBox>& scissor) const;
  void MakeScreenSurface();
  GLuint ScreenFramebuffer() const { return screenSurface ? screenSurface->Framebuffer() : 0; }

  ShaderLibrary shaders;
  const ShaderProgram* spriteProgram = nullptr;
  const ShaderProgram* solidProgram = nullptr;
  const ShaderProgram* roundedProgram = nullptr;
  std::unique_ptr<TextRenderer> text;
  GLuint vao = 0, vbo = 0;
  std::shared_ptr<GlTexture> white, zero;
  std::shared_ptr<GlRenderTarget> target;
  bool ownScreen = false;
  std::shared_ptr<GlRenderTarget> screenSurface;  // with ownScreen
  int screenWidth = 1, screenHeight = 1;
  BatchKey batch;
  std::vector<Vertex> vertices;
  // Textures of the batch, held until it is drawn.
  std::vector<std::shared_ptr<Texture>> batchTextures;
  int drawCalls = 0;
  bool signing = false;
  bool unsignable = false;
  std::uint64_t signature = 0;
  // One clear or quad of a signed frame: what it draws and the pixels it may touch.
  struct Piece {
    std::uint64_t Hash;
    ScissorBox Box;
  };
  struct SignedFrame {
    std::vector<Piece> Pieces;
    int Width = 0, Height = 0;
    bool Known = false;  // signed without a render target
  };
  SignedFrame signedFrame, shownFrame;
  bool shownKnown = false;
  std::optional<ScissorBox> damage;
};

}  // namespace tinfold::platform::sdl
