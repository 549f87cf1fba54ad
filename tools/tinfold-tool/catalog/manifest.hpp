#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

namespace tinfold::tool::catalog {

// How a source image becomes cells.
enum class Reduce {
  Mode,   // the most frequent colour of each block: flat art without speckled edges
  Scale,  // bilinear resampling: photos (identity when the source has the target size)
};

// One picture of a catalogue manifest. Pivot rows count from the bottom row, as cells do.
struct ManifestPicture {
  std::string Name;
  std::string Source;  // relative to the manifest's folder
  std::vector<std::string> Categories;
  int Level = 1;
  bool IsBig = false;
  int Width = 0;
  int Height = 0;
  int Colors = 16;  // at most this many palette colours
  int PivotX = 0;
  int PivotY = 0;
  Reduce Method = Reduce::Mode;
  bool Despeckle = true;  // give lone cells the colour around them
};

// The source of a catalogue:
//   {"Categories":["*NEW*",...],
//    "Pictures":[{"Name":"dog","Source":"sources/dog.png","Categories":["Animals"],
//                 "Level":1,"IsBig":false,"Width":44,"Height":41,"Colors":10,
//                 "PivotX":22,"PivotY":20,"Reduce":"mode","Despeckle":true},...]}
// Categories gives the display order; a category lists its pictures in manifest order.
// PivotX and PivotY default to the centre cell, IsBig to false, Reduce to "mode" and
// Despeckle to true.
struct Manifest {
  std::vector<std::string> Categories;
  std::vector<ManifestPicture> Pictures;

  // Parses and checks the manifest; errors name the picture at fault.
  static Result<Manifest> Parse(std::string_view json);
};

// Picture names become file names in the data folder and must not collide with the
// names of imported pictures ("ipx_" + a number): lower-case letters, digits, '_', '-'.
bool IsValidPictureName(std::string_view name);

}  // namespace tinfold::tool::catalog
