#include "platform/sdl/text_renderer.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/fonts/font_lookup.hpp"
#include "platform/log.hpp"
#include "platform/sdl/rich_text.hpp"
#include "platform/sdl/sdl_ptrs.hpp"

namespace tinfold::platform::sdl {
namespace {

// The colour emoji font holds bitmaps of one size only; it is opened at that size
// and its images are scaled to the text's size.
constexpr int EmojiPointSize = 109;

// Next code point of UTF-8 text; malformed bytes come out one by one.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
  if (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return c;
  }
  // The mask strips the length bits. For E2 82 AC extra is 2 and the lead gives 2; then 2 · 64 + 2
  // = 130 and 130 · 64 + 44 = 8364, the euro sign.
  char32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

// A word or part of a word in one font, placed on its line.
struct TextRenderer::Piece {
  std::string Text;
  // Borrowed from the font cache; Layout keeps no piece with a null font.
  _TTF_Font* Font = nullptr;
  float Scale = 1;  // emoji: drawn size / bitmap size
  Color InkColor;
  float X = 0;
  int Width = 0, Ascent = 0, Height = 0;
  bool Space = false;  // only white space: no ink, dropped at line ends
};

struct TextRenderer::Line {
  std::vector<Piece> Pieces;
  float Width = 0;
  int Ascent = 0, Height = 0;
};

FontFiles FontFiles::Find(const std::vector<std::string>& ownFolders) {
  FontLookup lookup(ownFolders);
  FontFiles found;
  // The first request whose family is there; else fontconfig's stand-in for the last.
  auto pick = [&](std::string& slot, const char* role, std::initializer_list<const char*> requests,
                  bool colour) {
    std::optional<FontMatch> match;
    for (const char* request : requests) {
      match = lookup.Find(request);
      if (match && match->Exact) break;
    }
    if (!match || (colour && !match->Color)) {
      LogWarning("text: no font for the ", role, " (", *requests.begin(), ")");
      return;
    }
    slot = match->File;
    if (match->Exact) {
      LogInfo("text: the ", role, " in ", match->File);
    } else {
      LogWarning("text: no ", *requests.begin(), " here; the ", role, " in ", match->Family, ", ",
                 match->File);
    }
  };
  // Some distributions make the medium weight a family of its own.
  pick(found.Screen, "screens' text", {"Quicksand Medium", "Quicksand:weight=medium"}, false);
  pick(found.ScreenBold, "screens' bold text", {"Quicksand:bold"}, false);
  pick(found.Numbers, "cells' numbers", {"DejaVu Sans:style=Book", "DejaVu Sans"}, false);
  pick(found.NumbersBold, "bold numbers", {"DejaVu Sans:bold"}, false);
  pick(found.Emoji, "emoji", {"Noto Color Emoji:color=true"}, true);
  if (found.Screen.empty()) found.Screen = found.Numbers;
  if (found.ScreenBold.empty()) found.ScreenBold = found.Screen;
  if (found.NumbersBold.empty()) found.NumbersBold = found.Numbers;
  return found;
}

Result<std::unique_ptr<TextRenderer>> TextRenderer::Create(FontFiles files) {
  if (files.Screen.empty()) return Fail("no font found for the screens");
  if (!TTF_WasInit() && TTF_Init() != 0) return Fail(std::string("TTF_Init: ") + TTF_GetError());
  return std::unique_ptr<TextRenderer>(new TextRenderer(std::move(files)));
}

void TextRenderer::SurfaceDeleter::operator()(SDL_Surface* s) const {
  SDL_FreeSurface(s);
}

TextRenderer::~TextRenderer() {
  pieces.clear();
  // Closed here in the body, while fontFiles still holds the bytes that in-memory fonts read from.
  for (auto& [key, font] : fonts) TTF_CloseFont(font);
}

// Set words only: the open fonts stay, since reopening them costs more than they hold.
void TextRenderer::ReleaseCaches() {
  pieces.clear();
}

// Returns a borrowed font, or nullptr. Italic is part of the key because the style is set on the
// handle, which upright text must not share.
TTF_Font* TextRenderer::Open(const std::string& file, int size, bool italic) {
  if (file.empty()) return nullptr;
  auto key = std::make_tuple(file, size, italic);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  // Text fonts are read once into memory, so FreeType never seeks the disk while a
  // frame is drawn; the large colour emoji font (megabytes of bitmaps, few of them
  // used) is read from its file as glyphs are needed.
  auto& bytes = fontFiles[file];
  bool inMemory = file != files.Emoji;
  // All sizes of one file share these bytes. They are filled once and must not change while a font
  // is open.
  if (inMemory && bytes.empty()) {
    if (auto* f = std::fopen(file.c_str(), "rb")) {
      char buffer[65536];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        bytes.insert(bytes.end(), buffer, buffer + n);
      }
      std::fclose(f);
    }
  }
  TTF_Font* font = nullptr;
  if (!inMemory) {
    font = TTF_OpenFont(file.c_str(), size);
  } else if (!bytes.empty()) {
    // SDL_RWFromConstMem does not copy the bytes. The 1 hands the SDL_RWops to SDL_ttf, which
    // closes it with the font.
    font =
        TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, size);
  }
  if (font && italic) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
  fonts[key] = font;  // a failed open is remembered too, so it is not retried each frame
  return font;
}

// Works in two passes: cuts the text into paragraphs of pieces, then measures and places them. The
// result has at least one line, even when there are no pieces.
std::vector<TextRenderer::Line> TextRenderer::Layout(std::string_view richText,
                                                     const TextStyle& style) {
  std::vector<Line> lines(1);
  auto emojiFont = Open(files.Emoji, EmojiPointSize, false);

  // Cuts the runs into pieces: one per word (its trailing space included), per
  // font change and per emoji; '\n' starts a new line.
  std::vector<std::vector<Piece>> paragraphs(1);
  for (const auto& run : ParseRichText(richText)) {
    int size = std::max(1, static_cast<int>(std::lround(run.Size.value_or(style.Size))));
    bool bold = run.Bold || style.Bold;
    bool numbers = style.Face == Font::Numbers;
    const auto& file = numbers ? (bold ? files.NumbersBold : files.Numbers)
                               : (bold ? files.ScreenBold : files.Screen);
    TTF_Font* textFont =
        style.Face == Font::Emoji && emojiFont ? emojiFont : Open(file, size, run.Italic);
    // Without a font the whole run is left out, its line breaks included.
    if (!textFont) continue;
    Color ink = run.RunColor.value_or(style.TextColor);
    // An opaque run colour takes the style's alpha, so faded text fades as a whole. With a style
    // alpha of 0.5 it is drawn at 0.5, while a run alpha of 0.8 stays 0.8.
    if (run.RunColor && run.RunColor->A == 1) ink.A = style.TextColor.A;

    Piece piece;
    // Closes the current piece, if it has text, and opens an empty one. Space starts true and
    // turns false at the first character that is not a space.
    auto startPiece = [&](TTF_Font* font) {
      if (!piece.Text.empty()) paragraphs.back().push_back(piece);
      piece = Piece{};
      piece.Font = font;
      piece.Scale = font == emojiFont ? static_cast<float>(size) / 128.0f : 1.0f;
      // White leaves the bitmap's own colours as they are; the text passes on only its alpha.
      piece.InkColor = font == emojiFont ? Color{1, 1, 1, ink.A} : ink;
      piece.Space = true;
    };
    startPiece(textFont);
    std::size_t i = 0;
    while (i < run.Text.size()) {
      std::size_t from = i;
      char32_t cp = NextCodePoint(run.Text, i);
      auto bytes = run.Text.substr(from, i - from);
      if (cp == U'\n') {
        // Comes before the new paragraph is added, so the finished word lands in the old one.
        startPiece(piece.Font);
        paragraphs.emplace_back();
        continue;
      }
      // Skipped before a font is chosen, so a joined sequence comes out as separate emoji.
      if (cp == 0xfe0f || cp == 0x200d) continue;  // emoji presentation marks
      bool provided = cp <= 0xffff ? TTF_GlyphIsProvided(textFont, static_cast<Uint16>(cp))
                                   : TTF_GlyphIsProvided32(textFont, static_cast<Uint32>(cp));
      TTF_Font* font = textFont;
      // The text font wins when both have the glyph; one that neither has stays with the text
      // font.
      if (!provided && emojiFont && TTF_GlyphIsProvided32(emojiFont, static_cast<Uint32>(cp))) {
        font = emojiFont;
      }
      bool space = cp == U' ' || cp == U'\t';
      // A word ends after its spaces; emoji stand alone so they can break lines.
      if (font != piece.Font || (!space && piece.Space == false && piece.Text.back() == ' ') ||
          font == emojiFont) {
        // "Hi there" becomes "Hi " and "there". The test reads Text.back() only when Space is
        // false, which means a character has been added.
        startPiece(font);
      }
      piece.Text += space ? std::string(" ") : std::string(bytes);
      if (!space) piece.Space = false;
    }
    // Runs never share a piece, so a word whose style changes in the middle can wrap at that
    // point.
    if (!piece.Text.empty()) paragraphs.back().push_back(piece);
  }

  // Measures and places the pieces, wrapping at WrapWidth.
  lines.clear();
  for (auto& paragraph : paragraphs) {
    lines.emplace_back();
    for (auto& piece : paragraph) {
      int w = 0, h = 0;
      TTF_SizeUTF8(piece.Font, piece.Text.c_str(), &w, &h);
      // Rounded up so that no part of a pixel is lost: 130 · 0.25 = 32.5 becomes 33.
      piece.Width = static_cast<int>(std::ceil(static_cast<float>(w) * piece.Scale));
      piece.Height = static_cast<int>(
          std::ceil(static_cast<float>(TTF_FontLineSkip(piece.Font)) * piece.Scale));
      piece.Ascent =
          static_cast<int>(std::ceil(static_cast<float>(TTF_FontAscent(piece.Font)) * piece.Scale));
      auto* line = &lines.back();
      // Width without trailing space, for the wrap test.
      int inked = piece.Width;
      if (!piece.Text.empty() && piece.Text.back() == ' ') {
        int sw = 0, sh = 0;
        TTF_SizeUTF8(piece.Font, " ", &sw, &sh);
        inked -= static_cast<int>(static_cast<float>(sw) * piece.Scale);
      }
      // With WrapWidth 100 and 60 used, a 45-wide piece that ends in a 5-wide space has 40 inked
      // and stays. A word wider than the limit goes on a line of its own and sticks out.
      if (style.WrapWidth > 0 && !line->Pieces.empty() && !piece.Space &&
          line->Width + static_cast<float>(inked) > style.WrapWidth) {
        lines.emplace_back();
        // Adding a line may move the others in memory, so the pointer is taken again.
        line = &lines.back();
      }
      // The size test also holds after a '\n', so a space piece that starts such a line is dropped
      // as well.
      if (line->Pieces.empty() && piece.Space && lines.size() > 1 && style.WrapWidth > 0) {
        continue;  // no leading space on a wrapped line
      }
      piece.X = line->Width;
      line->Width += static_cast<float>(piece.Width);
      line->Ascent = std::max(line->Ascent, piece.Ascent);
      line->Height = std::max(line->Height, piece.Height);
      line->Pieces.push_back(piece);
    }
  }
  // Trailing spaces take no room; empty lines get the height of the style's font.
  TTF_Font* base = Open(style.Face == Font::Numbers ? files.Numbers : files.Screen,
                        std::max(1, static_cast<int>(std::lround(style.Size))), false);
  for (auto& line : lines) {
    // Space pieces go first, so that the last word is at the back for the trim below. That trim
    // changes Width alone; the space stays in the text and has no ink.
    while (!line.Pieces.empty() && line.Pieces.back().Space) {
      line.Width -= static_cast<float>(line.Pieces.back().Width);
      line.Pieces.pop_back();
    }
    if (!line.Pieces.empty() && line.Pieces.back().Text.back() == ' ') {
      auto& last = line.Pieces.back();
      int sw = 0, sh = 0;
      TTF_SizeUTF8(last.Font, " ", &sw, &sh);
      line.Width -= static_cast<float>(sw) * last.Scale;
    }
    // Height is 0 where no piece was ever placed; a line whose spaces were removed above keeps the
    // height they gave it.
    if (line.Height == 0 && base) {
      line.Height = TTF_FontLineSkip(base);
      line.Ascent = TTF_FontAscent(base);
    }
  }
  return lines;
}

// The cache owns the surface, and a later call may clear the cache, so use the pointer before
// asking for the next piece. A null result is not cached: the next call tries again.
SDL_Surface* TextRenderer::RenderPiece(const Piece& piece) {
  // Words repeat from frame to frame ("Decompressing 12/213"): each is set once.
  auto key = std::make_tuple(static_cast<void*>(piece.Font), piece.Scale, piece.Text);
  if (auto it = pieces.find(key); it != pieces.end()) return it->second.get();
  if (pieces.size() >= MaxCachedPieces) pieces.clear();
  SurfacePtr rendered(
      TTF_RenderUTF8_Blended(piece.Font, piece.Text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!rendered) return nullptr;
  // On little-endian machines this format lies in memory as R, G, B, A, the order in which Render
  // reads it.
  SurfacePtr surface(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ABGR8888, 0));
  if (!surface) return nullptr;
  if (piece.Scale != 1) {
    int sw =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(surface->w) * piece.Scale)));
    int sh =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(surface->h) * piece.Scale)));
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ABGR8888));
    if (!scaled) return nullptr;
    SDL_Rect dst{0, 0, sw, sh};
    SDL_SoftStretchLinear(surface.get(), nullptr, scaled.get(), &dst);
    surface = std::move(scaled);
  }
  auto* raw = surface.release();
  pieces[key].reset(raw);
  return raw;
}

// Goes through Layout as Render does, so both see the same lines. The size can be fractional,
// while Render rounds up to at least 1 × 1.
Vec2 TextRenderer::Measure(std::string_view richText, const TextStyle& style) {
  Vec2 size;
  for (const auto& line : Layout(richText, style)) {
    size.X = std::max(size.X, line.Width);
    size.Y += static_cast<float>(line.Height);
  }
  return size;
}

Result<codec::RgbaImage> TextRenderer::Render(std::string_view richText, const TextStyle& style) {
  auto lines = Layout(richText, style);
  float width = 0, height = 0;
  for (const auto& line : lines) {
    width = std::max(width, line.Width);
    height += static_cast<float>(line.Height);
  }
  codec::RgbaImage image;
  image.Width = std::max(1, static_cast<int>(std::ceil(width)));
  image.Height = std::max(1, static_cast<int>(std::ceil(height)));
  // Built top row first, turned bottom-up at the end.
  image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height * 4, 0);

  int top = 0;
  for (const auto& line : lines) {
    // In a text 100 wide, a line of 60 starts at 0, 20 or 40.
    float offset = style.Align == TextAlign::Left     ? 0
                   : style.Align == TextAlign::Center ? (width - line.Width) / 2
                                                      : width - line.Width;
    for (const auto& piece : line.Pieces) {
      if (piece.Space) continue;
      SDL_Surface* surface = RenderPiece(piece);
      if (!surface) continue;
      int x0 = static_cast<int>(std::lround(offset + piece.X));
      // Lowers smaller pieces to the shared baseline: an ascent of 14 on a line of 20 starts 6
      // rows down.
      int y0 = top + line.Ascent - piece.Ascent;
      auto channel = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      };
      const int inkRgb[3] = {channel(piece.InkColor.R), channel(piece.InkColor.G),
                             channel(piece.InkColor.B)};
      const int inkA = channel(piece.InkColor.A);
      SDL_LockSurface(surface);
      for (int y = 0; y < surface->h; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= image.Height) continue;
        // Rows are pitch bytes apart, which can be more than 4 · w.
        auto* src = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
          int tx = x0 + x;
          if (tx < 0 || tx >= image.Width) continue;
          const auto* s = src + x * 4;
          // Adding 127 rounds to the nearest value: 128 · 128 / 255 gives 64.
          int sa = (s[3] * inkA + 127) / 255;
          if (sa == 0) continue;
          auto* d = &image.Pixels[(static_cast<std::size_t>(ty) * image.Width + tx) * 4];
          int ink[3] = {(s[0] * inkRgb[0] + 127) / 255, (s[1] * inkRgb[1] + 127) / 255,
                        (s[2] * inkRgb[2] + 127) / 255};
          if (d[3] == 0) {
            // Nothing below (pieces rarely overlap): the ink as it is.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(ink[c]);
            d[3] = static_cast<std::uint8_t>(sa);
            continue;
          }
          // Straight-alpha "over", in 0..255 integers.
          int below = d[3] * (255 - sa);  // scaled by 255
          // With sa 128 over an opaque pixel, below is 255 · 127 = 32385 and oa is 65025, so the
          // alpha stays 255. oa cannot be 0, since sa is at least 1 here.
          int oa = sa * 255 + below;      // scaled by 255
          for (int c = 0; c < 3; ++c) {
            // Each colour is weighted by its share of oa, and half of oa is added to round. White
            // over opaque black at sa 128 gives 128.
            d[c] = static_cast<std::uint8_t>((ink[c] * sa * 255 + d[c] * below + oa / 2) / oa);
          }
          d[3] = static_cast<std::uint8_t>((oa + 127) / 255);
        }
      }
      SDL_UnlockSurface(surface);
    }
    // Runs for lines without ink too, so blank lines keep their room.
    top += line.Height;
  }
  // Bottom row first, like every texture.
  auto rowBytes = static_cast<std::size_t>(image.Width) * 4;
  // Half the rows are enough: of 5 rows, 0 and 4 swap, 1 and 3 swap, and 2 stays.
  for (int y = 0; y < image.Height / 2; ++y) {
    std::swap_ranges(
        image.Pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
        image.Pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes),
        image.Pixels.begin() + static_cast<std::ptrdiff_t>((image.Height - 1 - y) * rowBytes));
  }
  return image;
}

}  // namespace tinfold::platform::sdl
