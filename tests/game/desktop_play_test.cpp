// The desktop's ways to play: the key bindings, the brush's cells and the hint's rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/brush_path.hpp"
#include "game/game_fakes.hpp"
#include "game/game_keys.hpp"
#include "game/hint_rings.hpp"
#include "platform/manual_scheduler.hpp"

namespace tinfold::game {
namespace {

using picture::Int2;
using platform::KeyPress;
using platform::Vec2;

struct BindingCase {
  const char* Typed;  // as the script's "key" command takes it
  KeyBinding Expected;
};

TEST(GameKeysTest, BindingsTable) {
  const BindingCase cases[] = {
      {"Left", {GameKey::PanLeft}},
      {"A", {GameKey::PanLeft}},
      {"a", {GameKey::PanLeft}},
      {"Right", {GameKey::PanRight}},
      {"D", {GameKey::PanRight}},
      {"Up", {GameKey::PanUp}},
      {"W", {GameKey::PanUp}},
      {"Down", {GameKey::PanDown}},
      {"S", {GameKey::PanDown}},
      {"+", {GameKey::ZoomIn}},
      {"=", {GameKey::ZoomIn}},
      {"Shift+=", {GameKey::ZoomIn}},
      {"Keypad +", {GameKey::ZoomIn}},
      {"-", {GameKey::ZoomOut}},
      {"Keypad -", {GameKey::ZoomOut}},
      {"0", {GameKey::Digit, 0}},
      {"7", {GameKey::Digit, 7}},
      {"Keypad 9", {GameKey::Digit, 9}},
      {"Tab", {GameKey::NextColor}},
      {"Shift+Tab", {GameKey::PreviousColor}},
      {"H", {GameKey::Hint}},
      {"B", {GameKey::Bomb}},
      {"F", {GameKey::Bucket}},
      {"Ctrl+Z", {GameKey::Undo}},
      {"Ctrl+z", {GameKey::Undo}},
      // Not the game's: the desktop's shortcuts, shifted digits and letters, the rest.
      {"Ctrl+W", {}},
      {"Alt+F", {}},
      {"Ctrl+Shift+Z", {}},
      {"Ctrl+Alt+Z", {}},
      {"Shift+1", {}},
      {"Shift+H", {}},
      {"Escape", {}},
      {"F11", {}},
      {"Return", {}},
      {"Keypad Enter", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameKeys::Bind(KeyPress::Parse(c.Typed)), c.Expected) << c.Typed;
  }
}

// The keys on a 100 × 100 picture fitted to a 1080 × 1920 screen, 30 colours of
// which some are done.
struct KeysFixture {
  KeysFixture() {
    state.Start({1080, 1920}, {0, 0, 1080, 1920}, 1080.0f / 1280.0f, {100, 100}, nullptr);
    scheduler.Tick(1.0 / 60.0);
    keys.Actions.SelectColor = [this](int colorIx) { selected.push_back(colorIx); };
    keys.Actions.Hint = [this] { ++hints; };
    keys.Actions.ToggleBomb = [this] { ++bombs; };
    for (int i = 0; i < 30; ++i) {
      if (i != 1 && i != 11) open.insert(i);  // colours 2 and 12 are done
    }
  }
  // Keys typed in one frame each, `gap` seconds apart.
  void Type(std::initializer_list<const char*> names, double gap = 0.1) {
    for (const char* name : names) {
      const KeyPress key = KeyPress::Parse(name);
      keys.Update({&key, 1}, std::nullopt, {30, &open, shown}, gap);
      Settle();
    }
  }
  void Settle() {
    for (int i = 0; i < 40; ++i) {
      state.Update(1.0 / 60.0);
      scheduler.Tick(1.0 / 60.0);
    }
  }

  platform::ManualScheduler scheduler;
  testing::FakeSurface surface;
  PaintViewState state{scheduler, &surface};
  GameKeys keys{state};
  std::set<std::int32_t> open;
  int shown = 4;
  std::vector<int> selected;
  int hints = 0, bombs = 0;
};

TEST(GameKeysTest, DigitsTypeColourNumbersAndZeroAloneFits) {
  KeysFixture f;
  // "1" picks colour 1 at once, "4" soon after makes it 14; a slow "5" starts anew.
  f.Type({"1", "4"});
  f.Type({"5"}, 2.0);
  // 3 then 5 is no colour of 30: the 5 starts again. 1 then 2 is done colour 12.
  f.Type({"3", "5", "1", "2"});
  EXPECT_EQ(f.selected, (std::vector<int>{0, 13, 4, 2, 4, 0}));
  f.selected.clear();
  // "2" alone is done colour 2: nothing. "2", "0" is colour 20; a later "0" fits.
  f.Type({"2", "0"});
  EXPECT_EQ(f.selected, (std::vector<int>{19}));
  f.state.Scale(100);
  f.Type({"0"}, 2.0);
  EXPECT_FLOAT_EQ(f.state.Scale(), f.state.Limits().ScaleMin);
}

TEST(GameKeysTest, ASecondDigitCountsWhileTheFirstOnesJumpPlays) {
  KeysFixture f;
  f.keys.Actions.SelectColor = [&](int colorIx) {
    f.selected.push_back(colorIx);
    f.state.ZoomInAnimation({50, 50});
  };
  for (const char* name : {"1", "3"}) {
    const KeyPress key = KeyPress::Parse(name);
    f.keys.Update({&key, 1}, std::nullopt, {30, &f.open, 4}, 1.0 / 60.0);
    f.state.Update(1.0 / 60.0);
  }
  EXPECT_EQ(f.selected, (std::vector<int>{0, 12}));  // colour 1, then 13
}

TEST(GameKeysTest, TabStepsThroughTheColoursWithOpenCellsAndWraps) {
  KeysFixture f;
  f.shown = 0;
  f.Type({"Tab"});
  f.shown = 10;
  f.Type({"Tab"});
  f.shown = 29;
  f.Type({"Tab", "Shift+Tab"});
  f.shown = 2;
  f.Type({"Shift+Tab"});
  EXPECT_EQ(f.selected, (std::vector<int>{2, 12, 0, 28, 0}));
}

TEST(GameKeysTest, PanGlidesTheWayTheKeyPointsAndZoomKeepsThePointerStill) {
  KeysFixture f;
  f.state.Scale(100);
  const Vec2 centre = f.state.Viewport().ScreenPointToPosition({540, 960}).value();
  f.Type({"Left"});
  // The view moved left over the picture: the centre shows a smaller x.
  const Vec2 left = f.state.Viewport().ScreenPointToPosition({540, 960}).value();
  EXPECT_LT(left.X, centre.X - 1);
  EXPECT_NEAR(left.Y, centre.Y, 1e-3f);
  f.Type({"W"});
  EXPECT_GT(f.state.Viewport().ScreenPointToPosition({540, 960})->Y, centre.Y + 1);
  // "+" about the pointer: the cell under it stays under it.
  const Vec2 pointer{300, 500};
  const Vec2 under = f.state.Viewport().ScreenPointToPosition(pointer).value();
  const KeyPress plus = KeyPress::Parse("+");
  f.keys.Update({&plus, 1}, pointer, {30, &f.open, 4}, 0.1);
  EXPECT_NEAR(f.state.Scale(), 100 * GameKeys::ZoomStep, 1e-3f);
  const Vec2 still = f.state.Viewport().ScreenPointToPosition(pointer).value();
  EXPECT_NEAR(still.X, under.X, 1e-3f);
  EXPECT_NEAR(still.Y, under.Y, 1e-3f);
}

TEST(GameKeysTest, KeysWaitWithoutAPictureAndHeldKeysRepeatOnlyWhatMoves) {
  KeysFixture f;
  const KeyPress hint = KeyPress::Parse("H");
  f.keys.Update({&hint, 1}, std::nullopt, {}, 0.1);  // no picture being played
  KeyPress held = KeyPress::Parse("B");
  held.Repeat = true;
  f.keys.Update({&held, 1}, std::nullopt, {30, &f.open, 4}, 0.1);
  f.Type({"B", "H"});
  EXPECT_EQ(f.hints, 1);
  EXPECT_EQ(f.bombs, 1);
}

// --- The brush ---

TEST(BrushPathTest, EveryCellThePathCrossesEdgeByEdge) {
  struct Case {
    Vec2 From, To;
    std::vector<Int2> Cells;
  };
  const Case cases[] = {
      // Within one cell.
      {{2.2f, 3.5f}, {2.8f, 3.1f}, {{2, 3}}},
      // Along a row, either way.
      {{0.5f, 0.5f}, {3.5f, 0.5f}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {{3.5f, 0.5f}, {0.5f, 0.5f}, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
      // A shallow slope crosses into the next row once.
      {{0.5f, 0.2f}, {3.5f, 1.2f}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}}},
      // A diagonal through the cells' corners steps along x first.
      {{0.5f, 0.5f}, {2.5f, 2.5f}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}},
      // Outside the picture's 5 × 5 cells is left out.
      {{-1.5f, 1.5f}, {1.5f, 1.5f}, {{0, 1}, {1, 1}}},
      {{4.5f, 4.5f}, {6.5f, 6.5f}, {{4, 4}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BrushPath::Cells(c.From, c.To, {5, 5}), c.Cells)
        << c.From.X << "," << c.From.Y << " to " << c.To.X << "," << c.To.Y;
  }
}

TEST(BrushPathTest, AFastStrokeAcrossThePictureMissesNoCellAndEndsUnderThePointer) {
  // 300 cells in one frame, at an awkward slope: each step to an edge-neighbour, the
  // count the cells between the ends need, the last one under the end point.
  const Vec2 from{0.3f, 0.7f}, to{299.9f, 137.2f};
  const auto cells = BrushPath::Cells(from, to, {400, 400});
  ASSERT_EQ(cells.size(), 1u + 299 + 137);
  EXPECT_EQ(cells.front(), (Int2{0, 0}));
  EXPECT_EQ(cells.back(), (Int2{299, 137}));
  for (std::size_t i = 1; i < cells.size(); ++i) {
    const int step = std::abs(cells[i].X - cells[i - 1].X) + std::abs(cells[i].Y - cells[i - 1].Y);
    ASSERT_EQ(step, 1) << "at " << i;
    // The path passes through the cell: the line's y at the cell's x span meets it.
    const float x0 = static_cast<float>(cells[i].X), x1 = x0 + 1;
    const float slope = (to.Y - from.Y) / (to.X - from.X);
    const float ya = from.Y + (std::max(x0, from.X) - from.X) * slope;
    const float yb = from.Y + (std::min(x1, to.X) - from.X) * slope;
    EXPECT_LE(std::min(ya, yb), static_cast<float>(cells[i].Y + 1) + 1e-3f);
    EXPECT_GE(std::max(ya, yb), static_cast<float>(cells[i].Y) - 1e-3f);
  }
}

// --- The hint ---

picture::PaintData Painted(int width, int height, std::initializer_list<Int2> open) {
  picture::PaintData data;
  data.Width = width;
  data.Height = height;
  data.Indexs.assign(static_cast<std::size_t>(width * height), 0);
  data.Palette = {{0.5f, 0.5f, 0.5f, 1}};
  data.Process = std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 255);
  for (const Int2 c : open) (*data.Process)[static_cast<std::size_t>(c.Y * width + c.X)] = 0;
  return data;
}

bool Inside(const HintRing& ring, Int2 cell) {
  // Every corner of the cell lies within the ring.
  for (const float dx : {0.0f, 1.0f}) {
    for (const float dy : {0.0f, 1.0f}) {
      if (std::hypot(static_cast<float>(cell.X) + dx - ring.Center.X,
                     static_cast<float>(cell.Y) + dy - ring.Center.Y) > ring.Radius + 1e-4f) {
        return false;
      }
    }
  }
  return true;
}

TEST(HintRingsTest, FarCellsGetARingEachAndNearOnesShareOne) {
  // On 440 × 440, rings of at least 8 cells: two cells side by side and a third a
  // few cells off share a ring; two far corners get one each.
  const std::initializer_list<Int2> open{{100, 100}, {101, 100}, {104, 103}, {0, 0}, {439, 439}};
  const auto data = Painted(440, 440, open);
  const auto rings = HintRings::For(data, 8, 48);
  ASSERT_EQ(rings.size(), 3u);
  for (const Int2 cell : open) {
    EXPECT_EQ(std::count_if(rings.begin(), rings.end(),
                            [&](const HintRing& r) { return Inside(r, cell); }),
              1)
        << cell.X << "," << cell.Y;
  }
  for (const auto& r : rings) EXPECT_GE(r.Radius, 8.0f);
  // A block of open cells wider than the smallest ring is still one group.
  std::vector<Int2> block;
  for (int y = 0; y < 5; ++y) {
    for (int x = 7; x < 12; ++x) block.push_back({x, y});
  }
  auto small = Painted(12, 12, {});
  for (const Int2 c : block) (*small.Process)[static_cast<std::size_t>(c.Y * 12 + c.X)] = 0;
  EXPECT_EQ(HintRings::For(small, 2, 48).size(), 1u);
  // A ring round one cell sits on that cell's centre.
  EXPECT_TRUE(std::any_of(rings.begin(), rings.end(), [](const HintRing& r) {
    return r.Center == Vec2{0.5f, 0.5f} && r.Radius == 8.0f;
  }));
}

TEST(HintRingsTest, ManyOpenCellsGroupCoarserUntilTheRingsAreFewAndNoneIsMissed) {
  // A lattice of 400 open cells, each 20 cells from the next: more than 48 rings
  // at the finest grouping, so they merge until at most 48 cover them all.
  std::vector<Int2> open;
  for (int y = 5; y < 400; y += 20) {
    for (int x = 5; x < 400; x += 20) open.push_back({x, y});
  }
  auto data = Painted(400, 400, {});
  for (const Int2 c : open) (*data.Process)[static_cast<std::size_t>(c.Y * 400 + c.X)] = 0;
  const auto rings = HintRings::For(data, 4, 48);
  ASSERT_FALSE(rings.empty());
  EXPECT_LE(rings.size(), 48u);
  for (const Int2 cell : open) {
    EXPECT_TRUE(
        std::any_of(rings.begin(), rings.end(), [&](const HintRing& r) { return Inside(r, cell); }))
        << cell.X << "," << cell.Y;
  }
  EXPECT_TRUE(HintRings::For(Painted(10, 10, {}), 4, 48).empty());
}

TEST(HintRingsTest, ScatteredLastCellsGetRingsOfTheirOwnNotOneRoundThePicture) {
  // The end of a 200 x 200 photo: a few hundred single cells all over it. Buckets that
  // touch must not chain into a ring round the whole picture, which points at nothing
  // (the view drops rings wider than 0.4 of the picture).
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 199);
  auto data = Painted(200, 200, {});
  std::vector<Int2> open;
  for (int i = 0; i < 260; ++i) {
    const Int2 c{coordinate(random), coordinate(random)};
    open.push_back(c);
    (*data.Process)[static_cast<std::size_t>(c.Y * 200 + c.X)] = 0;
  }
  const auto rings = HintRings::For(data, 7.4f, 48);
  EXPECT_LE(rings.size(), 48u);
  for (const auto& r : rings) EXPECT_LT(r.Radius, 0.4f * 200);
  for (const Int2 cell : open) {
    EXPECT_TRUE(
        std::any_of(rings.begin(), rings.end(), [&](const HintRing& r) { return Inside(r, cell); }))
        << cell.X << "," << cell.Y;
  }
}

}  // namespace
}  // namespace tinfold::game
