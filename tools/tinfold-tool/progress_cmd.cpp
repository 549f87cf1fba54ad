/*
 * Converts paint marks to a compressed progress file and back. The first word selects Pack or
 * Unpack, and both take the cell count from the same width and height options. Pack holds the
 * marks file to that count, while Unpack passes the count to the decoder. Either way the result is
 * written only after the conversion has succeeded.
 */
#include <iostream>
#include <string>

#include "commands.hpp"
#include "picture/math_helper.hpp"
#include "picture/paint_data.hpp"
#include "picture/progress_file.hpp"
#include "tool_files.hpp"

namespace tinfold::tool {
namespace {

using picture::ProgressFile;

constexpr const char* ProgressUsage =
    "usage: tinfold-tool progress pack --width W --height H --marks PATH --out FILE\n"
    "       tinfold-tool progress unpack --width W --height H FILE --marks-out PATH\n\n"
    "Converts between paint marks (one byte per cell) and a progress file (one LZ4\n"
    "block of the marks packed eight to a byte). W and H are at most 4096.\n";

constexpr const char* PackUsage =
    "usage: tinfold-tool progress pack --width W --height H --marks PATH --out FILE\n\n"
    "PATH holds W*H bytes in cell-id order: 0 = open, anything else = painted.\n";

constexpr const char* UnpackUsage =
    "usage: tinfold-tool progress unpack --width W --height H FILE --marks-out PATH\n\n"
    "Writes W*H bytes, 0 (open) or 255 (painted). Fails when the block in FILE does\n"
    "not decompress to exactly W*H/8+1 bytes.\n";

// W × H from the options, both positive and their product small enough for one block.
std::size_t CellCount(ArgList& args) {
  // The order matters: both sides are checked to be positive, then the size as a whole is checked,
  // and only then are they multiplied. 300 by 200 gives 60000 cells.
  const long long width = ParseInteger(args.RequiredOption("--width"), "--width");
  const long long height = ParseInteger(args.RequiredOption("--height"), "--height");
  if (width < 1 || height < 1) throw ToolError("--width and --height must be positive");
  if (auto size = picture::CheckPictureSize(width, height); !size) {
    throw ToolError(size.error().Message);
  }
  return static_cast<std::size_t>(width * height);
}

int Pack(ArgList& args) {
  if (args.WantsHelp()) {
    std::cout << PackUsage;
    return 0;
  }
  const std::size_t cells = CellCount(args);
  const std::string marksPath = args.RequiredOption("--marks");
  const std::string outPath = args.RequiredOption("--out");
  args.Finish();

  const auto marks = ReadWholeFile(marksPath);
  // Encode receives just the marks, so this comparison is the only use of the dimensions: the same
  // 24 bytes give the same file as 4 x 6 or as 6 x 4.
  if (marks.size() != cells) {
    throw ToolError(marksPath + " has " + std::to_string(marks.size()) + " bytes, expected " +
                    std::to_string(cells) + " (W*H)");
  }
  auto file = ProgressFile::Encode(marks);
  if (!file) throw ToolError(file.error().Message);
  WriteWholeFile(outPath, *file);
  return 0;
}

int Unpack(ArgList& args) {
  if (args.WantsHelp()) {
    std::cout << UnpackUsage;
    return 0;
  }
  const std::size_t cells = CellCount(args);
  const std::string marksOut = args.RequiredOption("--marks-out");
  const std::string file = args.Positional("FILE");
  args.Finish();

  const auto bytes = ReadWholeFile(file);
  // The expected cell count is handed in along with the bytes. By the W*H/8+1 of the usage text,
  // with whole-number division, 100 cells pack into 13 bytes and 64 cells into 9, so a multiple of
  // eight still gets the extra byte.
  auto marks = ProgressFile::Decode(bytes, cells);
  if (!marks) {
    throw ToolError(file + " does not decode to " +
                    std::to_string(picture::MathHelper::PackedSize(cells)) + " bytes (" +
                    marks.error().Message + ")");
  }
  WriteWholeFile(marksOut, *marks);
  return 0;
}

}  // namespace

int RunProgressCommand(ArgList& args) {
  // Taking the subcommand off first leaves Pack and Unpack with just their own arguments. A help
  // word in this place shows the usage of the group; after "pack" or "unpack" it is answered
  // there.
  const auto sub = args.TakeFront();
  if (sub && (*sub == "--help" || *sub == "-h")) {
    std::cout << ProgressUsage;
    return 0;
  }
  if (!sub) throw ToolError("progress needs pack or unpack (see 'tinfold-tool progress --help')");
  if (*sub == "pack") return Pack(args);
  if (*sub == "unpack") return Unpack(args);
  throw ToolError("unknown progress command '" + *sub + "' (see 'tinfold-tool progress --help')");
}

}  // namespace tinfold::tool
