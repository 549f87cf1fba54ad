// Writes the data the lobby's measurements and scripted runs start from:
//   lobby_data catalog DIR COUNT  a packaged folder (gamedata.json, gamedata.bytes) with COUNT
//                                 generated pictures in one category, every seventh big
//   lobby_data import DIR         a data folder with one imported picture "ipx_1": its record,
//                                 its entry in importsave.json, a save record and a thumbnail
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "codec/png_encoder.hpp"
#include "picture/binary_writer.hpp"
#include "picture/paint_data.hpp"
#include "records/game_records.hpp"
#include "records/import_entry.hpp"
#include "records/thumbnail_maker.hpp"

namespace {

using namespace tinfold;

// A picture of rings and stripes that differs with `seed`, so thumbnails differ too.
picture::PaintData MakePicture(int seed, int width, int height, int colours) {
  picture::PaintData p;
  p.Width = width;
  p.Height = height;
  for (int c = 0; c < colours; ++c) {
    // The fraction of a turn, times 2π, gives an angle in radians; the step of 0.61 puts
    // consecutive colours more than a third of a turn apart.
    const float hue =
        std::fmod(static_cast<float>(seed) * 0.137f + static_cast<float>(c) * 0.61f, 1.0f) *
        6.2831853f;
    // One sine read at three phases a third of a turn apart; 0.55 ± 0.4 keeps each channel between
    // 0.15 and 0.95.
    p.Palette.push_back({0.55f + 0.4f * std::sin(hue), 0.55f + 0.4f * std::sin(hue + 2.094f),
                         0.55f + 0.4f * std::sin(hue + 4.188f), 1});
  }
  const float cx = static_cast<float>(width) * (0.3f + 0.4f * static_cast<float>(seed % 5) / 4);
  const float cy = static_cast<float>(height) * 0.5f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
      const int ring = static_cast<int>(d / static_cast<float>(3 + seed % 4));
      const int stripe = (x + y * (seed % 3)) / 6;
      // Only odd rings take the stripe, and the remainder keeps the index inside the palette, so
      // colours must be at least 1. With seed 11, 48 × 64 cells and 12 colours the centre is
      // (19.2, 32): cell (0, 32) has ring 19.2 / 6 = 3 and stripe 64 / 6 = 10, so index 13 % 12 =
      // 1.
      p.Indexs.push_back(static_cast<std::uint8_t>((ring + (ring % 2 ? stripe : 0)) % colours));
    }
  }
  return p;
}

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // Folders that already exist are fine; a failure to create one leaves as an exception, not as a
  // false result.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open sets the stream's fail state and the write then does nothing, so the open needs
  // no test of its own.
  return static_cast<bool>(out);
}

bool Write(const std::filesystem::path& path, const std::string& text) {
  return Write(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Encodes all pictures in memory first and writes the two files last, so a picture that fails to
// encode leaves the folder untouched.
int Catalog(const std::filesystem::path& dir, int count) {
  content::GameData data;
  // Depends on the count alone: a change to the generated pictures keeps the same checksum.
  data.Checksum = "generated-" + std::to_string(count);
  data.Categories = {"All", "*NEW*"};
  std::vector<std::string> all, fresh;
  picture::BinaryWriter records;
  std::vector<std::int64_t> offsets;
  // The records follow a 4-byte count and one 8-byte offset per picture, and offsets run from the
  // start of the file. With 3 pictures the first record is at 28; if it takes 1000 bytes, the
  // second is at 1028.
  std::int64_t offset = 4 + 8 * static_cast<std::int64_t>(count);
  for (int i = 0; i < count; ++i) {
    const std::string name = "gen_" + std::to_string(i);
    const bool big = i % 7 == 3;
    // Small pictures are 40 to 64 wide and 38 to 60 high, big ones always 80 × 40; picture 1 is 47
    // × 43.
    const int w = big ? 80 : 40 + (i * 7) % 25;
    const int h = big ? 40 : 38 + (i * 5) % 23;
    auto picture = MakePicture(i, w, h, 8 + i % 9);
    auto bytes = picture.ToBytes();
    if (!bytes) {
      std::cerr << "lobby_data: " << bytes.error().Message << '\n';
      return 1;
    }
    offsets.push_back(offset);
    offset += static_cast<std::int64_t>(bytes->size());
    // Kept apart from the container because the offset table goes before the records, and their
    // sizes are known only once encoded.
    records.WriteBytes(*bytes);
    content::Picture entry;
    entry.Width = w;
    entry.Height = h;
    entry.Color = static_cast<std::int32_t>(picture.Palette.size());
    entry.Level = 1 + i % 3;
    entry.IsBig = big;
    entry.PivotX = w / 2;
    entry.PivotY = h / 2;
    data.Pictures.Set(name, entry);
    all.push_back(name);
    // A catalogue of fewer than six pictures lists them all here as well.
    if (i < 6) fresh.push_back(name);
  }
  data.CategoriesPictures.Set("All", all);
  data.CategoriesPictures.Set("*NEW*", fresh);
  picture::BinaryWriter container;
  container.WriteInt32(count);
  for (auto o : offsets) container.WriteInt64(o);
  container.WriteBytes(records.TakeBytes());
  if (!Write(dir / "gamedata.bytes", container.TakeBytes()) ||
      !Write(dir / "gamedata.json", data.ToJson())) {
    std::cerr << "lobby_data: cannot write to " << dir << '\n';
    return 1;
  }
  return 0;
}

int Import(const std::filesystem::path& dir) {
  // The same name keys the import entry and the save record and forms both file names, so the four
  // must change together.
  const std::string name = "ipx_1";
  auto picture = MakePicture(11, 48, 64, 12);
  auto record = picture.ToBytes();
  content::GameImport imports;
  const content::Picture entry = content::ImportedPictureEntry(picture);
  imports.Pictures.Set(name, entry);
  // Started: the picture also has a save record, which the deletion must remove too.
  content::GameSave saves;
  content::PictureSave save;
  save.Size = picture.Width * picture.Height;
  saves.Pictures.Set(name, save);
  auto thumbnail =
      codec::EncodePng(content::MakeThumbnail(picture, content::ThumbnailLook::Grey, entry, false));
  // Both results are tested before the first write, since they are dereferenced below.
  if (!record || !thumbnail) {
    std::cerr << "lobby_data: the imported picture cannot be made\n";
    return 1;
  }
  // The chain stops at the first failed write; files written before it stay.
  if (!Write(dir / "import" / (name + ".bytes"), *record) ||
      !Write(dir / "importsave.json", imports.ToJson()) ||
      !Write(dir / "gamesave.json", saves.ToJson()) ||
      !Write(dir / content::ThumbnailPath(name), *thumbnail)) {
    std::cerr << "lobby_data: cannot write to " << dir << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

// Exit code 0 means written, 1 that a picture or file could not be made, 2 wrong arguments.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "catalog") {
    // Text that is not a number, or is too large for an int, throws here; a count below 1 ends
    // with code 2 and no usage text.
    const int count = std::stoi(args[2]);
    if (count < 1) return 2;
    return Catalog(args[1], count);
  }
  if (args.size() == 2 && args[0] == "import") return Import(args[1]);
  std::cerr << "usage: lobby_data catalog DIR COUNT | lobby_data import DIR\n";
  return 2;
}
