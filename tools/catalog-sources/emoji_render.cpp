/*
 * Loads a colour emoji font through SDL_ttf and turns single code points into plain RGBA images.
 * Open starts the library if needed and hands the font to the renderer, whose unique_ptr closes it
 * through FontCloser. Render passes each glyph through two SDL surfaces, copies the pixels out and
 * frees both.
 */
#include "emoji_render.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

namespace tinfold::catalogsources {

namespace {
constexpr int NativePointSize = 109;
}

void EmojiRenderer::FontCloser::operator()(TTF_Font* f) const {
  TTF_CloseFont(f);
}

Result<EmojiRenderer> EmojiRenderer::Open(const std::string& fontPath) {
  // The check keeps a second Open from initialising the library again.
  if (TTF_WasInit() == 0 && TTF_Init() != 0)
    return Fail(std::string("TTF_Init: ") + TTF_GetError());
  TTF_Font* f = TTF_OpenFont(fontPath.c_str(), NativePointSize);
  if (f == nullptr) return Fail("cannot open font '" + fontPath + "': " + TTF_GetError());
  return EmojiRenderer(f);
}

EmojiRenderer::~EmojiRenderer() = default;

Result<codec::RgbaImage> EmojiRenderer::Render(char32_t codepoint) const {
  const auto ch = static_cast<Uint32>(codepoint);
  if (TTF_GlyphIsProvided32(font.get(), ch) == 0) {
    return Fail("the font has no glyph for U+" + std::to_string(ch));
  }
  SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font.get(), ch, SDL_Color{255, 255, 255, 255});
  if (glyph == nullptr) return Fail(std::string("cannot render a glyph: ") + TTF_GetError());
  // ABGR8888 is R, G, B, A in memory on little-endian machines; RGBA32 names that order
  // on any machine.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGBA32, 0);
  // The converted surface is independent of the first, which is no longer needed whether or not
  // the conversion worked.
  SDL_FreeSurface(glyph);
  if (rgba == nullptr) return Fail(std::string("cannot convert a glyph: ") + SDL_GetError());

  codec::RgbaImage image{rgba->w, rgba->h, {}};
  image.Pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are copied one by one because pitch, the byte distance between surface rows, may exceed
    // width × 4, while the image is tightly packed.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    std::memcpy(image.Pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4, row,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace tinfold::catalogsources
