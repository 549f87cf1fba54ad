/*
 * Keeps textures and render targets on a current GL context. A GlTexture holds its texels twice:
 * edits land in the CPU copy `shadow` and widen a range of dirty rows, and Bind sends that range
 * just before the texture is used. A GlRenderTarget has no such copy, so writes through its
 * GlTargetTexture go straight to the GPU and reads come back through its framebuffer. Both kinds
 * take a new number from one shared counter when their content changes, which lets callers compare
 * content by revision. Creating or uploading leaves the texture bound on whichever unit was
 * active.
 */
#include "platform/sdl/gl_texture.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace tinfold::platform::sdl {
namespace {

// How GL stores the texels (`internal`) and how the bytes handed to it are laid out (`format`);
// the component type is unsigned byte wherever this pair is used.
struct GlFormat {
  GLint internal;
  GLenum format;
};

GlFormat ToGl(TextureFormat format) {
  switch (format) {
    case TextureFormat::Red8:
    case TextureFormat::Alpha8:
      return {GL_R8, GL_RED};
    case TextureFormat::Rgb8:
      return {GL_RGB8, GL_RGB};
    case TextureFormat::Rgba8:
      return {GL_RGBA8, GL_RGBA};
  }
  // A format without a case above is handled as four bytes per texel.
  return {GL_RGBA8, GL_RGBA};
}

// Point sampling and clamped edges for the game's textures: cells must stay sharp
// squares and never bleed into their neighbours. Text is filtered, so a label drawn at
// a scale that is not whole keeps an even stroke.
void SetSampling(bool smooth) {
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  // GL's default minifying filter reads mipmaps, and these textures only have level 0, so without
  // this line they would be incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

std::size_t TexelBytes(int width, int height, TextureFormat format) {
  // Each factor is widened before multiplying: 32768 x 32768 x 4 is 4294967296, too much for a
  // 32-bit int.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
         static_cast<std::size_t>(BytesPerTexel(format));
}

}  // namespace

std::uint64_t NextRevision() {
  // The first number handed out is 1, which leaves 0 free to mean "not computed yet" in
  // `opaqueRevision`.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// Empty `texels` gives a zero-filled texture; otherwise the length must match the size and format
// exactly. The object exists before the GL calls, so when one fails, its destructor deletes the GL
// name.
Result<std::shared_ptr<GlTexture>> GlTexture::Create(int width, int height, TextureFormat format,
                                                     std::span<const std::uint8_t> texels,
                                                     bool smooth) {
  if (width <= 0 || height <= 0) return Fail("texture size must be positive");
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width > maxSize || height > maxSize) return Fail("texture larger than the GPU allows");
  auto bytes = TexelBytes(width, height, format);
  if (!texels.empty() && texels.size() != bytes) return Fail("texel data of the wrong length");

  std::shared_ptr<GlTexture> texture(new GlTexture(width, height, format));
  if (texels.empty()) {
    texture->shadow.assign(bytes, 0);
  } else {
    texture->shadow.assign(texels.begin(), texels.end());
  }
  glGenTextures(1, &texture->id);
  glBindTexture(GL_TEXTURE_2D, texture->id);
  SetSampling(smooth);
  // One-byte textures are stored as red; the swizzle makes an alpha mask read as
  // white with that alpha, and an index texture as (index, 0, 0, 1).
  if (format == TextureFormat::Alpha8) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  }
  auto gl = ToGl(format);
  // Rows are packed without padding, while GL assumes by default that each starts on a 4-byte
  // boundary: a Red8 row 5 texels wide would be read as 8 bytes and the image would skew.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, gl.internal, width, height, 0, gl.format, GL_UNSIGNED_BYTE,
               texture->shadow.data());
  if (glGetError() != GL_NO_ERROR) return Fail("texture could not be created");
  return texture;
}

GlTexture::~GlTexture() {
  if (id) glDeleteTextures(1, &id);
}

Result<void> GlTexture::Upload(std::span<const std::uint8_t> texels) {
  if (texels.size() != shadow.size()) return Fail("texel data of the wrong length");
  // Only the rows that changed go to the GPU (a paint mask changes a few rows a stroke),
  // and unchanged texels keep the revision, so a frame showing them is not drawn again.
  const auto rowBytes =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerTexel(format));
  // The first and last differing rows; -1 means none was found. Rows between them are sent even if
  // equal: changes in rows 2 and 9 send rows 2 to 9.
  int first = -1, last = -1;
  for (int y = 0; y < height; ++y) {
    const auto at = rowBytes * static_cast<std::size_t>(y);
    if (std::memcmp(shadow.data() + at, texels.data() + at, rowBytes) == 0) continue;
    if (first < 0) first = y;
    last = y;
  }
  if (first < 0) return {};
  std::copy(texels.begin(), texels.end(), shadow.begin());
  revision = NextRevision();
  // Joins the new rows to those still waiting. An empty range is stored as 1..0, so its minimum
  // must be ignored: with nothing pending, rows 5 to 7 give 5..7 and not 1..7.
  dirtyMinY = std::min(dirtyMinY > dirtyMaxY ? first : dirtyMinY, first);
  dirtyMaxY = std::max(dirtyMaxY, last);
  return {};
}

// Scans the texels at most once per revision and remembers the answer, so repeated calls between
// edits cost one comparison.
bool GlTexture::Opaque() const {
  if (opaqueRevision == revision) return opaque;
  opaqueRevision = revision;
  switch (format) {
    case TextureFormat::Red8:
    case TextureFormat::Rgb8:
      opaque = true;  // sampled with alpha 1
      break;
    case TextureFormat::Alpha8:
      opaque = std::all_of(shadow.begin(), shadow.end(), [](std::uint8_t a) { return a == 255; });
      break;
    case TextureFormat::Rgba8:
      opaque = true;
      // Alpha is the fourth byte of each texel, at 3, 7, 11 and so on; the loop ends at the first
      // one below 255.
      for (std::size_t i = 3; i < shadow.size() && opaque; i += 4) opaque = shadow[i] == 255;
      break;
  }
  return opaque;
}

bool GlTexture::WhiteTexel() const {
  return width == 1 && height == 1 && format == TextureFormat::Rgba8 &&
         std::all_of(shadow.begin(), shadow.end(), [](std::uint8_t v) { return v == 255; });
}

// Writes outside the texture or with too few bytes are ignored. Unlike Upload, it takes a new
// revision even when the texel already had this value.
void GlTexture::SetTexel(int x, int y, std::span<const std::uint8_t> texel) {
  int n = BytesPerTexel(format);
  if (x < 0 || y < 0 || x >= width || y >= height || texel.size() < static_cast<std::size_t>(n)) {
    return;
  }
  // For an Rgb8 texture 10 wide, texel (4, 2) starts at byte (2 * 10 + 4) * 3 = 72.
  auto offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)) *
                static_cast<std::size_t>(n);
  std::memcpy(shadow.data() + offset, texel.data(), static_cast<std::size_t>(n));
  revision = NextRevision();
  dirtyMinY = std::min(dirtyMinY > dirtyMaxY ? y : dirtyMinY, y);
  dirtyMaxY = std::max(dirtyMaxY, y);
}

// Writes to the texture bound on the active unit, so it must run after this texture is bound, as
// Bind does.
void GlTexture::Flush() {
  if (dirtyMinY > dirtyMaxY) return;
  auto gl = ToGl(format);
  auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerTexel(format));
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Whole rows are sent, so the source is one contiguous stretch of `shadow`: dirty rows 3 to 5
  // send 3 rows starting at `rowBytes * 3`.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMinY, width, dirtyMaxY - dirtyMinY + 1, gl.format,
                  GL_UNSIGNED_BYTE, shadow.data() + rowBytes * static_cast<std::size_t>(dirtyMinY));
  dirtyMinY = 1;
  dirtyMaxY = 0;
}

void GlTexture::Bind(int unit) {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, id);
  Flush();
}

int GlTargetTexture::Width() const {
  return owner.Width();
}
int GlTargetTexture::Height() const {
  return owner.Height();
}

// There is no earlier copy to compare with, so every successful upload counts as a change.
Result<void> GlTargetTexture::Upload(std::span<const std::uint8_t> texels) {
  if (texels.size() != TexelBytes(Width(), Height(), TextureFormat::Rgba8)) {
    return Fail("texel data of the wrong length");
  }
  glBindTexture(GL_TEXTURE_2D, owner.TextureId());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                  texels.data());
  owner.Touch();
  return {};
}

void GlTargetTexture::SetTexel(int x, int y, std::span<const std::uint8_t> texel) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height() || texel.size() < 4) return;
  glBindTexture(GL_TEXTURE_2D, owner.TextureId());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
  owner.Touch();
}

std::vector<std::uint8_t> GlTargetTexture::ReadBack() const {
  return owner.ReadPixels();
}

// Whether the GPU can draw into the chosen texel format is learned from the framebuffer's
// completeness check, so an unsupported precise target ends in a failure here. The caller's
// framebuffer binding is put back on success and failure alike.
Result<std::shared_ptr<GlRenderTarget>> GlRenderTarget::Create(int width, int height,
                                                               bool precise) {
  if (width <= 0 || height <= 0) return Fail("render target size must be positive");
  std::shared_ptr<GlRenderTarget> target(new GlRenderTarget(width, height));
  target->precise = precise;
  glGenTextures(1, &target->tex);
  glBindTexture(GL_TEXTURE_2D, target->tex);
  SetSampling(false);
  if (precise) {
    // Single floats, as the shaders compute: nothing is rounded on the way through.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &target->fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->tex, 0);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // The storage was allocated without data and its contents are undefined until cleared;
    // clearing an incomplete framebuffer would raise a GL error.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) return Fail("render target could not be created");
  return target;
}

GlRenderTarget::~GlRenderTarget() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (tex) glDeleteTextures(1, &tex);
}

std::shared_ptr<Texture> GlRenderTarget::ColorTexture() const {
  // Shares ownership with the target, so a material holding the texture keeps it alive.
  auto self = std::const_pointer_cast<GlRenderTarget>(shared_from_this());
  // The pointer leads to the member `colorTexture` while the reference count is the target's. This
  // works only for a target already owned by a shared_ptr, as Create returns it.
  return std::shared_ptr<Texture>(self, &self->colorTexture);
}

std::vector<std::uint8_t> GlRenderTarget::ReadPixels() const {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  std::vector<std::uint8_t> pixels;
  if (precise) {
    // Floats read as floats, then to bytes as a byte target would hold them.
    std::vector<float> values(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, values.data());
    pixels.reserve(values.size());
    for (float v : values) {
      // Values outside 0..1 are clamped first, then rounded to the nearest byte: 0.5 becomes 127.5
      // and so 128, and 1.7 becomes 255.
      pixels.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
    }
  } else {
    pixels = ReadFramebuffer(0, 0, width, height);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return pixels;
}

// The caller binds the framebuffer to read beforehand, as ReadPixels does, and the rectangle's
// origin is the lower left corner.
std::vector<std::uint8_t> ReadFramebuffer(int x, int y, int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace tinfold::platform::sdl
