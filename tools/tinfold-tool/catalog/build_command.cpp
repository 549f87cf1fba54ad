/*
 * Turns a manifest and its source images into the two files of a catalogue. Build parses the
 * manifest, then takes each picture through reading, decoding, reduction and encoding, and adds
 * its record and its catalogue entry in the same pass, so both keep the manifest's order. Only
 * when all pictures have succeeded does it compute the checksum, create the folder and replace the
 * files. Any failure on the way is thrown as ToolError with the picture or path it concerns.
 */
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "catalog/catalog_commands.hpp"
#include "catalog/catalogue_files.hpp"
#include "catalog/container.hpp"
#include "catalog/manifest.hpp"
#include "catalog/picture_maker.hpp"
#include "codec/decode_image.hpp"
#include "image_limits.hpp"
#include "records/game_records.hpp"
#include "tool_files.hpp"
#include "util/ascii.hpp"

namespace tinfold::tool::catalog {
namespace {

namespace fs = std::filesystem;

constexpr const char* BuildUsage =
    "usage: tinfold-tool catalog build MANIFEST --out DIR\n\n"
    "Makes DIR/gamedata.json and DIR/gamedata.bytes from MANIFEST, a JSON object\n"
    "  {\"Categories\":[\"*NEW*\",\"Animals\",...],\n"
    "   "
    "\"Pictures\":[{\"Name\":\"dog\",\"Source\":\"sources/dog.png\",\"Categories\":[\"Animals\"],\n"
    "                \"Level\":1,\"IsBig\":false,\"Width\":44,\"Height\":41,\"Colors\":10,\n"
    "                \"PivotX\":22,\"PivotY\":20,\"Reduce\":\"mode\",\"Despeckle\":true},...]}\n"
    "Sources (PNG or JPEG) are relative to the manifest's folder. Each is reduced to\n"
    "Width x Height cells (\"mode\": the most frequent colour of each block, for flat art;\n"
    "\"scale\": bilinear, for photos), quantized to at most Colors colours that a player\n"
    "can tell apart (closer ones are merged) and, unless Despeckle is false, rid of lone\n"
    "cells. Pivot rows count from the bottom row; the pivot defaults to the centre.\n"
    "Categories lists the tabs in order, \"*NEW*\" marks new pictures. The Checksum is a\n"
    "hash of the records and the entries. Sources hold at most 16,777,216 pixels\n"
    "(4096 x 4096).\n";

}  // namespace

int Build(ArgList& args) {
  if (args.WantsHelp()) {
    std::cout << BuildUsage;
    return 0;
  }
  // Taken before the positional word: in "--out build pets.json" the folder name would otherwise
  // be mistaken for the manifest.
  const std::string outDir = args.RequiredOption("--out");
  const std::string manifestPath = args.Positional("MANIFEST");
  args.Finish();

  const auto text = ReadWholeFile(manifestPath);
  auto manifest = Manifest::Parse(std::string(text.begin(), text.end()));
  if (!manifest) throw ToolError(manifestPath + ": " + manifest.error().Message);
  // Empty for a bare file name, in which case the sources are looked up relative to the current
  // folder. An absolute Source replaces this base altogether.
  const fs::path base = fs::path(manifestPath).parent_path();

  // Everything is made in memory first: a failure leaves DIR as it was.
  content::GameData data;
  data.Categories = manifest->Categories;
  // Gives each listed category an empty list up front, so a tab without pictures still has its
  // entry.
  for (const auto& c : manifest->Categories) data.CategoriesPictures[c] = {};
  std::vector<std::vector<std::uint8_t>> records;
  for (const auto& entry : manifest->Pictures) {
    const std::string where = "picture '" + entry.Name + "'";
    const std::string sourcePath = (base / entry.Source).string();
    const auto sourceBytes = ReadWholeFile(sourcePath);
    // Works on the encoded bytes, so the pixel limit is applied before DecodeImage has to make
    // room for the pixels.
    CheckImagePixels(sourceBytes, sourcePath);
    auto source = codec::DecodeImage(sourceBytes);
    if (!source) throw ToolError(where + ": " + sourcePath + ": " + source.error().Message);
    auto picture = MakePicture(*source, entry);
    if (!picture) throw ToolError(where + ": " + picture.error().Message);
    auto bytes = picture->ToBytes();
    if (!bytes) throw ToolError(where + ": " + bytes.error().Message);
    // The position in this list is the only link between a record and its entry, so a picture must
    // add to both or to neither. All checks that can fail for a picture therefore come before this
    // line.
    records.push_back(std::move(*bytes));

    // The colour count stored is that of the finished palette, not entry.Colors, which is only an
    // upper limit: a picture that asks for 10 may end with 8.
    data.Pictures.Set(entry.Name,
                      content::Picture{entry.Width, entry.Height,
                                       static_cast<std::int32_t>(picture->Palette.size()),
                                       entry.Level, entry.IsBig, entry.PivotX, entry.PivotY});
    for (const auto& c : entry.Categories) data.CategoriesPictures[c].push_back(entry.Name);
  }
  const auto container = BuildContainer(records);
  // The checksum cannot be part of its own input. It is computed from the text while the field is
  // still unset, and the ToJson call below then writes the text that carries it.
  data.Checksum = ContentChecksum(container, data.ToJson());
  const auto json = content::ToAsciiBytes(data.ToJson());

  std::error_code ec;
  // A folder that already exists is no error here. The error_code form lets a real failure be
  // reported as ToolError with the path.
  fs::create_directories(outDir, ec);
  if (ec) throw ToolError("cannot create '" + outDir + "': " + ec.message());
  // Both are written in full before either replaces the catalogue that is there.
  PendingFile containerFile(outDir + "/" + ContainerFile, container);
  PendingFile catalogueFile(outDir + "/" + CatalogueFile, json);
  // Both targets are checked before the first Commit, so a problem with the second one shows while
  // both old files are still in place.
  containerFile.CheckTarget();
  catalogueFile.CheckTarget();
  containerFile.Commit();
  catalogueFile.Commit();
  // One line of JSON on standard output. "bytes" is the size of the container alone, without the
  // catalogue text.
  std::cout << "{\"checksum\":\"" << data.Checksum << "\",\"pictures\":" << records.size()
            << ",\"bytes\":" << container.size() << "}\n";
  return 0;
}

}  // namespace tinfold::tool::catalog
