#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "platform/result.hpp"
#include "records/game_records.hpp"
#include "records/social_records.hpp"

namespace tinfold::finished {

// The win screen's numbers and decisions, free of any drawing.
struct WinRules {
  // Seconds of game time.
  static constexpr double RevealSeconds = 0.4;     // zoom-out, and later the fit-in
  static constexpr double ContinueShownAfter = 3;  // from the end of the zoom-out
  static constexpr double AutoContinueAfter = 12;  // likewise, if still not pressed
  static constexpr double FollowUpAfter = 0.8;     // from the continue

  // The smallest box the picture is fitted into at the end (the screen's first shape), the
  // margins it keeps in the space between header and footer, and the reveal's end size
  // as a share of the fit.
  static constexpr float PictureBoxWidth = 1000;
  static constexpr float PictureBoxHeight = 1200;
  static constexpr float SideMargin = 140;
  static constexpr float EndMargin = 100;
  static constexpr float RevealEndShare = 0.6f;

  struct Box {
    float Width = 0;
    float Height = 0;
  };
  // The box for the picture in a space of design units: the space less its margins,
  // never smaller than the first shape's box, so a wide window gives a larger picture.
  static Box PictureBoxIn(float spaceWidth, float spaceHeight);

  // Uniform scales of a Width × Height picture box: the whole picture over the whole
  // space at the start of the reveal (its first frame shows the picture, not one cell),
  // the size at the marker after it, and the final fit into the box.
  static float RevealStartScale(std::int32_t width, std::int32_t height, Box space);
  static float RevealEndScale(std::int32_t width, std::int32_t height, Box box);
  static float FitScale(std::int32_t width, std::int32_t height, Box box);

  // Cells per minute, in single precision, rounded half to even.
  static std::int64_t PlayerSpeed(std::int32_t width, std::int32_t height, std::int32_t seconds);
  // Average cells per minute of the `painted` finishers who spent `seconds` in total.
  static std::int64_t AverageSpeed(std::int32_t width, std::int32_t height, std::int32_t painted,
                                   std::int32_t seconds);

  // How many percent faster than the average the player was; 0 when not faster or
  // unknown. The excess is a whole multiple of 100 percent: the integer quotient
  // (mine − average) / average, truncated, times 100, so 3000 against 2000 cells a
  // minute is 0 ("Good job!") and 3000 against 600 is 400.
  static std::int32_t StatusPercent(std::int32_t width, std::int32_t height,
                                    const content::PictureSave* save,
                                    const content::PictureSocial* social);
  static std::string StatusMessage(std::int32_t percent);
};

enum class FollowUpPopup { None, LikePicture, RateGame };

struct FollowUpInputs {
  std::int32_t RateCount = 0;
  std::string RateDate;  // "MM/dd/yyyy" or empty
  platform::LocalTime Now;
  bool AlreadyLiked = false;       // the picture is in user_likes
  bool ParametersPending = false;  // another opening is under way
};

// "MM/dd/yyyy" exactly (two, two and four digits), a day that exists.
Result<std::chrono::local_days> ParseRateDate(std::string_view text);

// Like mode: the player rated five stars once, or was asked fewer than 8 whole days
// ago. A stored date that does not parse is an error, and no popup opens.
Result<bool> IsLikeMode(std::int32_t rateCount, const std::string& rateDate,
                        const platform::LocalTime& now);

// Which popup the win screen opens 0.8 s after the continue.
FollowUpPopup DecideFollowUp(const FollowUpInputs& in);

}  // namespace tinfold::finished
