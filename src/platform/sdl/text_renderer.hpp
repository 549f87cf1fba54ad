#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "codec/image_format.hpp"
#include "platform/graphics.hpp"
#include "platform/result.hpp"

struct _TTF_Font;
struct SDL_Surface;

namespace tinfold::platform::sdl {

// Font files of the game: Quicksand for screens, DejaVu Sans for cell numbers and
// Noto Color Emoji for icons, found below the first folder that has them.
struct FontFiles {
  std::string Screen, ScreenBold, Numbers, NumbersBold, Emoji;

  // The screens' families through fontconfig (Quicksand, DejaVu Sans, Noto Color Emoji),
  // fontconfig's stand-in for a missing text family, none for missing colour emoji; the
  // files chosen are logged. `ownFolders` hold the game's own fonts, used only where
  // the system has none of a family.
  static FontFiles Find(const std::vector<std::string>& ownFolders = {});
};

// Sets rich text with SDL2_ttf into RGBA images. Needs TTF_Init; no GL.
class TextRenderer {
 public:
  static Result<std::unique_ptr<TextRenderer>> Create(FontFiles files);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  Vec2 Measure(std::string_view richText, const TextStyle& style);
  // Straight-alpha RGBA, bottom row first, of Measure's size rounded up.
  Result<codec::RgbaImage> Render(std::string_view richText, const TextStyle& style);
  void ReleaseCaches();

 private:
  struct Piece;
  struct Line;
  explicit TextRenderer(FontFiles f) : files(std::move(f)) {}
  _TTF_Font* Open(const std::string& file, int size, bool italic);
  std::vector<Line> Layout(std::string_view richText, const TextStyle& style);
  // The piece set in white, ABGR; owned by the cache.
  SDL_Surface* RenderPiece(const Piece& piece);

  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
  };
  static constexpr std::size_t MaxCachedPieces = 512;

  FontFiles files;
  // Bytes of each font file; fonts opened from them keep pointers into these.
  std::map<std::string, std::vector<std::uint8_t>> fontFiles;
  std::map<std::tuple<std::string, int, bool>, _TTF_Font*> fonts;
  // By font, scale (emoji share one font at every size) and text.
  std::map<std::tuple<void*, float, std::string>, std::unique_ptr<SDL_Surface, SurfaceDeleter>>
      pieces;
};

}  // namespace tinfold::platform::sdl
