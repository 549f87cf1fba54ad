/*
 * Translates between a binary picture record and its editable form, a JSON description plus a raw
 * file of palette indices. Decode reads a record at a given offset and reports where it ends, so
 * records lying one after another can be walked. Encode gathers the two inputs through
 * ReadPicture, which checks them against each other before anything is serialised. Problems are
 * raised as ToolError and leave the output of Encode unwritten.
 */
#include <nlohmann/json.hpp>

#include <cstdint>
#include <iostream>
#include <string>

#include "commands.hpp"
#include "picture/paint_data.hpp"
#include "tool_files.hpp"

namespace tinfold::tool {
namespace {

using picture::BinaryReader;
using picture::PaintData;

constexpr const char* RecordUsage =
    "usage: tinfold-tool record decode FILE [--offset N] [--indexs-out PATH]\n"
    "       tinfold-tool record encode --json PIC.json --indexs PATH --out FILE\n\n"
    "Reads or writes one picture record (palette, size, LZ4-compressed indices).\n";

constexpr const char* DecodeUsage =
    "usage: tinfold-tool record decode FILE [--offset N] [--indexs-out PATH]\n\n"
    "Decodes the picture record at byte N of FILE (default 0) and prints\n"
    "  {\"width\":W,\"height\":H,\"palette\":[[R,G,B],...],\"next\":OFFSET}\n"
    "where next is the offset of the first byte after the record. --indexs-out writes\n"
    "the W*H palette indices, one byte per cell in cell-id order.\n";

constexpr const char* EncodeUsage =
    "usage: tinfold-tool record encode --json PIC.json --indexs PATH --out FILE\n\n"
    "Writes one picture record. PIC.json is {\"width\":W,\"height\":H,\"palette\":[[R,G,B],...]}\n"
    "with at most 255 colours of bytes 0..255; PATH holds W*H index bytes, each below the\n"
    "palette count.\n";

int Decode(ArgList& args) {
  if (args.WantsHelp()) {
    std::cout << DecodeUsage;
    return 0;
  }
  const auto offsetText = args.Option("--offset");
  const auto indexsOut = args.Option("--indexs-out");
  const std::string file = args.Positional("FILE");
  args.Finish();

  const auto bytes = ReadWholeFile(file);
  long long offset = offsetText ? ParseInteger(*offsetText, "--offset") : 0;
  // The negative test comes first because the comparison with the file size is made unsigned. An
  // offset equal to the size is let through: for 100 bytes, 100 passes and 101 is refused.
  if (offset < 0 || static_cast<unsigned long long>(offset) > bytes.size()) {
    throw ToolError("--offset " + std::to_string(offset) + " is outside '" + file + "' (" +
                    std::to_string(bytes.size()) + " bytes)");
  }
  // The reader keeps its own position, which FromBinaryReader moves forward. That is why
  // Position() can be reported as "next" further down, and why it must be read after the record.
  BinaryReader reader(bytes, static_cast<std::size_t>(offset));
  auto data = PaintData::FromBinaryReader(reader);
  if (!data) throw ToolError(file + ": " + data.error().Message);

  // Written before the JSON is printed, so a failed write leaves stdout empty.
  if (indexsOut) WriteWholeFile(*indexsOut, data->Indexs);
  // ordered_json keeps the keys in the order they are inserted; the plain json type would sort
  // them and put "height" first.
  nlohmann::ordered_json out;
  out["width"] = data->Width;
  out["height"] = data->Height;
  out["palette"] = nlohmann::ordered_json::array();
  for (const auto& c : data->Palette) {
    // Halves-to-even conversion: gives back exactly the stored byte.
    const auto b = picture::ToByteColor(c);
    out["palette"].push_back({b.R, b.G, b.B});
  }
  out["next"] = reader.Position();
  std::cout << out.dump() << '\n';
  return 0;
}

int JsonInteger(const nlohmann::json& pic, const char* key) {
  if (!pic.contains(key)) throw ToolError(std::string("PIC.json has no \"") + key + "\"");
  const auto& v = pic[key];
  // The type test guards the two conversions after it, and the upper bound makes the final
  // get<int> lossless. A value written as 3.0 is a floating-point number in JSON and is refused.
  if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > INT32_MAX) {
    throw ToolError(std::string("PIC.json: \"") + key + "\" must be a positive whole number");
  }
  return v.get<int>();
}

// Builds the picture in dependent steps: the dimensions give the expected length of the index
// file, and the palette gives the limit for each index, so both must be read before the indices
// are checked.
PaintData ReadPicture(const std::string& jsonPath, const std::string& indexsPath) {
  const auto text = ReadWholeFile(jsonPath);
  nlohmann::json pic;
  try {
    pic = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw ToolError(jsonPath + " is not valid JSON: " + e.what());
  }
  if (!pic.is_object()) throw ToolError(jsonPath + " must hold one JSON object");
  PaintData data;
  data.Width = JsonInteger(pic, "width");
  data.Height = JsonInteger(pic, "height");
  if (!pic.contains("palette") || !pic["palette"].is_array()) {
    throw ToolError("PIC.json: \"palette\" must be an array of [R,G,B]");
  }
  const auto& palette = pic["palette"];
  if (palette.size() > 255) {
    throw ToolError("PIC.json: the palette has " + std::to_string(palette.size()) +
                    " colours, at most 255 fit in a record");
  }
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const auto& c = palette[i];
    bool ok = c.is_array() && c.size() == 3;
    // ok stops the loop at the first bad component and keeps c[k] from being touched unless c is
    // an array of exactly three. The range has to be tested before the conversion to a byte below,
    // which would turn 256 into 0.
    for (std::size_t k = 0; ok && k < 3; ++k) {
      ok = c[k].is_number_integer() && c[k].get<long long>() >= 0 && c[k].get<long long>() <= 255;
    }
    if (!ok) {
      throw ToolError("PIC.json: palette entry " + std::to_string(i) +
                      " must be [R,G,B] with whole numbers 0..255");
    }
    data.Palette.push_back(picture::ToColor(picture::ByteColor{
        c[0].get<std::uint8_t>(), c[1].get<std::uint8_t>(), c[2].get<std::uint8_t>()}));
  }

  data.Indexs = ReadWholeFile(indexsPath);
  // Widened before multiplying, because the sides may each be as large as an int: 65536 x 65536 is
  // 4294967296, which a 32-bit product could not hold.
  const auto cells = static_cast<unsigned long long>(data.Width) * data.Height;
  if (data.Indexs.size() != cells) {
    throw ToolError(indexsPath + " has " + std::to_string(data.Indexs.size()) + " bytes, a " +
                    std::to_string(data.Width) + " x " + std::to_string(data.Height) +
                    " picture needs exactly " + std::to_string(cells));
  }
  for (std::size_t i = 0; i < data.Indexs.size(); ++i) {
    // With three colours, indices 0 to 2 pass and 3 is refused. An empty palette gets past the
    // earlier checks but fails here at cell 0, since a picture has at least one cell.
    if (data.Indexs[i] >= data.Palette.size()) {
      throw ToolError(indexsPath + ": cell " + std::to_string(i) + " has index " +
                      std::to_string(data.Indexs[i]) + ", the palette has " +
                      std::to_string(data.Palette.size()) + " colours");
    }
  }
  return data;
}

int Encode(ArgList& args) {
  if (args.WantsHelp()) {
    std::cout << EncodeUsage;
    return 0;
  }
  const std::string jsonPath = args.RequiredOption("--json");
  const std::string indexsPath = args.RequiredOption("--indexs");
  const std::string outPath = args.RequiredOption("--out");
  args.Finish();

  const PaintData data = ReadPicture(jsonPath, indexsPath);
  auto bytes = data.ToBytes();
  // Serialising can still fail after the checks in ReadPicture, so the result is tested before the
  // output path is touched.
  if (!bytes) throw ToolError(bytes.error().Message);
  WriteWholeFile(outPath, *bytes);
  return 0;
}

}  // namespace

int RunRecordCommand(ArgList& args) {
  const auto sub = args.TakeFront();
  if (sub && (*sub == "--help" || *sub == "-h")) {
    std::cout << RecordUsage;
    return 0;
  }
  if (!sub) throw ToolError("record needs decode or encode (see 'tinfold-tool record --help')");
  if (*sub == "decode") return Decode(args);
  if (*sub == "encode") return Encode(args);
  throw ToolError("unknown record command '" + *sub + "' (see 'tinfold-tool record --help')");
}

}  // namespace tinfold::tool
