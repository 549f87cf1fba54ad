#pragma once

#include <memory>
#include <string>

#include "codec/image_format.hpp"
#include "platform/result.hpp"

typedef struct _TTF_Font TTF_Font;

namespace tinfold::catalogsources {

// Draws colour emoji glyphs with SDL2_ttf. The colour font has one bitmap strike; at
// point size 109 a glyph comes out as its native 136 × 128 RGBA bitmap, unscaled.
class EmojiRenderer {
 public:
  static Result<EmojiRenderer> Open(const std::string& fontPath);
  EmojiRenderer(EmojiRenderer&&) noexcept = default;
  EmojiRenderer& operator=(EmojiRenderer&&) noexcept = default;
  ~EmojiRenderer();

  // The glyph as RGBA pixels, top row first, straight (not premultiplied) alpha.
  Result<codec::RgbaImage> Render(char32_t codepoint) const;

 private:
  struct FontCloser {
    void operator()(TTF_Font* font) const;
  };
  explicit EmojiRenderer(TTF_Font* font) : font(font) {}

  std::unique_ptr<TTF_Font, FontCloser> font;
};

}  // namespace tinfold::catalogsources
