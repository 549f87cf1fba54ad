/*
 * Turns the JSON text of a manifest into a checked Manifest, or into an error that says where the
 * fault is. Small readers each fetch one key of an object and check its type and range, and TRY
 * hands the first error straight up to the caller. ParsePicture uses them to build one entry on
 * its own. Manifest::Parse then applies the rules that span entries: picture names are unique,
 * their categories are declared, and each declared category is used.
 */
#include "catalog/manifest.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <set>

namespace tinfold::tool::catalog {
namespace {

using Json = nlohmann::json;

// Big enough for any picture a phone grid can show; keeps a typo from asking for
// gigabytes of cells.
constexpr int MaxCells = 1024;

Result<std::string> String(const Json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) {
    return Fail(where + ": \"" + key + "\" must be a non-empty text");
  }
  return it->get<std::string>();
}

// The fallback applies only when the key is absent; a present value of the wrong type or out of
// range is still an error. The range is tested as long long before narrowing to int, so a huge
// number cannot wrap into range. A number written as 3.0 is a float to the JSON library and is
// refused.
Result<int> Integer(const Json& object, const char* key, const std::string& where, int low,
                    int high, std::optional<int> fallback = std::nullopt) {
  auto it = object.find(key);
  if (it == object.end() && fallback) return *fallback;
  if (it == object.end() || !it->is_number_integer() || it->get<long long>() < low ||
      it->get<long long>() > high) {
    return Fail(where + ": \"" + key + "\" must be a whole number from " + std::to_string(low) +
                " to " + std::to_string(high));
  }
  return it->get<int>();
}

Result<bool> Boolean(const Json& object, const char* key, const std::string& where, bool fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) return Fail(where + ": \"" + key + "\" must be true or false");
  return it->get<bool>();
}

Result<std::vector<std::string>> Names(const Json& object, const char* key,
                                       const std::string& where) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_array() || it->empty()) {
    return Fail(where + ": \"" + key + "\" must be a non-empty list of texts");
  }
  std::vector<std::string> names;
  for (const auto& v : *it) {
    if (!v.is_string() || v.get<std::string>().empty()) {
      return Fail(where + ": \"" + key + "\" must be a non-empty list of texts");
    }
    // The linear search keeps the names in the order they were written, which a set would lose.
    if (std::ranges::find(names, v.get<std::string>()) != names.end()) {
      return Fail(where + ": \"" + key + "\" names '" + v.get<std::string>() + "' twice");
    }
    names.push_back(v.get<std::string>());
  }
  return names;
}

bool IsAscii(std::string_view text) {
  // Bytes of multi-byte UTF-8 characters fail whether char is signed (negative) or unsigned (0x80
  // and up).
  return std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7f; });
}

// Unwraps a Result into a new variable or returns its error from the enclosing function. It
// expands to several statements that declare both var and varResult in the current scope, so it
// cannot be the body of an unbraced if, and a name can be used once per scope.
#define TRY(var, expr)                                           \
  auto var##Result = (expr);                                     \
  if (!var##Result) return std::unexpected(var##Result.error()); \
  auto var = std::move(*var##Result)

Result<ManifestPicture> ParsePicture(const Json& object, std::size_t index) {
  // The prefix for error messages starts with the zero-based index and gains the name once that
  // has been read.
  std::string where = "picture " + std::to_string(index);
  if (!object.is_object()) return Fail(where + " is not an object");
  ManifestPicture p;
  TRY(name, String(object, "Name", where));
  where += " ('" + name + "')";
  if (!IsValidPictureName(name)) {
    return Fail(where + ": names use a-z, 0-9, '_' and '-' and never start with \"ipx_\"");
  }
  p.Name = name;
  TRY(source, String(object, "Source", where));
  p.Source = source;
  TRY(categories, Names(object, "Categories", where));
  p.Categories = categories;
  TRY(level, Integer(object, "Level", where, 1, 3));
  p.Level = level;
  TRY(isBig, Boolean(object, "IsBig", where, false));
  p.IsBig = isBig;
  TRY(width, Integer(object, "Width", where, 1, MaxCells));
  TRY(height, Integer(object, "Height", where, 1, MaxCells));
  p.Width = width;
  p.Height = height;
  // The upper bound matches the 255-colour palette limit that MakePicture enforces.
  TRY(colors, Integer(object, "Colors", where, 1, 255));
  p.Colors = colors;
  // Width and height must be read first, since they set both the range and the default. A width of
  // 44 allows 0 to 43 and defaults to 22; a width of 1 allows only 0, which is also its default.
  TRY(pivotX, Integer(object, "PivotX", where, 0, width - 1, width / 2));
  TRY(pivotY, Integer(object, "PivotY", where, 0, height - 1, height / 2));
  p.PivotX = pivotX;
  p.PivotY = pivotY;
  auto reduce = object.find("Reduce");
  if (reduce != object.end()) {
    // A value that is not a string equals neither word and so ends in the same error as an unknown
    // word.
    if (*reduce == "mode") {
      p.Method = Reduce::Mode;
    } else if (*reduce == "scale") {
      p.Method = Reduce::Scale;
    } else {
      return Fail(where + ": \"Reduce\" must be \"mode\" or \"scale\"");
    }
  }
  TRY(despeckle, Boolean(object, "Despeckle", where, true));
  p.Despeckle = despeckle;
  return p;
}

}  // namespace

// Neither '.' nor '/' is in the accepted set, so a name cannot bring its own extension or folder.
// Length is limited to 64 characters.
bool IsValidPictureName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.starts_with("ipx_")) return false;
  return std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

Result<Manifest> Manifest::Parse(std::string_view text) {
  Json root;
  // The parser reports syntax errors by throwing; they become a Result error here, like the other
  // faults in a manifest.
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    return Fail(std::string("the manifest is not valid JSON: ") + e.what());
  }
  if (!root.is_object()) return Fail("the manifest must hold one JSON object");
  Manifest manifest;
  TRY(categories, Names(root, "Categories", "the manifest"));
  for (const auto& c : categories) {
    // Category names are shown on the tabs and stored as ASCII text.
    if (!IsAscii(c)) return Fail("category '" + c + "' is not printable ASCII");
  }
  manifest.Categories = categories;

  auto pictures = root.find("Pictures");
  if (pictures == root.end() || !pictures->is_array() || pictures->empty()) {
    return Fail("the manifest: \"Pictures\" must be a non-empty list");
  }
  std::set<std::string> names;
  std::set<std::string> used;
  for (std::size_t i = 0; i < pictures->size(); ++i) {
    TRY(p, ParsePicture((*pictures)[i], i));
    // insert() reports false in second when the name is already in the set. The name is read here
    // and below, so the picture may be moved into the list only at the end of the loop body.
    if (!names.insert(p.Name).second) return Fail("picture name '" + p.Name + "' is used twice");
    for (const auto& c : p.Categories) {
      if (std::ranges::find(manifest.Categories, c) == manifest.Categories.end()) {
        return Fail("picture '" + p.Name + "': category '" + c + "' is not in \"Categories\"");
      }
      used.insert(c);
    }
    manifest.Pictures.push_back(std::move(p));
  }
  for (const auto& c : manifest.Categories) {
    // An empty tab would show the player nothing at all.
    if (!used.contains(c)) return Fail("category '" + c + "' has no pictures");
  }
  return manifest;
}

}  // namespace tinfold::tool::catalog
