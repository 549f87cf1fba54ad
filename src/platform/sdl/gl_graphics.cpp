/*
 * Collects textured quads into batches that share one state and draws each batch with a single GL
 * call. Draw turns a material and a quad into a BatchKey, UseBatch flushes the waiting vertices
 * when that key differs from the current one, EmitQuad appends six vertices, and Flush sends them.
 * State that Flush reads, such as the target and the damage box, must therefore change after a
 * Flush, not before. Between BeginSignature and EndSignature the same Draw and Clear calls hash
 * what they would draw instead of drawing it. ChangedSinceShown compares those hashes with the
 * frame last marked by MarkShown, and SetDamage can then confine drawing on the screen to a box.
 */
#include "platform/sdl/gl_graphics.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "codec/decode_image.hpp"
#include "codec/image_format.hpp"
#include "codec/png_decoder.hpp"
#include "codec/png_encoder.hpp"
#include "platform/log.hpp"

namespace tinfold::platform::sdl {

namespace {

// The starting value of each hash here; Mix folds further values into it, so the order of the Mix
// calls is part of the result.
constexpr std::uint64_t HashSeed = 14695981039346656037ull;

// FNV-1a over the bytes of plain values.
template <class T>
void Mix(std::uint64_t& hash, const T& value) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  // The value is hashed as raw memory, so a pointer counts by its address and a signature has
  // meaning within one run of the process.
  for (std::size_t i = 0; i < sizeof(T); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

using Box = GlGraphics::ScissorBox;

// An empty box adds nothing, so a union can start from {0, 0, 0, 0} without being stretched to the
// origin. {0, 0, 10, 10} with {20, 5, 10, 10} gives {0, 0, 30, 15}.
Box Union(const Box& a, const Box& b) {
  if (a.Width <= 0 || a.Height <= 0) return b;
  if (b.Width <= 0 || b.Height <= 0) return a;
  const int x0 = std::min(a.X, b.X), y0 = std::min(a.Y, b.Y);
  const int x1 = std::max(a.X + a.Width, b.X + b.Width);
  const int y1 = std::max(a.Y + a.Height, b.Y + b.Height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Boxes that do not meet give a size of 0 on an axis, not a negative one: {0, 0, 10, 10} with {20,
// 5, 10, 10} gives {20, 5, 0, 5}. Callers test for 0 to skip the drawing.
Box Intersection(const Box& a, const Box& b) {
  const int x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
  const int x1 = std::min(a.X + a.Width, b.X + b.Width);
  const int y1 = std::min(a.Y + a.Height, b.Y + b.Height);
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

}  // namespace

void GlGraphics::BeginSignature() {
  // Quads still waiting are drawn now, because the signing pass uses batchTextures as scratch
  // space and EndSignature clears it.
  Flush();
  signing = true;
  unsignable = false;
  signature = HashSeed;
  // The size is part of the signature, so the same quads on a resized screen count as another
  // frame.
  Mix(signature, screenWidth);
  Mix(signature, screenHeight);
  signedFrame.Pieces.clear();
  signedFrame.Width = screenWidth;
  signedFrame.Height = screenHeight;
}

// Ends the pass that BeginSignature opened. If a render target was set during it, the frame's
// pieces are marked as not known and ChangedSinceShown will answer nullopt for it.
std::uint64_t GlGraphics::EndSignature() {
  signing = false;
  batchTextures.clear();
  // A value no frame had before: never equal to the last one.
  signedFrame.Known = !unsignable;
  return unsignable ? NextRevision() ^ 0x9e3779b97f4a7c15ull : signature;
}

// Nullopt means the two frames cannot be compared and nothing is known about what changed; a box
// of size 0 means that no piece changed. Pieces are paired by their index, so a frame with one
// piece more or less is not compared at all.
std::optional<GlGraphics::ScissorBox> GlGraphics::ChangedSinceShown() const {
  const auto& now = signedFrame;
  const auto& shown = shownFrame;
  if (!shownKnown || !now.Known || !shown.Known || now.Width != shown.Width ||
      now.Height != shown.Height || now.Pieces.size() != shown.Pieces.size()) {
    return std::nullopt;
  }
  Box changed{0, 0, 0, 0};
  for (std::size_t i = 0; i < now.Pieces.size(); ++i) {
    if (now.Pieces[i].Hash == shown.Pieces[i].Hash) continue;
    // Both the old and the new place count, since the place a piece has left must be redrawn too.
    // A piece 10 pixels wide that moves from x = 0 to x = 50 marks x = 0 to 60.
    changed = Union(changed, Union(now.Pieces[i].Box, shown.Pieces[i].Box));
  }
  return changed;
}

// Belongs after the signed frame has really been shown and before the next BeginSignature, which
// overwrites signedFrame.
void GlGraphics::MarkShown() {
  shownFrame = signedFrame;
  shownKnown = true;
}

void GlGraphics::SetDamage(std::optional<ScissorBox> box) {
  // Flush applies the damage box when it draws, so quads queued under the old box must go out
  // before it is replaced.
  Flush();
  damage = box;
}

// A GL context must be current. A null text renderer is accepted: measuring then gives a zero size
// and rendering text fails. When Init fails, the half-built object is destroyed here and its
// destructor deletes the buffers made so far.
Result<std::unique_ptr<GlGraphics>> GlGraphics::Create(bool gles,
                                                       std::unique_ptr<TextRenderer> text) {
  std::unique_ptr<GlGraphics> graphics(new GlGraphics());
  graphics->text = std::move(text);
  if (auto ok = graphics->Init(gles); !ok) return std::unexpected(ok.error());
  return graphics;
}

Result<void> GlGraphics::Init(bool gles) {
  if (auto built = shaders.Build(gles); !built) return built;
  spriteProgram = shaders.Find(shaders::Sprite);
  solidProgram = shaders.Find(SolidShader);
  roundedProgram = shaders.Find(shaders::RoundedRect);
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // The vertex array remembers the buffer bound at the moment of each pointer call, so vbo has to
  // be bound first. The indices 0 to 4 must agree with the attribute locations in the shaders, and
  // the counts with the order of the fields in Vertex.
  auto attribute = [](GLuint index, GLint count, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, X));
  attribute(1, 2, offsetof(Vertex, U));
  attribute(2, 2, offsetof(Vertex, LocalX));
  attribute(3, 4, offsetof(Vertex, R));
  attribute(4, 2, offsetof(Vertex, Width));
  // Stand behind samplers that a material leaves unset: ResolveTexture gives white for _MainTex
  // and zeros for the others.
  const std::uint8_t whiteTexel[] = {255, 255, 255, 255};
  const std::uint8_t zeroTexel[] = {0, 0, 0, 0};
  auto w = GlTexture::Create(1, 1, TextureFormat::Rgba8, whiteTexel);
  auto z = GlTexture::Create(1, 1, TextureFormat::Rgba8, zeroTexel);
  if (!w || !z) return Fail("default textures could not be created");
  white = *w;
  zero = *z;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Straight alpha, and a target's alpha accumulates coverage correctly.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  return {};
}

GlGraphics::~GlGraphics() {
  if (vbo) glDeleteBuffers(1, &vbo);
  if (vao) glDeleteVertexArrays(1, &vao);
}

void GlGraphics::SetScreenSize(int width, int height) {
  // An unchanged size still goes on when an own surface is wanted but absent, so a surface that
  // could not be made is tried again at the next call.
  if (width == screenWidth && height == screenHeight && (!ownScreen || screenSurface)) return;
  Flush();
  shownKnown = false;  // a new surface holds nothing yet
  // A size of 0 or less becomes 1, which keeps the surface and the viewport from being empty.
  screenWidth = std::max(width, 1);
  screenHeight = std::max(height, 1);
  if (ownScreen) MakeScreenSurface();
  if (!target) BindTarget();
}

void GlGraphics::SetOwnScreenSurface(bool own) {
  Flush();
  ownScreen = own;
  screenSurface.reset();
  if (own) MakeScreenSurface();
  // The framebuffer bound until now may be the surface just dropped, so the screen is bound again
  // unless a render target is in use.
  if (!target) BindTarget();
}

void GlGraphics::MakeScreenSurface() {
  auto surface = GlRenderTarget::Create(screenWidth, screenHeight);
  if (!surface) {
    LogError("the screen's surface could not be made: ", surface.error().Message);
    return;
  }
  screenSurface = *surface;
}

// Returns the draws since the previous call and starts again from 0. Flush counts its draw calls
// here; a clear is not counted.
int GlGraphics::TakeDrawCallCount() {
  return std::exchange(drawCalls, 0);
}

Result<std::shared_ptr<Texture>> GlGraphics::CreateTexture(int width, int height,
                                                           TextureFormat format,
                                                           std::span<const std::uint8_t> texels) {
  auto texture = GlTexture::Create(width, height, format, texels);
  if (!texture) return std::unexpected(texture.error());
  return std::shared_ptr<Texture>(*texture);
}

Result<std::shared_ptr<RenderTarget>> GlGraphics::CreateRenderTarget(int width, int height) {
  Flush();
  auto created = GlRenderTarget::Create(width, height);
  if (!created) return std::unexpected(created.error());
  return std::shared_ptr<RenderTarget>(*created);
}

Result<std::shared_ptr<RenderTarget>> GlGraphics::CreatePreciseRenderTarget(int width, int height) {
  Flush();
  auto created = GlRenderTarget::Create(width, height, true);
  if (!created) return std::unexpected(created.error());
  return std::shared_ptr<RenderTarget>(*created);
}

namespace {

// Whether a PNG can hold transparency: a colour type with alpha, or a tRNS chunk
// before the image data.
bool PngHasAlpha(std::span<const std::uint8_t> png) {
  // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4), so
  // anything under 33 bytes has no complete header.
  if (png.size() < 33) return false;
  // The colour type follows the signature (8), the chunk's length and type (8), width and height
  // (8) and the bit depth (1). Type 4 is grey with alpha, type 6 is RGB with alpha.
  auto colorType = png[25];
  if (colorType == 4 || colorType == 6) return true;
  std::size_t at = 8;
  while (at + 8 <= png.size()) {
    // Chunk lengths are big-endian: the bytes 0, 0, 1, 2 mean 258.
    std::uint32_t length = (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
                           (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
    std::string_view type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
    if (type == "tRNS") return true;
    if (type == "IDAT" || type == "IEND") return false;
    // The length counts the data alone; the other 12 bytes are the length, the type and the
    // checksum. From 8, an IHDR of 13 bytes leads to 33.
    at += 12 + static_cast<std::size_t>(length);
  }
  return false;
}

}  // namespace

// Four channels are spent on PNGs that can be transparent; every other image becomes Rgb8. Rows
// are decoded bottom up because EmitQuad takes v = 0 as the bottom row.
Result<std::shared_ptr<Texture>> GlGraphics::DecodeImage(std::span<const std::uint8_t> bytes) {
  if (codec::SniffImageFormat(bytes) == codec::ImageFormat::Png && PngHasAlpha(bytes)) {
    auto image = codec::DecodePngRgba(bytes, codec::RowOrder::BottomUp);
    if (!image) return std::unexpected(image.error());
    return CreateTexture(image->Width, image->Height, TextureFormat::Rgba8, image->Pixels);
  }
  auto image = codec::DecodeImage(bytes, codec::RowOrder::BottomUp);
  if (!image) return std::unexpected(image.error());
  return CreateTexture(image->Width, image->Height, TextureFormat::Rgb8, image->Pixels);
}

Result<std::vector<std::uint8_t>> GlGraphics::EncodePng(const Texture& texture) {
  // The texture may belong to a target that still has quads waiting; they must be drawn before its
  // texels are read.
  Flush();
  auto texels = texture.ReadBack();
  int channels = BytesPerTexel(texture.Format());
  if (channels == 1) {
    // One-byte textures become grey RGB images.
    std::vector<std::uint8_t> rgb;
    rgb.reserve(texels.size() * 3);
    // A texel of 90 becomes 90, 90, 90.
    for (auto v : texels) rgb.insert(rgb.end(), {v, v, v});
    texels = std::move(rgb);
    channels = 3;
  }
  return codec::EncodePng(texels, texture.Width(), texture.Height(), channels);
}

Vec2 GlGraphics::TargetSize() const {
  if (target) return {static_cast<float>(target->Width()), static_cast<float>(target->Height())};
  return {static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}

void GlGraphics::BindTarget() {
  if (target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
    glViewport(0, 0, target->Width(), target->Height());
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
    glViewport(0, 0, screenWidth, screenHeight);
  }
}

void GlGraphics::SetTarget(std::shared_ptr<RenderTarget> renderTarget) {
  // A signing pass leaves the bound target alone. What would be drawn into a target is not
  // tracked, so asking for one makes the whole frame unsignable; going back to the screen does
  // not.
  if (signing) {
    unsignable = unsignable || renderTarget != nullptr;
    return;
  }
  // Waiting quads belong to the old target and use its size, so they are drawn before the switch.
  Flush();
  target = std::dynamic_pointer_cast<GlRenderTarget>(renderTarget);
  // After a failed cast target is null, and drawing goes to the screen.
  if (renderTarget && !target) LogError("render target of another graphics implementation");
  BindTarget();
}

void GlGraphics::Clear(Color color) {
  if (signing) {
    std::uint64_t hash = HashSeed;
    Mix(hash, color);
    Mix(signature, hash);
    // A clear is a piece as large as the screen, so a changed clear colour marks everything as
    // changed.
    if (!target) signedFrame.Pieces.push_back({hash, {0, 0, screenWidth, screenHeight}});
    return;
  }
  Flush();
  if (target) target->Touch();
  // glClear obeys the scissor, which may still hold the box of the last batch. It is therefore set
  // to the damage box or switched off.
  if (damage && !target) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(damage->X, damage->Y, damage->Width, damage->Height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glClearColor(color.R, color.G, color.B, color.A);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Returns the bare GL name for the batch key and puts the texture itself into batchTextures. That
// reference keeps it alive until Flush; otherwise the caller could drop it and GL could give its
// name to another texture.
GLuint GlGraphics::ResolveTexture(const Material& material, const std::string& sampler) {
  auto texture = material.GetTexture(sampler);
  if (!texture) return sampler == "_MainTex" ? white->Id() : zero->Id();
  if (auto* gl = dynamic_cast<GlTexture*>(texture.get())) {
    batchTextures.push_back(texture);
    return gl->Id();
  }
  if (auto* rt = dynamic_cast<GlTargetTexture*>(texture.get())) {
    batchTextures.push_back(texture);
    return rt->Owner().TextureId();
  }
  return zero->Id();
}

std::optional<GlGraphics::ScissorBox> GlGraphics::ToScissor(
    const std::optional<RectF>& clip) const {
  if (!clip) return std::nullopt;
  auto size = TargetSize();
  // Whole pixels that the clip covers, in GL's bottom-up window coordinates.
  int x0 = static_cast<int>(std::floor(clip->X));
  int x1 = static_cast<int>(std::ceil(clip->X + clip->Width));
  int y0 = static_cast<int>(std::floor(clip->Y));
  int y1 = static_cast<int>(std::ceil(clip->Y + clip->Height));
  int height = static_cast<int>(size.Y);
  // The clip's Y runs down and GL's runs up, so the box starts at the clip's lower edge. In a
  // target 600 high, a clip at Y 10.5 with height 20 covers rows 10 to 31 and gives Y 569, height
  // 21. The box is not cut to the target.
  return ScissorBox{x0, height - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

GlGraphics::ScissorBox GlGraphics::QuadBox(const Quad& quad,
                                           const std::optional<ScissorBox>& scissor) const {
  const auto& r = quad.Local;
  const auto& t = quad.Transform;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The first corner sets the bounds; starting from 0 would stretch each box to the origin.
  bool first = true;
  for (Vec2 corner : {t.Apply({r.X, r.Y}), t.Apply({r.X + r.Width, r.Y}),
                      t.Apply({r.X + r.Width, r.Y + r.Height}), t.Apply({r.X, r.Y + r.Height})}) {
    x0 = first ? corner.X : std::min(x0, corner.X);
    x1 = first ? corner.X : std::max(x1, corner.X);
    y0 = first ? corner.Y : std::min(y0, corner.Y);
    y1 = first ? corner.Y : std::max(y1, corner.Y);
    first = false;
  }
  // Two pixels more on each side for what the edges' smoothing reaches.
  const float reach = 2;
  const auto box =
      ToScissor(RectF{x0 - reach, y0 - reach, x1 - x0 + 2 * reach, y1 - y0 + 2 * reach});
  const Box screen{0, 0, screenWidth, screenHeight};
  // ToScissor answers nullopt for a missing clip alone, and here it is given one, so the box can
  // be read without a check.
  Box clipped = Intersection(*box, screen);
  return scissor ? Intersection(clipped, *scissor) : clipped;
}

// Compares two opposite corners, which describe the quad fully when its sides run along the axes;
// other transforms are refused first. In a target 800 wide the outer pixel centres lie at 0.5 and
// 799.5, so a quad from 0.4 to 799.6 still covers it. The min and max allow for mirrored quads.
bool GlGraphics::CoversTarget(const Quad& quad, const std::optional<ScissorBox>& scissor) const {
  const auto& t = quad.Transform;
  if (t.B != 0 || t.C != 0) return false;
  const auto size = TargetSize();
  const int w = static_cast<int>(size.X), h = static_cast<int>(size.Y);
  if (scissor && (scissor->X > 0 || scissor->Y > 0 || scissor->X + scissor->Width < w ||
                  scissor->Y + scissor->Height < h)) {
    return false;
  }
  const auto& r = quad.Local;
  const Vec2 a = t.Apply({r.X, r.Y}), b = t.Apply({r.X + r.Width, r.Y + r.Height});
  // Every pixel's centre inside the quad: the quad would have drawn every pixel.
  return std::min(a.X, b.X) <= 0.5f && std::max(a.X, b.X) >= size.X - 0.5f &&
         std::min(a.Y, b.Y) <= 0.5f && std::max(a.Y, b.Y) >= size.Y - 0.5f;
}

void GlGraphics::Draw(const Material& material, const Quad& quad) {
  const ShaderProgram* program = shaders.Find(material.Shader);
  if (!program) {
    // Remembers the last unknown name, so a quad drawn in every frame with the same bad shader
    // logs one line.
    static std::string reported;
    if (reported != material.Shader) {
      LogError("unknown shader \"", material.Shader, "\"; drawn as a sprite");
      reported = material.Shader;
    }
    program = shaders.Find(shaders::Sprite);
  }
  // A sprite of one white texel (the toolkit's plates) is its tint: nothing to sample.
  bool textureOpaque = false;
  if (program == spriteProgram) {
    auto texture = material.GetTexture("_MainTex");
    const auto* gl = dynamic_cast<const GlTexture*>(texture.get());
    if (!texture || (gl && gl->WhiteTexel())) {
      program = solidProgram;
    } else {
      textureOpaque = gl && gl->Opaque();
    }
  }
  BatchKey key;
  key.Program = program;
  // What covers the target needs no blending, which a software renderer pays per pixel.
  const bool opaque = quad.Tint.A >= 1 && (program->OpaqueAtFullTint || textureOpaque);
  // Replace turns blending off. A tint with alpha 0.5 over an opaque texture still blends, unless
  // the material asks for replacing through its property.
  key.Replace = opaque || material.GetFloat(ReplaceProperty) > 0.5f;
  // Textures from this index on belong to this quad, those before it to the waiting batch. A path
  // that queues nothing cuts the list back to here, and UseBatch splits it here.
  std::size_t held = batchTextures.size();
  // Textures and floats are stored in the program's own order, because Flush matches them to
  // texture units and uniforms by position.
  for (auto& sampler : program->Samplers) key.Textures.push_back(ResolveTexture(material, sampler));
  for (auto& [name, location] : program->Floats) {
    key.Floats.push_back(material.GetFloat(name, name == "_Softness" ? 1.0f : 0.0f));
  }
  key.Scissor = ToScissor(quad.Clip);
  // A quad clipped to nothing leaves before the signing step, so it does not alter the signature
  // either.
  if (key.Scissor && (key.Scissor->Width == 0 || key.Scissor->Height == 0)) {
    batchTextures.resize(held);
    return;
  }
  if (signing) {
    std::uint64_t hash = HashSeed;
    Mix(hash, key.Program);
    // Revisions are mixed in besides the GL names, so texels that change under the same name still
    // change the hash.
    for (std::size_t i = held; i < batchTextures.size(); ++i) {
      const auto* texture = batchTextures[i].get();
      if (const auto* gl = dynamic_cast<const GlTexture*>(texture)) {
        Mix(hash, gl->Revision());
      } else if (const auto* rt = dynamic_cast<const GlTargetTexture*>(texture)) {
        Mix(hash, rt->Owner().Revision());
      }
    }
    // The names also cover the default white and zero textures, which are not in batchTextures.
    for (GLuint id : key.Textures) Mix(hash, id);
    for (float f : key.Floats) Mix(hash, f);
    if (key.Scissor) Mix(hash, *key.Scissor);
    Mix(hash, quad.Local);
    Mix(hash, quad.Transform);
    Mix(hash, quad.Uv);
    Mix(hash, quad.Tint);
    Mix(signature, hash);
    if (!target) signedFrame.Pieces.push_back({hash, QuadBox(quad, key.Scissor)});
    batchTextures.resize(held);
    return;
  }
  if (opaque && program == solidProgram && CoversTarget(quad, key.Scissor)) {
    // A plain fill of the whole target (a screen's background) is a clear, which costs
    // a renderer next to nothing; the frame's first clear is then overdrawn for free.
    batchTextures.resize(held);
    // Clear flushes first, so quads queued earlier still land beneath this fill, and it handles
    // the damage box itself.
    Clear(quad.Tint);
    return;
  }
  if (program == roundedProgram && DrawRoundedInParts(quad, key, held, material.GetFloat("_Radius"),
                                                      material.GetFloat("_Softness", 1.0f))) {
    return;
  }
  UseBatch(std::move(key), held);
  EmitQuad(quad, {0, 0, 1, 1});
}

void GlGraphics::UseBatch(BatchKey key, std::size_t held) {
  // An equal key lets the quad join the waiting vertices. Quads are not reordered: two materials
  // used in turn cause a flush at each change, which keeps the painting order.
  if (key == batch) return;
  // The textures just resolved belong to the next batch: keep them past the flush.
  std::vector<std::shared_ptr<Texture>> next(
      batchTextures.begin() + static_cast<std::ptrdiff_t>(held), batchTextures.end());
  batchTextures.resize(held);
  Flush();
  batchTextures = std::move(next);
  batch = std::move(key);
}

// The part is given in fractions of the quad with Y running down; {0, 0, 1, 1} is all of it. The
// local coordinates stay relative to the whole quad, so a shader that works from the edges sees
// the same distances in a part as in the whole.
void GlGraphics::EmitQuad(const Quad& quad, const RectF& part) {
  const auto& whole = quad.Local;
  const RectF r{whole.X + whole.Width * part.X, whole.Y + whole.Height * part.Y,
                whole.Width * part.Width, whole.Height * part.Height};
  const auto& t = quad.Transform;
  Vec2 corners[4] = {t.Apply({r.X, r.Y}), t.Apply({r.X + r.Width, r.Y}),
                     t.Apply({r.X + r.Width, r.Y + r.Height}), t.Apply({r.X, r.Y + r.Height})};
  // V runs up while the part's Y runs down. For a Uv of {0, 0, 1, 1}, the top quarter (Y 0, Height
  // 0.25) takes V from 0.75 to 1.
  const RectF uv{quad.Uv.X + quad.Uv.Width * part.X,
                 quad.Uv.Y + quad.Uv.Height * (1 - part.Y - part.Height),
                 quad.Uv.Width * part.Width, quad.Uv.Height * part.Height};
  // v = 0 is the texture's bottom row, drawn at the quad's bottom edge.
  float u[4] = {uv.X, uv.X + uv.Width, uv.X + uv.Width, uv.X};
  float v[4] = {uv.Y + uv.Height, uv.Y + uv.Height, uv.Y, uv.Y};
  // The place inside the whole quad and its size, for shaders drawn from its edges.
  const float x0 = part.X, x1 = part.X + part.Width, y0 = part.Y, y1 = part.Y + part.Height;
  float lx[4] = {x0, x1, x1, x0};
  float ly[4] = {y0, y0, y1, y1};
  float width = whole.Width * std::hypot(t.A, t.B);
  float height = whole.Height * std::hypot(t.C, t.D);
  const auto& c = quad.Tint;
  // Two triangles that share the diagonal from corner 0 to corner 2.
  for (int i : {0, 1, 2, 0, 2, 3}) {
    vertices.push_back(
        {corners[i].X, corners[i].Y, u[i], v[i], lx[i], ly[i], c.R, c.G, c.B, c.A, width, height});
  }
}

// Draws the edges of a large rounded rectangle with its own shader and the inside as a plain fill.
// False means that nothing was queued and Draw must emit the quad whole, so every refusal comes
// before the first UseBatch.
bool GlGraphics::DrawRoundedInParts(const Quad& quad, const BatchKey& key, std::size_t held,
                                    float radiusProperty, float softness) {
  const auto& t = quad.Transform;
  if (t.B != 0 || t.C != 0) return false;
  const float width = quad.Local.Width * std::abs(t.A);
  const float height = quad.Local.Height * std::abs(t.D);
  // The radius is held to half the shorter side: 50 on a rectangle of 100 by 40 becomes 20.
  const float radius = std::min(radiusProperty, std::min(width, height) * 0.5f);
  const float soft = std::max(softness, 0.001f);
  // Inside this margin from every edge the shader's coverage is exactly 1: its colour is
  // the tint, as a plain fill draws it without the distance sums.
  const float margin = std::max(radius, soft * 0.5f) + 1;
  // For 400 by 300 with radius 20 and softness 1 the margin is 21 and the inside 358 by 258.
  const float insideW = width - 2 * margin, insideH = height - 2 * margin;
  // Written as a negated comparison so that a NaN size is refused as well.
  if (!(insideW * insideH >= MinRoundedInside)) return false;
  // EmitQuad wants fractions: a margin of 21 in a width of 400 is 0.0525.
  const float mx = margin / width, my = margin / height;
  UseBatch(key, held);
  // The frame around the inside, in four parts that share edges and overlap nowhere.
  for (const RectF& part : {RectF{0, 0, 1, my}, RectF{0, 1 - my, 1, my},
                            RectF{0, my, mx, 1 - 2 * my}, RectF{1 - mx, my, mx, 1 - 2 * my}}) {
    EmitQuad(quad, part);
  }
  // This key names no textures or floats, so the solid shader must declare none; Flush would
  // otherwise read past the end of batch.Floats. Passing the full size of batchTextures says that
  // no texture there belongs to the new batch.
  BatchKey inside;
  inside.Program = solidProgram;
  inside.Scissor = key.Scissor;
  inside.Replace = quad.Tint.A >= 1;
  UseBatch(std::move(inside), batchTextures.size());
  EmitQuad(quad, RectF{mx, my, 1 - 2 * mx, 1 - 2 * my});
  return true;
}

// Draws the waiting vertices in one call and empties the vertex and texture lists on every path.
// The batch key stays, so further quads with the same key can follow without setting it again.
void GlGraphics::Flush() {
  if (vertices.empty() || !batch.Program) {
    vertices.clear();
    batchTextures.clear();
    return;
  }
  const auto& program = *batch.Program;
  glUseProgram(program.Program);
  auto size = TargetSize();
  glUniform2f(program.TargetSize, size.X, size.Y);
  for (std::size_t i = 0; i < batch.Textures.size(); ++i) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
    glBindTexture(GL_TEXTURE_2D, batch.Textures[i]);
  }
  // Send texel changes of CPU-side textures made since their last use.
  for (auto& texture : batchTextures) {
    if (auto* gl = dynamic_cast<GlTexture*>(texture.get())) {
      // One texture can serve several samplers, so it is bound on every unit that uses its name.
      for (std::size_t i = 0; i < batch.Textures.size(); ++i) {
        if (batch.Textures[i] == gl->Id()) gl->Bind(static_cast<int>(i));
      }
    }
  }
  std::size_t f = 0;
  for (auto& [name, location] : program.Floats) glUniform1f(location, batch.Floats[f++]);
  std::optional<ScissorBox> scissor = batch.Scissor;
  // The damage box limits the screen alone; a render target is drawn in full.
  if (damage && !target) scissor = scissor ? Intersection(*scissor, *damage) : *damage;
  if (scissor && (scissor->Width == 0 || scissor->Height == 0)) {
    vertices.clear();
    batchTextures.clear();
    return;
  }
  if (batch.Replace) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
  }
  if (scissor) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor->X, scissor->Y, scissor->Width, scissor->Height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glBindVertexArray(vao);
  // The vertex array does not restore the GL_ARRAY_BUFFER binding, and glBufferData writes to
  // whatever is bound there.
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++drawCalls;
  if (target) target->Touch();
  vertices.clear();
  batchTextures.clear();
}

Vec2 GlGraphics::MeasureText(std::string_view richText, const TextStyle& style) {
  if (!text) return {};
  return text->Measure(richText, style);
}

Result<std::shared_ptr<Texture>> GlGraphics::RenderText(std::string_view richText,
                                                        const TextStyle& style) {
  if (!text) return Fail("no fonts");
  auto image = text->Render(richText, style);
  if (!image) return std::unexpected(image.error());
  auto texture =
      GlTexture::Create(image->Width, image->Height, TextureFormat::Rgba8, image->Pixels, true);
  if (!texture) return std::unexpected(texture.error());
  return std::shared_ptr<Texture>(*texture);
}

std::vector<std::uint8_t> GlGraphics::ReadScreen() {
  // Must come before the framebuffer changes, as the waiting quads may belong to a render target.
  // BindTarget afterwards restores that target.
  Flush();
  glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
  auto pixels = ReadFramebuffer(0, 0, screenWidth, screenHeight);
  BindTarget();
  return pixels;
}

void GlGraphics::ReleaseUnusedAssets() {
  // Also drops the references that the waiting batch holds on its textures.
  Flush();
  if (text) text->ReleaseCaches();
}

}  // namespace tinfold::platform::sdl
