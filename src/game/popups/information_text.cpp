/*
 * Builds the page's text from the catalogue or import entry, the save record and the social
 * counters. The name alone decides which picture table is searched and whether the social block
 * appears. Values that the save record can't supply keep a placeholder, so the statistics block
 * has the same lines for each picture.
 */
#include "game/popups/information_text.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "game/hud_format.hpp"
#include "records/constants.hpp"
#include "util/category_name.hpp"

namespace tinfold::popups {

namespace {

constexpr const char* NotYet = "(not yet)";

}  // namespace

std::string FormatInformationDate(const content::DateTime& date) {
  using namespace std::chrono;
  // Floor rounds towards the past, so the remainder is a time of day from 00:00:00 to 23:59:59
  // even for dates before 1970.
  const auto days = floor<std::chrono::days>(date.Local);
  const year_month_day ymd{days};
  const hh_mm_ss<seconds> time{floor<seconds>(date.Local - days)};
  char text[32];
  // 7 March 2024, five past nine in the morning, gives "03/07/2024 09:05:00".
  std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d",
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(ymd.year()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return text;
}

std::string InformationText(const std::string& name, const content::GameData& data,
                            const content::GameImport& imports, const content::GameSave& save,
                            const content::SocialData& social) {
  const bool imported = content::Constants::IsImportName(name);
  const content::Picture* entry = imported ? imports.Pictures.Find(name) : data.Pictures.Find(name);
  // Opened only for pictures that exist; an unknown name shows zeros, not a crash.
  const content::Picture picture = entry ? *entry : content::Picture{};

  std::string text;
  auto line = [&text](const std::string& s) { text += s + "\n"; };
  if (!imported) {
    std::string categories;
    // A picture may be in several categories, which are joined with commas. The break names a
    // category once even if it lists the picture twice.
    for (const auto& [category, pictures] : data.CategoriesPictures) {
      for (const auto& p : pictures) {
        if (p != name) continue;
        if (!categories.empty()) categories += ", ";
        categories += content::CategoryName(category);
        break;
      }
    }
    const content::PictureSocial* counters = social.PictureSocial.Find(name);
    line("<b>Social</b>");
    line("Category: " + categories);
    // The player's own start is counted with the next merge; a picture this device has
    // started is drawn at least once meanwhile.
    const bool started = save.Pictures.Contains(name);
    // A floor of one, not an addition: a counter of 0 with a started picture shows 1, and a
    // counter of 12 stays 12.
    const std::int32_t draws = std::max(counters ? counters->paint : 0, started ? 1 : 0);
    line("Draw: " + std::to_string(draws) + " times");
    line("Like: " + std::to_string(counters ? counters->like : 0));
    line("");
  }
  // Levels other than 1 and 3, including the zero of an unknown picture, read as Normal.
  const std::string level = imported             ? "(Not Specified)"
                            : picture.Level == 3 ? "Hard"
                            : picture.Level == 1 ? "Easy"
                                                 : "Normal";
  line("<b>Info</b>");
  line("Resolution: " + std::to_string(picture.Width) + "x" + std::to_string(picture.Height));
  // Widened before multiplying, so 50000 x 50000 gives 2500000000 instead of overflowing 32 bits.
  line("Cells: " + std::to_string(static_cast<long long>(picture.Width) * picture.Height));
  line("Colors: " + std::to_string(picture.Color));
  line("Level: " + level);
  line("");

  std::string start = NotYet, finish = NotYet, playtime = NotYet, speed = NotYet;
  // Without a record all four values stay "(not yet)". A started picture gets its start and
  // playtime, while the finish and speed wait for End to be set.
  if (const content::PictureSave* record = save.Pictures.Find(name)) {
    if (record->Start.IsSet()) start = FormatInformationDate(record->Start);
    if (record->End.IsSet()) {
      finish = FormatInformationDate(record->End);
      // Guards the division below; a finished picture with no recorded time keeps the placeholder
      // for its speed.
      if (record->Time > 0) {
        // Single precision, halves to even (the default rounding mode).
        const float perMinute = static_cast<float>(picture.Width) *
                                static_cast<float>(picture.Height) * 60.0f /
                                static_cast<float>(record->Time);
        speed = game::HudFormat::Grouped(static_cast<long long>(std::nearbyint(perMinute)));
      }
    }
    playtime = game::HudFormat::Time(record->Time);
  }
  line("<b>Statistics</b>");
  line("Start date: " + start);
  line("Finish: " + finish);
  line("Total playtime: " + playtime);
  line("Avg Speed: " + speed + " cells/min");
  return text;
}

}  // namespace tinfold::popups
