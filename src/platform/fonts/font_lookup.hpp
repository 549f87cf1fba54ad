#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tinfold::platform {

// A font file fontconfig chose for a request.
struct FontMatch {
  std::string File;
  int Index = 0;       // the face within the file (collections hold several)
  std::string Family;  // the family it belongs to
  bool Exact = false;  // that family is the one asked for, not fontconfig's stand-in
  bool Color = false;  // colour glyphs (emoji)
};

// Looks fonts up by family the way the desktop does, through fontconfig: its own
// folders, the user's, a Flatpak's, whatever the distribution names the files. A family
// the system lacks comes from the game's own font folders when they hold it, else as
// fontconfig's best stand-in. One lookup for the screens and the printable sheet.
class FontLookup {
 public:
  // `ownFolders`: folders of fonts shipped with the game, asked only for families the
  // system has none of.
  explicit FontLookup(std::vector<std::string> ownFolders = {});

  // `request` is a fontconfig name: "Quicksand:weight=medium", "DejaVu Sans:bold".
  // None only when fontconfig knows no font at all.
  std::optional<FontMatch> Find(const std::string& request) const;

 private:
  std::vector<std::string> ownFolders;
};

}  // namespace tinfold::platform
