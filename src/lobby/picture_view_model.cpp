/*
 * Joins picture entries, the catalogue's new list and the save records into the models that
 * picture buttons read.
 */
#include "lobby/picture_view_model.hpp"

#include <string_view>
#include <unordered_set>

namespace tinfold::lobby {

PictureViewModels BuildViewModels(const content::OrderedMap<content::Picture>& source,
                                  const content::GameData* catalogue,
                                  const content::GameSave& save) {
  // A set, so that a long "*NEW*" list costs no more than a short one.
  std::unordered_set<std::string_view> newNames;
  if (const auto* listed = catalogue ? catalogue->CategoriesPictures.Find(NewCategory) : nullptr) {
    // The set holds views, not copies, so the catalogue must stay unchanged until the loop ends.
    newNames.insert(listed->begin(), listed->end());
  }
  PictureViewModels models;
  for (const auto& [name, entry] : source) {
    PictureViewModel model;
    // Level 3 becomes 2, the index of the hard badge; outside 0 to 2 the button lights none.
    model.Level = entry.Level - 1;
    model.IsBig = entry.IsBig;
    model.IsNew = newNames.contains(name);
    const content::PictureSave* saved = save.Pictures.Find(name);
    model.IsCompleted = saved && saved->End.IsSet();
    // With both Start and End set this is false, so the button reads no progress file.
    model.IsStarted = saved && saved->Start.IsSet() && !saved->End.IsSet();
    model.CellCount = entry.CellCount();
    models.Set(name, model);
  }
  return models;
}

}  // namespace tinfold::lobby
