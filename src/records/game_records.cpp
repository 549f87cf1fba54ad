/*
 * Converts the catalogue, the saved progress and the imported pictures between JSON text and
 * structs. Each Parse fills a local struct and returns it only after its last read has succeeded,
 * so a caller gets a complete record or an error. The catalogue and the imports share one picture
 * reader and one writer, and key names must agree in both directions for a written text to load
 * again.
 */
#include "records/game_records.hpp"

#include <algorithm>

#include "picture/paint_data.hpp"
#include "util/json_fields.hpp"

namespace tinfold::content {

namespace {

using json::Json;

// Serves json::ReadMap as the reader of one entry. On failure `picture` keeps the fields read so
// far, so its contents count only when the result is a success.
Result<void> ReadPicture(const Json& object, Picture& picture) {
  TINFOLD_READ(json::Read(object, "Width", picture.Width));
  TINFOLD_READ(json::Read(object, "Height", picture.Height));
  // Sizes lead to allocations and counts: a forged one is refused here, once.
  TINFOLD_READ(picture::CheckPictureSize(picture.Width, picture.Height));
  TINFOLD_READ(json::Read(object, "Color", picture.Color));
  TINFOLD_READ(json::Read(object, "Level", picture.Level));
  TINFOLD_READ(json::Read(object, "IsBig", picture.IsBig));
  TINFOLD_READ(json::Read(object, "PivotX", picture.PivotX));
  TINFOLD_READ(json::Read(object, "PivotY", picture.PivotY));
  return {};
}

// Writes the same seven keys that ReadPicture reads; a field added to one belongs in the other as
// well.
Json PictureJson(const Picture& p) {
  Json object = Json::object();
  object["Width"] = p.Width;
  object["Height"] = p.Height;
  object["Color"] = p.Color;
  object["Level"] = p.Level;
  object["IsBig"] = p.IsBig;
  object["PivotX"] = p.PivotX;
  object["PivotY"] = p.PivotY;
  return object;
}

// Start and End are written through json::DateValue in GameSave::ToJson, so the reads chosen by
// their types have to accept that form.
Result<void> ReadPictureSave(const Json& object, PictureSave& save) {
  TINFOLD_READ(json::Read(object, "Size", save.Size));
  TINFOLD_READ(json::Read(object, "Time", save.Time));
  TINFOLD_READ(json::Read(object, "Start", save.Start));
  TINFOLD_READ(json::Read(object, "End", save.End));
  return {};
}

Json PicturesJson(const OrderedMap<Picture>& pictures) {
  Json object = Json::object();
  for (const auto& [name, picture] : pictures) object[name] = PictureJson(picture);
  return object;
}

}  // namespace

Result<GameData> GameData::Parse(std::string_view text) {
  auto object = json::ParseObject(text);
  if (!object) return std::unexpected(object.error());
  GameData data;
  TINFOLD_READ(json::Read(*object, "Checksum", data.Checksum));
  TINFOLD_READ(json::Read(*object, "Categories", data.Categories));
  TINFOLD_READ(json::Read(*object, "CategoriesPictures", data.CategoriesPictures));
  // The order of the entries matters: a picture's position here is the index of its record in
  // CatalogueContainer.
  TINFOLD_READ(json::ReadMap(*object, "Pictures", data.Pictures, ReadPicture));
  return data;
}

std::string GameData::ToJson() const {
  Json object = Json::object();
  object["Checksum"] = Checksum;
  object["Categories"] = json::StringList(Categories);
  Json categories = Json::object();
  for (const auto& [name, list] : CategoriesPictures) categories[name] = json::StringList(list);
  object["CategoriesPictures"] = std::move(categories);
  object["Pictures"] = PicturesJson(Pictures);
  return json::Dump(object);
}

Result<GameSave> GameSave::Parse(std::string_view text) {
  auto object = json::ParseObject(text);
  if (!object) return std::unexpected(object.error());
  GameSave save;
  TINFOLD_READ(json::ReadMap(*object, "Pictures", save.Pictures, ReadPictureSave));
  // ToJson omits this key for an empty list, so a text without it has to load as well.
  TINFOLD_READ(json::Read(*object, "Counted", save.StartsCounted));
  return save;
}

// Tells whether this is the first start of `name`, and remembers it. Calls with "a", "a", "b" on
// an empty list return true, false, true and leave "a", "b". The change is only in memory until
// the text from ToJson is stored.
bool GameSave::CountStart(const std::string& name) {
  if (std::ranges::find(StartsCounted, name) != StartsCounted.end()) return false;
  StartsCounted.push_back(name);
  return true;
}

std::string GameSave::ToJson() const {
  Json pictures = Json::object();
  for (const auto& [name, save] : Pictures) {
    Json entry = Json::object();
    entry["Size"] = save.Size;
    entry["Time"] = save.Time;
    entry["Start"] = json::DateValue(save.Start);
    entry["End"] = json::DateValue(save.End);
    pictures[name] = std::move(entry);
  }
  Json object = Json::object();
  object["Pictures"] = std::move(pictures);
  // Left out while empty, so a record of a device that counted nothing reads as before.
  if (!StartsCounted.empty()) object["Counted"] = StartsCounted;
  return json::Dump(object);
}

Result<GameImport> GameImport::Parse(std::string_view text) {
  auto object = json::ParseObject(text);
  if (!object) return std::unexpected(object.error());
  GameImport import;
  // Imported pictures pass through the same size check as those of the catalogue.
  TINFOLD_READ(json::ReadMap(*object, "Pictures", import.Pictures, ReadPicture));
  return import;
}

std::string GameImport::ToJson() const {
  Json object = Json::object();
  object["Pictures"] = PicturesJson(Pictures);
  return json::Dump(object);
}

}  // namespace tinfold::content
