/*
 * Converts a PNG or JPEG photo into a picture record and reports the result as one line of JSON.
 * The photo passes through a fixed chain: pixel limit, rotation, decoding, choice of the size
 * level, reduction to a variant, and the record itself. Each step uses the previous one's result,
 * and the file is written before the JSON line, so that line appears only for a record that was
 * stored.
 */
#include <iostream>
#include <string>

#include "commands.hpp"
#include "image_limits.hpp"
#include "import/native_service.hpp"
#include "import/photo_import.hpp"
#include "tool_files.hpp"

namespace tinfold::tool {
namespace {

constexpr const char* ImportUsage =
    "usage: tinfold-tool import PHOTO --size-level S --color-level C --out FILE\n"
    "                          [--rotate auto|0|90|180|270]\n\n"
    "Turns a PNG or JPEG photo into the picture record that the game's import stores for\n"
    "that variant, byte for byte. S, C: 0..3 (the import screen's two sliders: sizes of\n"
    "about 128², 256², 320² and 440² cells; 8, 16, 24 and 32 colours at most). --rotate\n"
    "auto (the default) turns the photo upright by its EXIF orientation. A photo under\n"
    "256 pixels on a side, one over 16,777,216 pixels (4096 x 4096) and one that does\n"
    "not decode whole (a cut or corrupt file) are refused.\n"
    "stdout: {\"width\":W,\"height\":H,\"colors\":N,\"rotate\":R}\n";

int ParseLevel(const std::string& text, const char* what) {
  long long value = ParseInteger(text, what);
  // The upper bound follows LevelCount, but the message and the help text spell out 0 to 3, so all
  // of them have to change together.
  if (value < 0 || value >= import::LevelCount) {
    throw ToolError(std::string(what) + " must be 0 to 3, not " + text);
  }
  return static_cast<int>(value);
}

int RunImport(ArgList& args) {
  if (args.WantsHelp()) {
    std::cout << ImportUsage;
    return 0;
  }
  const int size = ParseLevel(args.RequiredOption("--size-level"), "--size-level");
  const int colors = ParseLevel(args.RequiredOption("--color-level"), "--color-level");
  const std::string out = args.RequiredOption("--out");
  const std::string rotateText = args.Option("--rotate").value_or("auto");
  const std::string in = args.Positional("PHOTO");
  args.Finish();
  if (rotateText != "auto" && rotateText != "0" && rotateText != "90" && rotateText != "180" &&
      rotateText != "270") {
    throw ToolError("--rotate must be auto, 0, 90, 180 or 270, not " + rotateText);
  }

  const auto bytes = ReadWholeFile(in);
  CheckImagePixels(bytes, in);
  // A number for --rotate overrides the photo's own orientation. The check above leaves only four
  // numeric texts, so stoi cannot throw here.
  const int rotate =
      rotateText == "auto" ? import::NativeService::OrientationPhoto(bytes) : std::stoi(rotateText);
  auto photo = import::DecodePhoto(bytes, rotate);
  if (!photo) throw ToolError("cannot decode '" + in + "': " + photo.error().Message);
  // Separate from a decoding error: the photo decoded but is below the minimum side, so its real
  // dimensions can be named in the message.
  if (!photo->Loaded()) {
    throw ToolError("the photo is too small (" + std::to_string(photo->Width()) + " x " +
                    std::to_string(photo->Height()) + "; at least " +
                    std::to_string(import::MinPhotoSide) + " pixels on a side)");
  }
  // The sizes come from the decoded photo, not from the file's header. ParseLevel has already
  // limited size to a valid level, which this unchecked index relies on.
  const auto level = import::ImportSizes(photo->Width(), photo->Height())[size];
  auto picture = import::MakeImportedPicture(import::MakeVariant(*photo, level, colors));
  if (!picture) throw ToolError("cannot make the picture: " + picture.error().Message);
  WriteWholeFile(out, picture->Record);
  // Prints the rotation actually used, so with auto the caller learns which angle was chosen.
  std::cout << "{\"width\":" << picture->Width << ",\"height\":" << picture->Height
            << ",\"colors\":" << picture->Colors << ",\"rotate\":" << rotate << "}\n";
  return 0;
}

}  // namespace

int RunImportCommand(ArgList& args) {
  return RunImport(args);
}

}  // namespace tinfold::tool
