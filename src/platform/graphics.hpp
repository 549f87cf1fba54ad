#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

namespace tinfold::platform {

// A colour as four floats 0..1 (straight, not premultiplied alpha).
struct Color {
  float R = 1, G = 1, B = 1, A = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Vec2 {
  float X = 0, Y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

// A rectangle in pixels; on screens and render targets y grows downwards.
struct RectF {
  float X = 0, Y = 0, Width = 0, Height = 0;
  bool Contains(Vec2 p) const {
    return p.X >= X && p.Y >= Y && p.X < X + Width && p.Y < Y + Height;
  }
  friend bool operator==(const RectF&, const RectF&) = default;
};

// An affine 2-D transform: x' = A x + C y + Tx, y' = B x + D y + Ty.
struct Transform2D {
  float A = 1, B = 0, C = 0, D = 1, Tx = 0, Ty = 0;

  Vec2 Apply(Vec2 p) const { return {A * p.X + C * p.Y + Tx, B * p.X + D * p.Y + Ty}; }
  // this ∘ other: applies `other` first.
  Transform2D Then(const Transform2D& other) const {
    return {A * other.A + C * other.B,        B * other.A + D * other.B,
            A * other.C + C * other.D,        B * other.C + D * other.D,
            A * other.Tx + C * other.Ty + Tx, B * other.Tx + D * other.Ty + Ty};
  }
  static Transform2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Transform2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
};

enum class TextureFormat {
  Red8,    // one byte per texel, read by shaders as red (index textures)
  Alpha8,  // one byte per texel, drawn as white with that alpha (masks, "_Process")
  Rgb8,
  Rgba8,
};

inline int BytesPerTexel(TextureFormat format) {
  switch (format) {
    case TextureFormat::Red8:
    case TextureFormat::Alpha8:
      return 1;
    case TextureFormat::Rgb8:
      return 3;
    case TextureFormat::Rgba8:
      return 4;
  }
  return 4;
}

// A texture with point sampling and clamped edges (the textures of RenderText are
// filtered, so text keeps an even stroke between sizes). Texel rows go from the bottom
// row upward, like the game's pixel buffers: texel (x, 0) is drawn at the bottom,
// v = 0 of a quad's texture rectangle. All calls on the main thread.
class Texture {
 public:
  virtual ~Texture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual TextureFormat Format() const = 0;
  // Replaces every texel: Width × Height × BytesPerTexel bytes, bottom row first.
  // A buffer of another length is refused.
  virtual Result<void> Upload(std::span<const std::uint8_t> texels) = 0;
  // One texel; `texel` holds BytesPerTexel bytes. Out-of-range coordinates are ignored.
  virtual void SetTexel(int x, int y, std::span<const std::uint8_t> texel) = 0;
  // The texels as Upload takes them (for render targets: RGBA of what was drawn).
  virtual std::vector<std::uint8_t> ReadBack() const = 0;
};

// An off-screen surface to draw into; its ColorTexture() can be drawn like any other.
// Quads blend source-over, so over a transparent clear the colour comes out
// multiplied by its alpha (opaque drawing is unaffected).
class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // RGBA; ReadBack gives what was drawn, bottom row first.
  virtual std::shared_ptr<Texture> ColorTexture() const = 0;
};

// Shader names the graphics implementation knows. Every shader takes the quad's
// tint; the properties each one reads are listed beside it.
namespace shaders {
// "_MainTex" (any format), tinted. The default for images.
inline constexpr const char* Sprite = "Sprite";
// "_MainTex" one byte, drawn as the tint with the byte as alpha (text, masks).
inline constexpr const char* Mask = "Mask";
// A filled rounded rectangle of the tint, antialiased: "_Radius" (pixels of the
// drawn quad), "_Softness" (edge blur in pixels; large for soft shadows, default 1).
inline constexpr const char* RoundedRect = "RoundedRect";
// The colour picker's saturation-value square at the hue "_Hue" (0..1): saturation
// grows to the right, value upwards, computed per pixel. Tinted.
inline constexpr const char* ColorSquare = "ColorSquare";
// The colour picker's hue strip: hue 0..1 from left to right, per pixel. Tinted.
inline constexpr const char* HueBar = "HueBar";
// A picture: "_MainTex" index texture (Red8, one cell per texel), "_Palette"
// (256 × 1 Rgb8) and "_Process" (Alpha8 paint mask, 255 = painted). Painted
// cells show their colour, unpainted ones a light grey of it. Tinted. Optional:
// "_Mark" (0..1) darkens the unpainted cells of palette index "_Selected" towards
// their colour; "_Hint" (0..1) lights every unpainted cell in the accent colour;
// "_Pattern" (0 or 1) stripes the marked cells in dark grey (the colour aid); "_Dark"
// (0 or 1) marks in the dark look's way, and "_OpenBase" + "_OpenRange" × luminance is
// an unpainted cell's grey (0.55 + 0.45 × luminance while "_OpenRange" is 0).
// "_PaintedAlpha" (above 0) is the alpha of painted cells in place of the tint's (the
// grey layer and the painted layer in one pass).
inline constexpr const char* Picture = "Picture";
// Only the painted cells of a picture in colour; the rest transparent.
inline constexpr const char* PicturePainted = "PicturePainted";
// A finished picture with a pixel shape: "_MainTex" and "_Palette" as Picture, every
// cell of the "_Width" × "_Height" grid drawn through the Alpha8 mask "_Shape" (its
// colour where the mask is 255, white where it is 0). Tinted.
inline constexpr const char* PictureShape = "PictureShape";
// Picture and PictureShape during a replay: "_Order" (Rgba8, a cell's place in the
// painting order in its red, green and blue bytes, low byte first) and "_Step": cells
// whose place is below the step show as painted, the others as unpainted grey.
inline constexpr const char* PictureReplay = "PictureReplay";
inline constexpr const char* PictureShapeReplay = "PictureShapeReplay";
// A circle line of the tint inside the quad's edge, "_Thickness" pixels wide, antialiased.
inline constexpr const char* Ring = "Ring";
// Lines along cell edges of a "_Width" × "_Height" cell grid stretched over the quad's
// texture rectangle (the whole grid at 0..1; a strip of it shows its part), in the tint
// colour.
inline constexpr const char* Grid = "Grid";
}  // namespace shaders

// A material float that every shader takes: 1 writes the quad's colour and alpha as they
// are, without blending (filling a target with what the quad would blend later).
inline constexpr const char* ReplaceProperty = "_Replace";

// A shader by name with its named properties. A plain value: copying it gives a
// control its private copy, whose properties it can change alone.
struct Material {
  std::string Shader = shaders::Sprite;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> Textures;
  std::map<std::string, float, std::less<>> Floats;

  Material() = default;
  explicit Material(std::string shader) : Shader(std::move(shader)) {}
  Material& SetTexture(std::string name, std::shared_ptr<Texture> texture) {
    Textures[std::move(name)] = std::move(texture);
    return *this;
  }
  Material& SetFloat(std::string name, float value) {
    Floats[std::move(name)] = value;
    return *this;
  }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const {
    auto it = Textures.find(name);
    return it == Textures.end() ? nullptr : it->second;
  }
  float GetFloat(std::string_view name, float defaultValue = 0) const {
    auto it = Floats.find(name);
    return it == Floats.end() ? defaultValue : it->second;
  }
};

// One quad: the rectangle `Local` (x, y, w, h; y down) mapped by `Transform` into
// pixels of the current target, showing the texture rectangle `Uv` (0..1, v = 0 at
// the texture's bottom row, which is drawn at the bottom of the quad), multiplied by
// `Tint`, drawn only inside `Clip` (target pixels) when set. Blending: source over.
struct Quad {
  RectF Local;
  Transform2D Transform;
  RectF Uv{0, 0, 1, 1};
  Color Tint;
  std::optional<RectF> Clip;
};

enum class Font {
  Screen,   // rounded sans-serif of the screens (Quicksand; <b> uses its bold face)
  Numbers,  // clear tabular digits for the cell numbers (DejaVu Sans)
  Emoji,    // colour icons (Noto Color Emoji)
};

enum class TextAlign { Left, Center, Right };

// How a rich text is set. Tags: <b>…</b>, <i>…</i>, <color=#rrggbb>, <color=#rrggbbaa>
// or <color=NAME> (white, black, red, green, blue, yellow, orange, grey/gray, …) closed
// by </color>, and <size=PIXELS>…</size>. Unknown tags are shown as written.
struct TextStyle {
  Font Face = Font::Screen;
  float Size = 32;  // pixel height of a line's em
  Color TextColor{0.2f, 0.2f, 0.25f, 1};
  TextAlign Align = TextAlign::Left;
  float WrapWidth = 0;  // pixels; 0 = one line per '\n'
  bool Bold = false;
};

// Where the screens draw: owns textures, render targets and the current frame.
// All calls on the main thread, between the frame loop's begin and end of a frame.
class Graphics {
 public:
  virtual ~Graphics() = default;

  // `texels` may be empty (all zero) or Width × Height × BytesPerTexel bytes, bottom row first.
  virtual Result<std::shared_ptr<Texture>> CreateTexture(
      int width, int height, TextureFormat format, std::span<const std::uint8_t> texels = {}) = 0;
  virtual Result<std::shared_ptr<RenderTarget>> CreateRenderTarget(int width, int height) = 0;
  // A target that keeps what is drawn into it in floats: its texture drawn again gives
  // exactly what the quads drawn into it would give drawn straight (with ReplaceProperty).
  // None where the GPU cannot draw into floats.
  virtual Result<std::shared_ptr<RenderTarget>> CreatePreciseRenderTarget(int, int) {
    return Fail("no precise render targets");
  }
  // True while a frame is only being summed to tell whether it changed: nothing drawn
  // into a target now stays drawn.
  virtual bool Rehearsing() const { return false; }
  // PNG or JPEG bytes to an Rgb8 (JPEG, PNG without alpha) or Rgba8 texture.
  virtual Result<std::shared_ptr<Texture>> DecodeImage(std::span<const std::uint8_t> bytes) = 0;
  // A PNG of a texture's read-back (RGB or RGBA as the texture holds it).
  virtual Result<std::vector<std::uint8_t>> EncodePng(const Texture& texture) = 0;

  // The target pixel size: the screen, or the render target set.
  virtual Vec2 TargetSize() const = 0;
  // nullptr: the screen. Drawing goes to the target until the next call.
  virtual void SetTarget(std::shared_ptr<RenderTarget> target) = 0;
  virtual void Clear(Color color) = 0;
  virtual void Draw(const Material& material, const Quad& quad) = 0;
  // Draw with the Sprite shader over the whole texture.
  void DrawSprite(std::shared_ptr<Texture> texture, const Quad& quad) {
    Material m(shaders::Sprite);
    m.SetTexture("_MainTex", std::move(texture));
    Draw(m, quad);
  }

  // Pixel size of a rich text set in `style`.
  virtual Vec2 MeasureText(std::string_view richText, const TextStyle& style) = 0;
  // The text as an Rgba8 texture of exactly MeasureText's size (rounded up);
  // transparent where there is no ink. An empty text gives a 1 × 1 transparent texture.
  virtual Result<std::shared_ptr<Texture>> RenderText(std::string_view richText,
                                                      const TextStyle& style) = 0;

  // What the screen shows now, RGBA, bottom row first (for screenshots).
  virtual std::vector<std::uint8_t> ReadScreen() = 0;
  // Drops caches of textures nobody holds any more (and of set words of text).
  virtual void ReleaseUnusedAssets() = 0;
};

}  // namespace tinfold::platform
