#pragma once

#include <string>

#include "records/game_records.hpp"
#include "records/social_records.hpp"
#include "util/date_time.hpp"

namespace tinfold::popups {

// The rich text of the "Information" popup for one picture: the social block
// (catalogue pictures only), the picture's facts and the player's statistics, one
// line each ended by a line break.
std::string InformationText(const std::string& pictureName, const content::GameData& data,
                            const content::GameImport& imports, const content::GameSave& save,
                            const content::SocialData& social);

// A date in the invariant culture's default date-and-time form, "MM/dd/yyyy HH:mm:ss",
// of its local wall-clock time.
std::string FormatInformationDate(const content::DateTime& date);

}  // namespace tinfold::popups
