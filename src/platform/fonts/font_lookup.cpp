/*
 * Resolves a fontconfig name to a font file in up to two passes under one process-wide lock. Find
 * first runs Match against the current configuration and stops there if the family itself was
 * found. Otherwise it builds a temporary configuration that adds the game's folders and runs Match
 * again, so the global configuration never gains those fonts.
 */
#include "platform/fonts/font_lookup.hpp"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <memory>
#include <mutex>

namespace tinfold::platform {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

// Takes the first value only, and gives an empty string when there is none. The pattern owns the
// characters, so they are copied out before it is destroyed.
std::string Text(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

std::optional<FontMatch> Match(FcConfig* config, const std::string& request) {
  Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(request.c_str())));
  if (!pattern) return std::nullopt;
  // Must be read before the substitutions below, which can put other families into the pattern;
  // Exact compares against this name.
  std::string asked = Text(pattern.get(), FC_FAMILY);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config, pattern.get(), &result));
  if (!match) return std::nullopt;
  FontMatch found;
  found.File = Text(match.get(), FC_FILE);
  if (found.File.empty()) return std::nullopt;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.Index);
  found.Family = Text(match.get(), FC_FAMILY);
  // A font may name its family in several languages; any of them counts.
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    // A request without a family, such as ":bold", counts any match as exact, so Find skips the
    // second pass.
    if (asked.empty() || strcasecmp(reinterpret_cast<const char*>(family), asked.c_str()) == 0) {
      found.Exact = true;
    }
  }
  FcBool color = FcFalse;
  if (FcPatternGetBool(match.get(), FC_COLOR, 0, &color) == FcResultMatch) {
    found.Color = color == FcTrue;
  }
  return found;
}

// fontconfig's configuration is global and loaded once; its calls are not all safe to
// make from two threads at once.
std::mutex& FontconfigMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

FontLookup::FontLookup(std::vector<std::string> ownFolders) : ownFolders(std::move(ownFolders)) {}

std::optional<FontMatch> FontLookup::Find(const std::string& request) const {
  std::lock_guard lock(FontconfigMutex());
  if (!FcInit()) return std::nullopt;
  auto found = Match(nullptr, request);
  if ((found && found->Exact) || ownFolders.empty()) return found;
  // The system lacks the family: a configuration of the system's fonts and the game's own.
  Config config(FcInitLoadConfigAndFonts());
  if (!config) return found;
  bool added = false;
  for (const auto& folder : ownFolders) {
    // The non-short-circuiting |= adds every folder even after one has succeeded.
    added |= FcConfigAppFontAddDir(config.get(),
                                   reinterpret_cast<const FcChar8*>(folder.c_str())) == FcTrue;
  }
  if (!added) return found;
  auto own = Match(config.get(), request);
  // An inexact second match is dropped in favour of the first pass's result.
  return own && own->Exact ? own : found;
}

}  // namespace tinfold::platform
