/*
 * Turns a level, cell count, play time and like state into what the completed screen shows, and
 * writes a like change into the pending data. The functions keep no state, and ApplyLike is the
 * one that changes its arguments.
 */
#include "finished/completed_rules.hpp"

#include <cstdio>

#include "util/abbreviate_number.hpp"

namespace tinfold::finished {

CompletedRules::Badges CompletedRules::BadgesFor(std::int32_t level) {
  return Badges{level == 1, level == 2, level == 3};
}

float CompletedRules::CellCountInset(std::int32_t level) {
  return level <= 0 ? 8.0f : 220.0f;
}

std::string CompletedRules::FormatCellCount(std::int64_t cells) {
  // Through unsigned arithmetic, so the most negative value has a magnitude too.
  auto magnitude =
      cells < 0 ? 0 - static_cast<std::uint64_t>(cells) : static_cast<std::uint64_t>(cells);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left, but not before the first: for
    // 12345 that is at i = 2, giving "12,345".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return cells < 0 ? "-" + out : out;
}

std::string CompletedRules::FormatPlayTime(std::int64_t seconds) {
  // A duration's fields carry no sign in this format; a negative time shows its size.
  auto total =
      seconds < 0 ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
  char text[16];
  // 90061 seconds is 25 h 1 min 1 s and shows as "01:01:01". The remainders keep each field at two
  // digits, so eight characters and the terminator fit the buffer.
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", static_cast<unsigned>(total / 3600 % 24),
                static_cast<unsigned>(total / 60 % 60), static_cast<unsigned>(total % 60));
  return text;
}

std::string CompletedRules::LikeText(const content::SocialData& social, const std::string& name,
                                     bool isOn) {
  const auto* counters = social.PictureSocial.Find(name);
  // A picture without counters counts as 0 likes, so the player's own like makes it 1.
  std::int64_t like = counters ? counters->like : 0;
  return content::AbbreviateNumber(static_cast<float>(isOn ? like + 1 : like));
}

void CompletedRules::ApplyLike(content::DatabaseTmp& pending, const std::string& name, bool isOn) {
  if (isOn) {
    pending.Like(name);
  } else {
    pending.Unlike(name);
  }
}

}  // namespace tinfold::finished
