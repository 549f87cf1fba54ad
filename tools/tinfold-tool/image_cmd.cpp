/*
 * Implements the scale, quantize and thumbnail commands on PNG files. RunImageCommand picks the
 * handler by name; each handler takes its arguments, checks their ranges, reads the input with
 * ReadPng and passes the result to WritePng. Sizes are checked twice where the image grows: the
 * input's header before decoding, and the computed result before the image library is called. The
 * output file is touched last, so an error before that leaves it unchanged.
 */
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "codec/png_decoder.hpp"
#include "codec/png_encoder.hpp"
#include "commands.hpp"
#include "image_limits.hpp"
#include "imageutil/image_util.hpp"
#include "imageutil/texture_ext.hpp"
#include "tool_files.hpp"

namespace tinfold::tool {
namespace {

using imageutil::RgbImage;

constexpr const char* ScaleUsage =
    "usage: tinfold-tool scale IN.png --factor F --out OUT.png\n\n"
    "Resamples the image bilinearly to floor(width x F) x floor(height x F) pixels.\n"
    "The input and the result hold at most 16,777,216 pixels (4096 x 4096).\n";
constexpr const char* QuantizeUsage =
    "usage: tinfold-tool quantize IN.png --colors N [--dither] --out OUT.png\n\n"
    "Reduces the image to at most N colours (octree palette, nearest colour in L*a*b*);\n"
    "every pixel is replaced by its palette colour. --dither diffuses the error\n"
    "(Floyd-Steinberg). The image holds at most 16,777,216 pixels (4096 x 4096).\n";
constexpr const char* ThumbnailUsage =
    "usage: tinfold-tool thumbnail IN.png --size W H --pivot X Y --out OUT.png\n\n"
    "Cuts a W x H thumbnail from the image scaled to cover it, centred on the pixel\n"
    "(X, Y) where the edges allow; X counts from the left, Y from the bottom row.\n"
    "The input and the scaled image hold at most 16,777,216 pixels (4096 x 4096).\n";

// Dimensions beyond this are a typing error rather than a thumbnail.
constexpr long long MaxSide = 16384;
// Anchors stay far enough from the int limits that the cut arithmetic cannot overflow.
constexpr long long MaxCoordinate = 1 << 16;

RgbImage ReadPng(const std::string& path) {
  auto bytes = ReadWholeFile(path);
  CheckImagePixels(bytes, path);
  auto image = codec::DecodePng(bytes);  // rows from the bottom up, alpha dropped
  if (!image) throw ToolError("cannot decode '" + path + "': " + image.error().Message);
  // The pixels sit inside the result object, so without the move the return would copy the whole
  // image.
  return std::move(*image);
}

void WritePng(const std::string& path, const RgbImage& image) {
  // A small enough factor can round a side down to nothing: 10 pixels at 0.05 make 0.5, which
  // floors to 0. Such a result is reported here instead of being given to the encoder.
  if (image.Width <= 0 || image.Height <= 0) {
    throw ToolError("the result has no pixels (" + std::to_string(image.Width) + " x " +
                    std::to_string(image.Height) + "), nothing written");
  }
  auto bytes = codec::EncodePng(image);
  if (!bytes) throw ToolError("cannot encode '" + path + "': " + bytes.error().Message);
  WriteWholeFile(path, *bytes);
}

// Accepts 1 to 16384 inclusive. The range is checked on the long long, before the cast, so a huge
// number is refused rather than cut down to an int that looks valid.
int ParseSide(const std::string& text, const char* what) {
  long long value = ParseInteger(text, what);
  if (value < 1 || value > MaxSide) {
    throw ToolError(std::string(what) + " must be 1 to " + std::to_string(MaxSide) + ", not " +
                    text);
  }
  return static_cast<int>(value);
}

// Refuses results that would take gigabytes before asking the image library for them.
void CheckResultSize(double width, double height) {
  // The product is taken in double, so large sides cannot wrap around an integer. A result of
  // exactly 4096 x 4096 passes, and 4097 x 4096 is refused.
  CheckPixelCount(width, height, "the result");
}

// Unlike ParseSide this lets zero and negative values through, since an anchor may lie outside the
// image: -65536 and 65536 are accepted, 65537 is not.
int ParseCoordinate(const std::string& text, const char* what) {
  long long value = ParseInteger(text, what);
  if (value < -MaxCoordinate || value > MaxCoordinate) {
    throw ToolError(std::string(what) + " is out of range: " + text);
  }
  return static_cast<int>(value);
}

int RunScale(ArgList& args) {
  const std::string factorText = args.RequiredOption("--factor");
  const std::string out = args.RequiredOption("--out");
  const std::string in = args.Positional("IN.png");
  args.Finish();
  const double factor = ParseNumber(factorText, "--factor");
  // The isfinite test is needed for NaN, which compares false with everything and would slip past
  // both range checks.
  if (!std::isfinite(factor) || factor <= 0 || factor > 64) {
    throw ToolError("--factor must be above 0 and at most 64, not " + factorText);
  }
  const RgbImage image = ReadPng(in);
  // The input limit alone is not enough: a 1000 x 1000 image passes it, but at factor 64 it would
  // become 64000 x 64000.
  CheckResultSize(image.Width * factor, image.Height * factor);
  WritePng(out, imageutil::ImageUtil::Scale(image, static_cast<float>(factor)));
  return 0;
}

int RunQuantize(ArgList& args) {
  const std::string colorsText = args.RequiredOption("--colors");
  const bool dither = args.Flag("--dither");
  const std::string out = args.RequiredOption("--out");
  const std::string in = args.Positional("IN.png");
  args.Finish();
  const long long colors = ParseInteger(colorsText, "--colors");
  // A picture's palette count is one byte, so a picture holds at most 255 colours.
  if (colors < 1 || colors > 255) throw ToolError("--colors must be 1 to 255, not " + colorsText);
  RgbImage image = ReadPng(in);
  // Works in place: image is both the source and the result, which is why it is not const here as
  // it is in the other handlers.
  imageutil::ImageUtil::ColorQuantizer(image, static_cast<int>(colors), dither);
  WritePng(out, image);
  return 0;
}

int RunThumbnail(ArgList& args) {
  auto size = args.Options("--size", 2);
  auto pivot = args.Options("--pivot", 2);
  const std::string out = args.RequiredOption("--out");
  const std::string in = args.Positional("IN.png");
  args.Finish();
  // Options can come back empty, so both pairs are checked before their elements are read below.
  if (!size) throw ToolError("missing --size");
  if (!pivot) throw ToolError("missing --pivot");
  const int width = ParseSide((*size)[0], "--size width");
  const int height = ParseSide((*size)[1], "--size height");
  // The cut is clamped to the image, so any anchor gives a thumbnail.
  const int pivotX = ParseCoordinate((*pivot)[0], "--pivot X");
  const int pivotY = ParseCoordinate((*pivot)[1], "--pivot Y");
  const RgbImage image = ReadPng(in);
  // The image is first scaled to cover the thumbnail.
  const double cover = std::max(double(width) / image.Width, double(height) / image.Height);
  // The scaled image can be far larger than the thumbnail cut from it. For a 10000 x 1 input and a
  // 100 x 100 thumbnail, cover is max(0.01, 100) = 100, so the intermediate image would be 1000000
  // x 100 pixels and is refused, although the thumbnail itself has only 10000.
  CheckResultSize(cover * image.Width, cover * image.Height);
  WritePng(out, imageutil::TextureExt::Thumbnail(image, width, height, pivotX, pivotY));
  return 0;
}

}  // namespace

// Expects the command's own name as the first argument, because all three commands enter through
// this function; the caller has to put it back in front if it has already taken it off.
int RunImageCommand(ArgList& args) {
  const std::string name = args.TakeFront().value_or("");
  struct Entry {
    const char* Name;
    const char* Usage;
    int (*Run)(ArgList&);
  };
  static const Entry Entries[] = {{"scale", ScaleUsage, RunScale},
                                  {"quantize", QuantizeUsage, RunQuantize},
                                  {"thumbnail", ThumbnailUsage, RunThumbnail}};
  for (const Entry& e : Entries) {
    if (name != e.Name) continue;
    // Asked before Run, whose handlers demand their required options first and would fail on a
    // plain --help.
    if (args.WantsHelp()) {
      std::cout << e.Usage;
      return 0;
    }
    return e.Run(args);
  }
  throw ToolError("unknown image command '" + name + "'");
}

}  // namespace tinfold::tool
