// Writes the packaged folder the game scene's measured runs start from (not a benchmark):
//   game_data catalog DIR   gamedata.json and gamedata.bytes with one picture "large440",
//                           440 × 440 cells in 48 colours: photo-like bands of one- and
//                           two-digit colours, and in its lower left quarter one region of
//                           about 48,000 cells round a dot every fourth cell (a long fill)
//   game_data import DIR    a data folder with one imported picture "ipx_1" of 12 x 12 cells
//                           (its record and its entry in importsave.json), which four bomb
//                           taps at (3, 3), (10, 3), (3, 10) and (10, 10) paint whole
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "picture/binary_writer.hpp"
#include "picture/paint_data.hpp"
#include "records/game_records.hpp"
#include "records/import_entry.hpp"

namespace {

using namespace tinfold;

constexpr int Side = 440;
constexpr int Colours = 48;

picture::PaintData LargePicture() {
  picture::PaintData p;
  p.Width = Side;
  p.Height = Side;
  for (int c = 0; c < Colours; ++c) {
    const float hue = static_cast<float>(c) * 0.618034f * 6.2831853f;
    const float light = 0.35f + 0.6f * static_cast<float>(c % 5) / 4.0f;
    p.Palette.push_back({std::clamp(light + 0.3f * std::sin(hue), 0.0f, 1.0f),
                         std::clamp(light + 0.3f * std::sin(hue + 2.094f), 0.0f, 1.0f),
                         std::clamp(light + 0.3f * std::sin(hue + 4.188f), 0.0f, 1.0f), 1});
  }
  for (int y = 0; y < Side; ++y) {
    for (int x = 0; x < Side; ++x) {
      int ix = 0;
      if (x < Side / 2 && y < Side / 2) {
        ix = (x % 4 == 0 && y % 4 == 0) ? 1 : 0;
      } else {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float v = std::sin(fx / 17.0f) + std::cos(fy / 23.0f) + std::sin((fx + fy) / 31.0f);
        ix = 2 + static_cast<int>((v + 3.0f) / 6.0f * (Colours - 2)) % (Colours - 2);
      }
      p.Indexs.push_back(static_cast<std::uint8_t>(ix));
    }
  }
  return p;
}

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Catalog(const std::filesystem::path& dir) {
  const std::string name = "large440";
  auto picture = LargePicture();
  auto bytes = picture.ToBytes();
  if (!bytes) {
    std::cerr << "game_data: " << bytes.error().Message << '\n';
    return 1;
  }
  content::GameData data;
  data.Checksum = "game-data-large440";
  data.Categories = {"All"};
  data.CategoriesPictures.Set("All", {name});
  data.Pictures.Set(name, content::Picture{Side, Side, Colours, 3, false, Side / 2, Side / 2});
  picture::BinaryWriter container;
  container.WriteInt32(1);
  container.WriteInt64(4 + 8);
  container.WriteBytes(*bytes);
  const std::string json = data.ToJson();
  if (!Write(dir / "gamedata.bytes", container.TakeBytes()) ||
      !Write(dir / "gamedata.json", std::vector<std::uint8_t>(json.begin(), json.end()))) {
    std::cerr << "game_data: cannot write to " << dir << '\n';
    return 1;
  }
  return 0;
}

// A smiling face on a light ground: four colours.
picture::PaintData SmallPicture() {
  picture::PaintData p;
  p.Width = 12;
  p.Height = 12;
  p.Palette = {{0.85f, 0.93f, 1.0f, 1},
               {1.0f, 0.82f, 0.25f, 1},
               {0.3f, 0.2f, 0.15f, 1},
               {0.95f, 0.45f, 0.45f, 1}};
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const float dx = static_cast<float>(x) - 5.5f, dy = static_cast<float>(y) - 5.5f;
      int ix = dx * dx + dy * dy < 30.0f ? 1 : 0;
      if ((x == 4 || x == 7) && y == 7) ix = 2;  // eyes
      if (y == 3 && x >= 4 && x <= 7) ix = 3;    // mouth
      if (y == 4 && (x == 3 || x == 8)) ix = 3;  // its corners
      p.Indexs.push_back(static_cast<std::uint8_t>(ix));
    }
  }
  return p;
}

int Import(const std::filesystem::path& dir) {
  const std::string name = "ipx_1";
  const auto picture = SmallPicture();
  auto record = picture.ToBytes();
  if (!record) {
    std::cerr << "game_data: " << record.error().Message << '\n';
    return 1;
  }
  content::GameImport imports;
  imports.Pictures.Set(name, content::ImportedPictureEntry(picture));
  const std::string json = imports.ToJson();
  if (!Write(dir / "import" / (name + ".bytes"), *record) ||
      !Write(dir / "importsave.json", std::vector<std::uint8_t>(json.begin(), json.end()))) {
    std::cerr << "game_data: cannot write to " << dir << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "catalog") return Catalog(args[1]);
  if (args.size() == 2 && args[0] == "import") return Import(args[1]);
  std::cerr << "usage: game_data catalog DIR | game_data import DIR\n";
  return 2;
}
