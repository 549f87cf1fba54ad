/*
 * Backs the lobby's settings page: it makes the button labels, applies the clicks and turns the
 * shipped terms into text for an alert. A click typically changes the player's setting first, then
 * reports the new value or acts on it, and finally calls the refresh callback so the page reads
 * its labels again. The audio service calls the same callback when loading ends. Rating and terms
 * try a browser and fall back to an alert, with the terms read from the game's own files and
 * passed through TermsText.
 */
#include "lobby/settings_controller.hpp"

#include <algorithm>
#include <utility>

#include "build_info/version.hpp"
#include "engagement/analytics_events.hpp"
#include "screens/parameters.hpp"
#include "screens/screen_names.hpp"

namespace tinfold::lobby {

// The callback is cleared only if Start was given a refresh function, so a controller that never
// started leaves another's callback in place.
SettingsController::~SettingsController() {
  // The service outlives the page: a load that ends later must not call into it.
  if (services.Audio && refresh) services.Audio->LoadDone = nullptr;
}

// The refresh function is stored before LoadDone is set, and the call at the end fills in the
// labels for the first time.
void SettingsController::Start(std::function<void()> onRefresh) {
  refresh = std::move(onRefresh);
  if (services.Audio) {
    services.Audio->LoadDone = [this] {
      if (refresh) refresh();
    };
  }
  if (refresh) refresh();
}

std::string SettingsController::MusicText() const {
  // Without a music service there is nothing to wait for.
  return MusicLabel(services.Player.MusicOn, !services.Audio || services.Audio->IsLoadDone());
}

// The setting flips first, so the test below sees the new state: turning music on plays, turning
// it off stops.
void SettingsController::OnMusicClick() {
  services.Player.SetMusicOnOff(!services.Player.MusicOn);
  if (services.Audio) {
    if (services.Player.MusicOn) {
      services.Audio->Play();
    } else {
      services.Audio->Stop();
    }
  }
  if (refresh) refresh();
}

std::string SettingsController::SoundText() const {
  return std::string("Sounds: ") + (services.Player.SoundOn ? "OFF" : "ON");
}

void SettingsController::OnSoundClick() {
  services.Player.SetSoundOnOff(!services.Player.SoundOn);
  services.Analytics.LogEvent(engagement::events::Settings, "sound",
                              services.Player.SoundOn ? 1 : 0);
  if (refresh) refresh();
}

std::string SettingsController::ColorAidText() const {
  return std::string("Color symbols: ") + (services.Player.ColorAid ? "On" : "Off");
}

void SettingsController::OnColorAidClick() {
  services.Player.SetColorAid(!services.Player.ColorAid);
  services.Analytics.LogEvent(engagement::events::Settings, "color_aid",
                              services.Player.ColorAid ? 1 : 0);
  if (refresh) refresh();
}

std::string SettingsController::ThemeText() const {
  static constexpr const char* Names[] = {"System", "Light", "Dark"};
  // The clamp keeps the array index valid: a stored 7 shows "Dark" and -1 shows "System".
  return std::string("Theme: ") + Names[std::clamp(services.Player.Theme, 0, 2)];
}

void SettingsController::OnThemeClick() {
  // Steps 0, 1, 2 and back to 0, since (2 + 1) % 3 is 0.
  services.Player.SetTheme((services.Player.Theme + 1) % 3);
  services.Analytics.LogEvent(engagement::events::Settings, "theme", services.Player.Theme);
  // This must run before the scene loads, because the new screens read the look while being built.
  // Reloading also takes the place of a refresh call.
  if (ThemeChanged) ThemeChanged(services.Player.Theme);
  // Every screen reads the look as it is built: the lobby opens again on this page.
  services.Screens.LoadScene(screens::ScreenNames::LobbyScene);
}

void SettingsController::OnHelpClick() {
  services.Analytics.LogEvent(engagement::events::Settings, "help", 1);
  services.Screens.ShowPopup(screens::ScreenNames::GameHelpPopup);
}

void SettingsController::OnRateClick() {
  services.Analytics.LogEvent(engagement::events::Settings, "rate_game", 1);
  // The answer may come after this page has gone; the guard then drops it, so the captured this is
  // not used.
  services.Game.Rate(alive.Guard([this](Result<void> opened) {
    if (opened) return;
    const std::string& url = services.Game.LinkSettings().StoreUrl;
    std::string where = url.empty() ? std::string() : " You can rate Tinfold at " + url + ".";
    services.Screens.Open(screens::AlertParameters{
        NoBrowserTitle, "No web browser could open the store page." + where, {}});
  }));
}

void SettingsController::OnTOSClick() {
  services.Analytics.LogEvent(engagement::events::Settings, "term_of_services", 1);
  services.Game.TOS(alive.Guard([this](Result<void> opened) {
    // The flow works on this controller, so its handle is kept in a member rather than dropped at
    // the end of the callback.
    if (!opened) terms = platform::StartFlow(ShowShippedTerms());
  }));
}

platform::Task<void> SettingsController::ShowShippedTerms() {
  auto bytes = co_await services.Files.StreamingAssetsAsync(content::GameService::TermsFile);
  if (!bytes) {
    services.Screens.Open(
        screens::AlertParameters{NoBrowserTitle, "No web browser could open the terms.", {}});
    co_return;
  }
  // The bytes are copied into a string that lives through the TermsText call, which takes only a
  // view.
  const std::string html(bytes->begin(), bytes->end());
  services.Screens.Open(screens::AlertParameters{
      TermsTitle,
      "<i>No web browser could open the terms, so here they are as shipped with the "
      "game.</i>\n\n" +
          TermsText(html),
      {}});
}

namespace {

std::string CollapseSpaces(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      // A space is only noted here and written before the next visible character, so leading and
      // trailing ones vanish: " a \n b " becomes "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// Tags dropped, the five entities of plain HTML text decoded; "<" left in the text would
// be read as markup by the text control, so none stays.
std::string PlainText(std::string_view html) {
  std::string out;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<') {
      const auto end = html.find('>', i);
      // A tag that never closes ends the text, dropping the rest instead of letting a "<" through.
      if (end == std::string_view::npos) break;
      i = end;
      continue;
    }
    if (html[i] == '&') {
      // Angle brackets become round ones, so "&lt;b&gt;" gives "(b)" and can't act as markup. An
      // entity not listed here is copied as it stands.
      static constexpr std::pair<std::string_view, char> Entities[] = {
          {"&amp;", '&'}, {"&lt;", '('}, {"&gt;", ')'}, {"&quot;", '"'}, {"&#39;", '\''}};
      bool decoded = false;
      for (const auto& [name, c] : Entities) {
        if (html.substr(i).starts_with(name)) {
          out += c;
          // The loop adds the last step itself: "&amp;" has 5 characters, so i moves 4 here and 1
          // there. Decoded output isn't scanned again, so "&amp;lt;" ends as "&lt;".
          i += name.size() - 1;
          decoded = true;
          break;
        }
      }
      if (decoded) continue;
    }
    out += html[i];
  }
  return CollapseSpaces(out);
}

}  // namespace

// Keeps the h2 and p blocks in document order and drops text outside them. "<h2>A</h2><p>B</p>"
// becomes "<b>A</b>", a line break and "B".
std::string TermsText(std::string_view html) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const auto h2 = html.find("<h2", at), p = html.find("<p", at);
    // npos is the largest value, so min picks whichever tag exists, and gives npos only when
    // neither is left.
    const auto next = std::min(h2, p);
    if (next == std::string_view::npos) break;
    const bool heading = next == h2;
    const std::string_view close = heading ? "</h2>" : "</p>";
    const auto open = html.find('>', next);
    if (open == std::string_view::npos) break;
    const auto end = html.find(close, open);
    if (end == std::string_view::npos) break;
    // For "<p>Hi</p>" open is 2 and end is 5, so the two characters from 3 are taken and the
    // search resumes at 9.
    const std::string text = PlainText(html.substr(open + 1, end - open - 1));
    // Moving on before the empty check keeps a blank block from being found again forever.
    at = end + close.size();
    if (text.empty()) continue;
    // The separator goes before a block, so the text neither starts nor ends with a line break.
    if (!out.empty()) out += heading ? "\n\n" : "\n";
    out += heading ? "<b>" + text + "</b>" : text;
  }
  return out;
}

void SettingsController::OnAboutClick() {
  services.Screens.Open(screens::AlertParameters{
      "About Tinfold",
      std::string("Version ") + build::Version() + "\nCommit " + build::Commit(),
      {}});
}

std::string MusicLabel(bool musicOn, bool loadDone) {
  std::string label = std::string("Music: ") + (musicOn ? "OFF" : "ON");
  if (!loadDone) label += " <color=silver><i>(loading)</i></color>";
  return label;
}

}  // namespace tinfold::lobby
