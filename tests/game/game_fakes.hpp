/*
 * Stands in for the random source, views, listener, paint surface and input that game code talks
 * to, so a test can drive that code and inspect what it did. Calls from the code under test are
 * appended to a vector, which keeps their order, or overwrite a field, which keeps the latest
 * value; tests read these public fields directly. Data runs the other way in ScriptedRandom and
 * FakeInput, whose lists a test fills before the code asks for them. Recorded values stay until
 * the test clears them or a later call overwrites them.
 */
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "game/paint_listener.hpp"
#include "game/paint_view_state.hpp"
#include "game/random_source.hpp"
#include "game/view_interfaces.hpp"
#include "platform/input.hpp"

namespace tinfold::game::testing {

// Draws from a list, then falls back to the low end of each range.
class ScriptedRandom final : public RandomSource {
 public:
  // Values come back unchecked against the requested range: with Draws {7}, Range(0, 3) returns 7,
  // and the next Range(0, 3) returns 0.
  std::deque<int> Draws;
  std::vector<std::pair<int, int>> Ranges;  // every range asked for
  int Range(int minInclusive, int maxExclusive) override {
    // Logged before the empty check, so calls answered by the fallback are recorded too.
    Ranges.emplace_back(minInclusive, maxExclusive);
    if (Draws.empty()) return minInclusive;
    // Copied out first, because pop_front destroys the element that front() refers to.
    const int v = Draws.front();
    Draws.pop_front();
    return v;
  }
};

struct FakePaintView final : IPaintView {
  std::vector<picture::Int2> InputPoints;
  int PaintRefreshes = 0;
  std::vector<std::pair<picture::Int2, picture::PaletteColor>> Highlights;
  std::vector<platform::Vec2> Zooms;
  void InputPoint(picture::Int2 pixel) override { InputPoints.push_back(pixel); }
  void PaintRefresh() override { ++PaintRefreshes; }
  // The last argument is dropped, so tests can check only the pixel and colour of a highlight.
  void AreaHighlight(picture::Int2 pixel, picture::PaletteColor color, int) override {
    Highlights.emplace_back(pixel, color);
  }
  void ZoomInAnimation(platform::Vec2 position) override { Zooms.push_back(position); }
};

struct FakeChestView final : IChestView {
  bool Visible = false;
  std::vector<platform::Vec2> PopUps;
  void SetVisible(bool visible) override { Visible = visible; }
  void PopUp(platform::Vec2 position) override { PopUps.push_back(position); }
};

struct RecordingListener final : PaintListener {
  // One list for all callbacks, so a test can check their order relative to each other. The
  // overloads stay distinct: UpdateColorInfo() adds the bare name, UpdateColorInfo(3) adds
  // "UpdateColorInfo 3".
  std::vector<std::string> Calls;
  void UpdatePaintInfo() override { Calls.push_back("UpdatePaintInfo"); }
  void UpdateColorInfo() override { Calls.push_back("UpdateColorInfo"); }
  void UpdateColorInfo(int colorIx) override {
    Calls.push_back("UpdateColorInfo " + std::to_string(colorIx));
  }
  void OnOpenChest(int giftId) override {
    Calls.push_back("OnOpenChest " + std::to_string(giftId));
  }
  void OnGiftDone() override { Calls.push_back("OnGiftDone"); }
};

struct FakeGameView final : IGameView {
  bool Active = false;
  std::optional<int> ShownLevel;
  // Fed by both ShowInfo and UpdateTimeInfo: a ShowInfo with time 10, then UpdateTimeInfo(11),
  // leaves {10, 11}.
  std::vector<int> Times;
  std::vector<std::pair<int, int>> PaintInfos;
  std::vector<std::pair<int, int>> ColorInfos;
  std::vector<std::string> Animations;
  std::vector<int> HiddenNumbers;
  // Empty until InitGifts runs, which tells "never called" apart from a call with four zeros.
  std::optional<std::array<std::int32_t, 4>> InitedGifts;
  std::vector<std::array<std::int32_t, 4>> GiftUpdates;
  std::vector<int> Collecting;
  std::optional<std::string> Gift123;  // the hint text while shown
  std::vector<std::string> Gift4;
  std::optional<bool> LikeToggle;
  std::optional<int> LikeCount;
  bool UndoShown = false;
  std::vector<std::string> SaveNotices;

  void GameActive() override { Active = true; }
  void ShowInfo(const std::array<std::int32_t, 4>&, int level, int time) override {
    ShownLevel = level;
    Times.push_back(time);
  }
  void UpdatePaintInfo(int painted, int total) override { PaintInfos.emplace_back(painted, total); }
  void UpdateColorInfo(int colorIx, int count) override { ColorInfos.emplace_back(colorIx, count); }
  void UpdateTimeInfo(int time) override { Times.push_back(time); }
  void PaintedAnimation(const std::string& text) override { Animations.push_back(text); }
  // Replaces the previous list instead of adding to it, so only the latest call can be checked.
  void HideNumbers(const std::vector<int>& colorIxs) override { HiddenNumbers = colorIxs; }
  void InitGifts(const std::array<std::int32_t, 4>& gifts) override { InitedGifts = gifts; }
  void UpdateGifts(const std::array<std::int32_t, 4>& gifts) override {
    GiftUpdates.push_back(gifts);
  }
  void ShowGiftCollecting(int giftId) override { Collecting.push_back(giftId); }
  void ShowGift123Info(bool active, const std::string& text) override {
    // Hiding discards the text, while showing an empty text still leaves a value. The explicit
    // optional gives both branches a common type.
    Gift123 = active ? std::optional<std::string>(text) : std::nullopt;
  }
  void ShowGift4Info(const std::string& text, picture::PaletteColor) override {
    Gift4.push_back(text);
  }
  void ShowLikeToggle(bool isOn) override { LikeToggle = isOn; }
  void ShowLikeCount(int likeCount) override { LikeCount = likeCount; }
  void ShowUndo(bool visible) override { UndoShown = visible; }
  void ShowSaveNotice(const std::string& text) override { SaveNotices.push_back(text); }
};

// Touches and desktop events of one frame.
struct FakeInput final : platform::Input {
  std::vector<platform::Touch> Touches;
  std::vector<platform::WheelStep> Wheels;
  std::vector<platform::PanStep> PanSteps;
  int TouchCount() const override { return static_cast<int>(Touches.size()); }
  platform::Touch GetTouch(int index) const override {
    // The index must lie in 0 to TouchCount() - 1, since operator[] does no bounds check.
    return Touches[static_cast<std::size_t>(index)];
  }
  // The span points into Wheels itself, so adding steps while a caller still holds it can
  // invalidate it.
  std::span<const platform::WheelStep> Wheel() const override { return Wheels; }
  std::span<const platform::PanStep> Pans() const override { return PanSteps; }
  std::span<const platform::KeyPress> Keys() const override { return {}; }
  std::span<const std::string> DroppedFiles() const override { return {}; }
};

// Keeps only the modes shown; the paint calls are accepted and discarded, whereas FakePaintView
// records its own.
struct FakeSurface final : IPaintSurface {
  std::vector<PaintMode> Modes;
  void ShowMode(const PaintMode& mode) override { Modes.push_back(mode); }
  void InputPoint(picture::Int2) override {}
  void PaintRefresh() override {}
  void AreaHighlight(picture::Int2, picture::PaletteColor, int) override {}
};

}  // namespace tinfold::game::testing
