#pragma once

#include <cstdint>
#include <string>

#include "records/social_records.hpp"

namespace tinfold::finished {

// The completed screen's texts and badges, free of any drawing.
struct CompletedRules {
  struct Badges {
    bool Easy = false;
    bool Normal = false;
    bool Hard = false;
    bool operator==(const Badges&) const = default;
  };
  // One badge for the levels 1 to 3; none for imported pictures (−1) or anything else.
  static Badges BadgesFor(std::int32_t level);
  // The cell count text's left inset: room for a badge, or none without one.
  static float CellCountInset(std::int32_t level);

  // Width × Height with the digit grouping of the game's fixed culture: groups of
  // three digits separated by ",", no decimals ("12,345").
  static std::string FormatCellCount(std::int64_t cells);
  // "hh:mm:ss", hours modulo 24 (a whole day is not shown: 25 hours is "01:00:00").
  static std::string FormatPlayTime(std::int64_t seconds);

  // The like text: the merged count, plus the player's own like while the toggle is on.
  static std::string LikeText(const content::SocialData& social, const std::string& name,
                              bool isOn);
  // The toggle's change: the player's like goes into both lists, or out of both.
  static void ApplyLike(content::DatabaseTmp& pending, const std::string& name, bool isOn);
};

}  // namespace tinfold::finished
