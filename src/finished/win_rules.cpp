/*
 * Holds the win screen's arithmetic and its popup choice. The reveal and final scales come from
 * one fitting rule, so they keep the picture's proportions. StatusPercent compares the player's
 * cells per minute with the average, and StatusMessage words the result. DecideFollowUp relies on
 * IsLikeMode, which relies on ParseRateDate; an unreadable date travels up as an error and ends as
 * a warning and no popup.
 */
#include "finished/win_rules.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/log.hpp"

namespace tinfold::finished {

namespace {

float Fit(float width, float height, float boxWidth, float boxHeight) {
  // The smaller ratio keeps the whole picture inside: 100 x 50 in 1000 x 1000 gives min(10, 20) =
  // 10, so 1000 x 500. Width and height must be above zero.
  return std::min(boxWidth / width, boxHeight / height);
}

// Nearest integer, halves to even (the default rounding mode), kept in range.
std::int64_t RoundSpeed(float value) {
  // Written as a negation so that NaN, which fails every comparison, gives 0 as negatives do.
  if (!(value >= 0)) return 0;
  // Just under 2^63, about 9.22e18, so the cast cannot overflow.
  constexpr float limit = 9.0e18f;
  return static_cast<std::int64_t>(std::nearbyint(std::min(value, limit)));
}

}  // namespace

WinRules::Box WinRules::PictureBoxIn(float spaceWidth, float spaceHeight) {
  // The constants are lower bounds: a small space still gets the base box, and a larger one widens
  // it up to the margins.
  return {std::max(PictureBoxWidth, spaceWidth - 2 * SideMargin),
          std::max(PictureBoxHeight, spaceHeight - 2 * EndMargin)};
}

float WinRules::RevealStartScale(std::int32_t width, std::int32_t height, Box space) {
  return Fit(static_cast<float>(width), static_cast<float>(height), space.Width, space.Height);
}

float WinRules::RevealEndScale(std::int32_t width, std::int32_t height, Box box) {
  return FitScale(width, height, box) * RevealEndShare;
}

float WinRules::FitScale(std::int32_t width, std::int32_t height, Box box) {
  return Fit(static_cast<float>(width), static_cast<float>(height), box.Width, box.Height);
}

std::int64_t WinRules::PlayerSpeed(std::int32_t width, std::int32_t height, std::int32_t seconds) {
  if (seconds <= 0) return 0;
  auto cells = static_cast<float>(static_cast<std::int64_t>(width) * height);
  // 100 x 100 cells in 600 s give 10000 * 60 / 600 = 1000 cells a minute.
  return RoundSpeed(cells * 60.0f / static_cast<float>(seconds));
}

std::int64_t WinRules::AverageSpeed(std::int32_t width, std::int32_t height, std::int32_t painted,
                                    std::int32_t seconds) {
  if (seconds <= 0) return 0;
  // In 64 bits: a popular picture's cells × finishers passes 2^31, and a wrapped
  // product would make a negative average.
  auto product = static_cast<std::int64_t>(width) * height * painted;
  // 100 x 100 cells with `painted` 5 and 6000 s give 50000 * 60 / 6000 = 500.
  return RoundSpeed(static_cast<float>(product) * 60.0f / static_cast<float>(seconds));
}

std::int32_t WinRules::StatusPercent(std::int32_t width, std::int32_t height,
                                     const content::PictureSave* save,
                                     const content::PictureSocial* social) {
  if (!save || save->Time <= 0) return 0;
  auto mine = PlayerSpeed(width, height, save->Time);
  if (!social || social->time <= 0) return 0;
  auto average = AverageSpeed(width, height, social->painted, social->time);
  if (mine - average <= 0) return 0;
  // The average can round down to 0 while the player's speed is above it, and it is the divisor
  // below.
  if (average == 0) return 0;
  // Whole-number division, so the result moves in steps of 100: 1000 against 300 gives 700 / 300 =
  // 2, hence 200.
  auto times = (mine - average) / average;
  // Capped before the multiplication: 21474836 * 100 = 2147483600 still fits in 32 bits.
  constexpr auto most = std::numeric_limits<std::int32_t>::max() / 100;
  return static_cast<std::int32_t>(std::min<std::int64_t>(times, most) * 100);
}

std::string WinRules::StatusMessage(std::int32_t percent) {
  if (percent <= 0) return "Good job!";
  return "You draw " + std::to_string(percent) + "% faster than average!";
}

Result<std::chrono::local_days> ParseRateDate(std::string_view text) {
  auto bad = [&] { return Fail("rate date is not MM/dd/yyyy: \"" + std::string(text) + "\""); };
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return bad();
  auto number = [&](std::size_t at, std::size_t count, int& out) {
    for (std::size_t i = at; i < at + count; ++i) {
      // Checked by hand because from_chars would accept a minus sign and stop quietly at the first
      // other character.
      if (text[i] < '0' || text[i] > '9') return false;
    }
    std::from_chars(text.data() + at, text.data() + at + count, out);
    return true;
  };
  int month = 0, day = 0, year = 0;
  if (!number(0, 2, month) || !number(3, 2, day) || !number(6, 4, year)) return bad();
  std::chrono::year_month_day date{std::chrono::year{year},
                                   std::chrono::month{static_cast<unsigned>(month)},
                                   std::chrono::day{static_cast<unsigned>(day)}};
  // Catches dates that have the right form but do not exist, such as 02/30/2024.
  if (!date.ok()) return bad();
  return std::chrono::local_days(date);
}

Result<bool> IsLikeMode(std::int32_t rateCount, const std::string& rateDate,
                        const platform::LocalTime& now) {
  // With no date stored, the count alone decides.
  if (rateDate.empty()) return rateCount != 0;
  // Parsed before the count is looked at, so a malformed date is an error even when the count is
  // not zero.
  auto asked = ParseRateDate(rateDate);
  if (!asked) return std::unexpected(asked.error());
  if (rateCount != 0) return true;
  // Whole days from that date's midnight to the local time now; a date in the future
  // counts as recent.
  auto days = std::chrono::floor<std::chrono::days>(now.Local() - *asked);
  // The floor drops part days: 7 days and 23 hours count as 7 and give true, 8 full days give
  // false.
  return days.count() < 8;
}

FollowUpPopup DecideFollowUp(const FollowUpInputs& in) {
  auto likeMode = IsLikeMode(in.RateCount, in.RateDate, in.Now);
  if (!likeMode) {
    platform::LogWarning("no follow-up popup: ", likeMode.error().Message);
    return FollowUpPopup::None;
  }
  if (in.ParametersPending) return FollowUpPopup::None;
  // A picture already liked ends with no popup; it does not fall through to the rating one.
  if (*likeMode) return in.AlreadyLiked ? FollowUpPopup::None : FollowUpPopup::LikePicture;
  return FollowUpPopup::RateGame;
}

}  // namespace tinfold::finished
