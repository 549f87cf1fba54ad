/*
 * Turns an indexed animation into the bytes of a looping GIF, built in memory with giflib. Sizes,
 * frame rectangles and pixel indices are checked before giflib is called. Then the palette is
 * padded and the header, loop block and frames are written in that order, each passing through a
 * callback that appends to the output vector. A failure at any step returns an error and no
 * partial data.
 */
#include "codec/gif_encoder.hpp"

#include <gif_lib.h>

#include <cstring>
#include <string>

namespace tinfold::codec {

namespace {

// giflib takes a return value other than the requested length as a write error, so the full length
// is reported once the bytes are stored.
int Append(GifFileType* gif, const GifByteType* data, int length) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out.insert(out.end(), data, data + length);
  return length;
}

std::string GifError(const char* what, int code) {
  const char* text = GifErrorString(code);
  return std::string(what) + ": " + (text ? text : "unknown GIF error");
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodeGif(const IndexedAnimation& animation) {
  if (animation.Width <= 0 || animation.Height <= 0 || animation.Width > 65535 ||
      animation.Height > 65535) {
    return Fail("a GIF needs a size of 1 to 65535 pixels a side");
  }
  if (animation.Palette.empty() || animation.Palette.size() > 256) {
    return Fail("a GIF palette has 1 to 256 colours");
  }
  if (animation.Frames.empty()) return Fail("an animation needs a frame");
  for (const auto& f : animation.Frames) {
    if (f.Width <= 0 || f.Height <= 0 || f.X < 0 || f.Y < 0 || f.X + f.Width > animation.Width ||
        f.Y + f.Height > animation.Height ||
        f.Pixels.size() != std::size_t(f.Width) * std::size_t(f.Height) ||
        f.DelayCentiseconds < 0 || f.DelayCentiseconds > 65535) {
      return Fail("a frame does not fit the animation");
    }
    for (auto p : f.Pixels) {
      if (p >= animation.Palette.size()) return Fail("a frame uses a colour the palette lacks");
    }
  }

  // GIF palettes come in powers of two.
  int bits = 1;
  while ((1u << bits) < animation.Palette.size()) ++bits;
  // With 5 palette colours the loop stops at 3 bits, giving 8 entries of which the last three stay
  // black; a single colour still gets 2 entries.
  std::vector<GifColorType> colors(std::size_t(1) << bits, GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < animation.Palette.size(); ++i) {
    colors[i] =
        GifColorType{animation.Palette[i][0], animation.Palette[i][1], animation.Palette[i][2]};
  }
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
  if (!map) return Fail("out of memory for the GIF palette");

  std::vector<std::uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Append, &error);
  if (!gif) {
    GifFreeMapObject(map);
    return Fail(GifError("cannot start the GIF", error));
  }
  // Closing frees the GIF handle, so its error code is read first.
  auto fail = [&](const char* what) -> Result<std::vector<std::uint8_t>> {
    int code = gif->Error;
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    return Fail(GifError(what, code));
  };
  // The version goes out with the screen descriptor, so it is set before that call; true selects
  // GIF89a, which the extension blocks below need.
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, animation.Width, animation.Height, bits, 0, map) == GIF_ERROR) {
    return fail("cannot write the GIF header");
  }
  // NETSCAPE2.0 with a loop count of 0: repeat for ever.
  const GifByteType loop[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
      EGifPutExtensionBlock(gif, 3, loop) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif) == GIF_ERROR) {
    return fail("cannot write the GIF loop");
  }
  for (const auto& f : animation.Frames) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = f.DelayCentiseconds;
    control.TransparentColor = animation.Transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    // A graphics control block applies to the image after it, so it precedes each image
    // descriptor.
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR ||
        EGifPutImageDesc(gif, f.X, f.Y, f.Width, f.Height, false, nullptr) == GIF_ERROR) {
      return fail("cannot write a GIF frame");
    }
    for (int row = 0; row < f.Height; ++row) {
      // giflib's line parameter is not const, hence the cast; row 2 of a frame 10 pixels wide
      // starts at index 20.
      auto* line = const_cast<GifPixelType*>(f.Pixels.data() + std::size_t(row) * f.Width);
      if (EGifPutLine(gif, line, f.Width) == GIF_ERROR) return fail("cannot write a GIF frame");
    }
  }
  GifFreeMapObject(map);
  // Closing writes the end of the stream through Append, so the output is complete only once this
  // succeeds.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) return Fail(GifError("cannot end the GIF", error));
  return out;
}

}  // namespace tinfold::codec
