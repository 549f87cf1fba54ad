/*
 * Drives a PicturesView over a fake scroll area and checks which buttons of its pool sit on which
 * slots, what they show and what a tap or a deletion does. The fixture fills the catalogue, builds
 * view models and calls Start and then Show; after that a test moves the scroll, reports it
 * through Scrolled and ticks the scheduler until the grid has caught up. Buttons are read back by
 * slot number, so the expected ids and positions follow from the layout arithmetic. Thumbnail
 * reads, progress files and deletions finish asynchronously, so those tests pump the harness until
 * a condition holds before they look.
 */
#include "lobby/pictures_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "lobby_fixture.hpp"
#include "picture/progress_file.hpp"

namespace tinfold::lobby {
namespace {

using testing::FakeScroll;
using testing::LobbyHarness;
using testing::PngOf;

// Numbering starts at 100, so with normal pictures only, which keep their order in the layout,
// slot i holds the prefix followed by 100 + i: slot 3 is P103.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(100 + i));
  return names;
}

// A grid of normal pictures in a 1280-wide, 1600-high viewport: scale 1, a pool of 15,
// rows 420 apart from y −40.
class GridTest : public ::testing::Test {
 protected:
  // Both sizes must be set before Start and Show, because the content scale, the pool size and the
  // visible rows follow from them.
  GridTest() {
    scroll.Width = 1280;
    scroll.Viewport = 1600;
  }

  // The names and models are fixture members rather than locals because the grid goes on working
  // with them after Show: a deletion takes the picture out of both.
  void ShowCatalogue(int count) {
    names = Numbered("P", count);
    h.AddCatalogue(names);
    models = BuildViewModels(h.game.Data.Pictures, &h.game.Data, h.game.Save);
    grid.Start();
    grid.Show(h.game.Data.Pictures, models, names);
  }
  // The assigned, visible buttons by slot.
  std::map<int, PictureButton*> Assigned() const {
    // A slot held by two buttons makes emplace report false and fails the test, so each call also
    // checks that no slot is doubled.
    std::map<int, PictureButton*> byId;
    for (const auto& b : grid.Pool()) {
      if (b->ID >= 0 && b->Active()) {
        EXPECT_TRUE(byId.emplace(b->ID, b.get()).second);
      }
    }
    return byId;
  }
  // Built on Assigned, so it repeats the check for doubled slots; the set's sorted order is what
  // std::includes needs in the fling test.
  std::set<int> Ids() const {
    std::set<int> ids;
    for (const auto& [id, b] : Assigned()) ids.insert(id);
    return ids;
  }
  // Both ends are included, and a last below the first gives an empty set, which matches the empty
  // range {0, -1}.
  static std::set<int> Span(int first, int last) {
    std::set<int> s;
    for (int i = first; i <= last; ++i) s.insert(i);
    return s;
  }
  // Simulated time, 1/60 s a tick: 20 frames are 0.333 s, longer than the grid's recompute
  // interval, which ends between 16 and 17 frames.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) h.scheduler.Tick(1.0 / 60.0);
  }

  // Members are built in this order and destroyed in reverse: the grid is constructed from the
  // harness's services and the scroll, so both have to come before it.
  LobbyHarness h;
  FakeScroll scroll;
  PicturesView grid{h.services, scroll};
  PictureViewModels models;
  std::vector<std::string> names;
};

// Forty normal pictures make 20 rows, hence a height of 40 + 20 × 420 = 8440. The fifth row would
// start at −1720, below the viewport's edge at −1600, so four rows take 8 of the 15 buttons. The
// other 7 have a negative ID and wait above the content, whose slots have negative y.
TEST_F(GridTest, ShowPlacesTheVisibleSlotsAndParksTheRest) {
  ShowCatalogue(40);
  EXPECT_EQ(grid.Pool().size(), 15u);
  EXPECT_EQ(scroll.Height, 40 + 20 * 420);
  // Rows at −40, −460, −880, −1300 reach into 0 .. −1600.
  EXPECT_EQ(Ids(), Span(0, 7));
  auto byId = Assigned();
  // Slot 3 is the right column of the second row: x 310, y −40 − 420 = −460.
  EXPECT_EQ(byId[3]->GetPos(), (Vector2{310, -460}));
  EXPECT_EQ(byId[3]->GetSize(), (Vector2{580, 380}));
  EXPECT_EQ(byId[3]->PictureName(), "P103");
  for (const auto& b : grid.Pool()) {
    if (b->ID < 0) {
      EXPECT_EQ(b->GetPos(), (Vector2{0, 3200}));
    }
  }
}

TEST_F(GridTest, ScrollingReusesThePoolAndKeepsButtonsInPlace) {
  ShowCatalogue(40);
  auto before = Assigned();
  std::set<const PictureButton*> pool;
  for (const auto& b : grid.Pool()) pool.insert(b.get());

  // The content moves first and Scrolled reports it afterwards. The range comes from the scroll's
  // offset, not from the reported value, which need not agree with it; the value only has to
  // change and stay within 0 to 1 to ask for a recompute.
  scroll.ScrollToContent(-1000);
  grid.Scrolled({0, 0.8f});
  Frames(20);
  // Viewport −1000 .. −2600: from row 3 (bottom −1260) to row 7 (y −2560).
  auto after = Assigned();
  for (int id = 4; id <= 13; ++id) ASSERT_TRUE(after.contains(id)) << id;
  // Slots that stayed in view kept their buttons; no button was made.
  for (int id = 4; id <= 7; ++id) EXPECT_EQ(after[id], before[id]);
  EXPECT_EQ(grid.Pool().size(), 15u);
  for (const auto& b : grid.Pool()) EXPECT_TRUE(pool.contains(b.get()));

  // Far down, the buttons of the top rows are the farthest and move first.
  scroll.ScrollToContent(-6000);
  grid.Scrolled({0, 0.3f});
  Frames(20);
  // Counting rows from 0, row 13 ends at −5880, above the top edge at −6000, while row 14 spans
  // −5920 to −6300; its left slot, 14 × 2 = 28, is therefore the first needed.
  auto far = Assigned();
  for (int id = 28; id <= 35; ++id) EXPECT_TRUE(far.contains(id)) << id;
  EXPECT_EQ(grid.Pool().size(), 15u);
}

// IDs count slots in layout order, not in list order: N1 B1 N2 becomes B1 N1 N2, so slot 0 is the
// big one and slot 2 is N2, beside N1 below the 640 units of the big row.
TEST_F(GridTest, BigPicturesGetBigSlots) {
  names = {"N1", "B1", "N2"};
  h.AddCatalogue(names);
  models = BuildViewModels(h.game.Data.Pictures, &h.game.Data, h.game.Save);
  grid.Start();
  grid.Show(h.game.Data.Pictures, models, names);
  auto byId = Assigned();
  ASSERT_EQ(byId.size(), 3u);
  EXPECT_EQ(byId[0]->PictureName(), "B1");
  EXPECT_EQ(byId[0]->GetSize(), (Vector2{1200, 600}));
  EXPECT_EQ(byId[2]->GetPos(), (Vector2{310, -680}));
}

// Half of the 1280 width halves the content, and each button doubles itself in return. Its size is
// halved as well, 580 × 0.5 = 290, so 290 × 2 still covers the 580 units of its slot.
TEST_F(GridTest, ContentIsScaledToTheGridWidthAndButtonsUndoIt) {
  scroll.Width = 640;
  ShowCatalogue(4);
  EXPECT_FLOAT_EQ(scroll.Scale, 0.5f);
  auto byId = Assigned();
  EXPECT_EQ(byId[0]->OwnScale(), (Vector2{2, 2}));
  EXPECT_EQ(byId[0]->GetSize(), (Vector2{290, 190}));
}

// The path goes wide, narrow and wide again, so the pool has to cope with growing and with having
// more buttons than the narrow layout needs.
TEST_F(GridTest, ARelayoutPlacesTheListAsAFreshStartAtTheNewSize) {
  ShowCatalogue(40);
  // Where a grid started at the current size and layout puts each slot.
  auto fresh = [&](bool wide) {
    // The comparison grid gets its own harness and copies of the scroll and the names, so nothing
    // it does can touch the grid under test. The scroll is copied at the call, after the width was
    // changed, so both see the same size.
    LobbyHarness other;
    other.AddCatalogue(names);
    FakeScroll same = scroll;
    PicturesView started{other.services, same};
    started.Widescreen = wide;
    started.Start();
    auto otherModels = BuildViewModels(other.game.Data.Pictures, &other.game.Data, other.game.Save);
    auto otherNames = names;
    started.Show(other.game.Data.Pictures, otherModels, otherNames);
    std::map<int, std::pair<Vector2, Vector2>> slots;
    for (const auto& b : started.Pool()) {
      if (b->ID >= 0) slots[b->ID] = {b->GetPos(), b->GetSize()};
    }
    return std::pair{slots, same.Scale};
  };
  auto placed = [&] {
    std::map<int, std::pair<Vector2, Vector2>> slots;
    for (const auto& [id, b] : Assigned()) slots[id] = {b->GetPos(), b->GetSize()};
    return std::pair{slots, scroll.Scale};
  };
  for (auto [width, wide] :
       {std::pair{3840.0f, true}, std::pair{1280.0f, false}, std::pair{3840.0f, true}}) {
    SCOPED_TRACE(width);
    scroll.Width = width;
    grid.Relayout(wide);
    EXPECT_EQ(placed(), fresh(wide));
    // Slot 1 is the middle column of three, x 0, or the right column of two, x 310.
    EXPECT_EQ(grid.Layout().Positions[1].X, wide ? 0 : 310);
  }
  // With the wide formula the 1600-high viewport needs (1600 ÷ 300) × 3 × 3 × 0.5 = 24 buttons,
  // against 15 for two columns. The scale is 3840 ÷ 1280 = 3, so parked buttons too must carry
  // 1/3.
  EXPECT_EQ(grid.Pool().size(), 24u) << "grown for three columns, never shrunk";
  for (const auto& b : grid.Pool()) EXPECT_EQ(b->OwnScale(), (Vector2{1 / 3.0f, 1 / 3.0f}));
}

// Show makes the first computation; a later request waits until the interval has passed, and
// requests made meanwhile are merged into that one run.
TEST_F(GridTest, RecomputesAtMostEveryInterval) {
  ShowCatalogue(40);
  ASSERT_EQ(grid.Recomputations(), 1);
  // 1.0004 and 1.0 round to the same position: one request.
  grid.Scrolled({0, 1.0004f});
  grid.Scrolled({0, 1.0f});
  EXPECT_EQ(grid.PrevScrollY(), 1.0);
  Frames(16);  // 0.267 s
  EXPECT_EQ(grid.Recomputations(), 1);
  // Neither restarts the interval nor queues a second run: the count reaches 2 one frame later and
  // stays there for the next 60.
  grid.Scrolled({0, 0.9f});  // more scrolling within the interval adds no run
  Frames(1);                 // 0.283 s
  EXPECT_EQ(grid.Recomputations(), 2);
  Frames(60);
  EXPECT_EQ(grid.Recomputations(), 2);

  // Bounces past either end are ignored.
  grid.Scrolled({0, -0.01f});
  grid.Scrolled({0, 1.01f});
  EXPECT_FALSE(grid.RecomputeRequested());
  Frames(60);
  EXPECT_EQ(grid.Recomputations(), 2);
}

// A fling of 300 units a frame (18,000 a second) crosses the placed buttons long before
// the interval is over: the range follows at once, so the viewport never shows a gap.
TEST_F(GridTest, AFastFlingNeverLeavesTheViewportWithoutButtons) {
  // Four hundred pictures make content 40 + 200 × 420 = 84,040 high, so 120 frames of 300 units,
  // 36,000 in all, end well before its bottom.
  ShowCatalogue(400);
  const long long before = grid.Recomputations();
  float y = 0;
  for (int frame = 0; frame < 120; ++frame) {
    y -= 300;
    scroll.ScrollToContent(y);
    grid.Scrolled({0, 1 - static_cast<float>(frame + 1) / 1000});
    Frames(1);
    // The needed range is worked out from the layout on its own. The grid may hold more buttons
    // than that, so the test asks for inclusion, not equality.
    const VisibleRange want = ComputeVisibleRange(grid.Layout(), false, y, y - 1600);
    const std::set<int> shown = Ids(), needed = Span(want.First, want.Last);
    EXPECT_TRUE(std::includes(shown.begin(), shown.end(), needed.begin(), needed.end()))
        << "frame " << frame;
  }
  // Not every frame: only when the viewport reaches content without buttons.
  EXPECT_LT(grid.Recomputations() - before, 120);
  // The interval alone would allow about one run in 17 frames, 120 / 17 = 7 in integer division;
  // more than that shows that uncovered content triggers runs of its own.
  EXPECT_GT(grid.Recomputations() - before, 120 / 17);
}

// With no rows only the top margin of 40 is left as height, and the whole pool stays unassigned.
TEST_F(GridTest, EmptyListShowsNothing) {
  ShowCatalogue(0);
  EXPECT_EQ(scroll.Height, 40);
  EXPECT_TRUE(Ids().empty());
}

// The size of the speed counts, not its direction: −119 is stopped, 300 is left to glide, and a
// scroll at rest gets no further stop.
TEST_F(GridTest, StopsSlowGlidesOnly) {
  ShowCatalogue(4);
  scroll.Speed = {0, 300};
  Frames(3);
  EXPECT_EQ(scroll.Stops, 0);
  scroll.Speed = {0, -119};
  Frames(3);
  EXPECT_EQ(scroll.Stops, 1);
  scroll.Speed = {};
  Frames(3);
  EXPECT_EQ(scroll.Stops, 1);
}

class ThumbnailTest : public GridTest {
 protected:
  // Looks at textures only: a placeholder for bad bytes counts as loaded, a missing file keeps the
  // result false, and with no button assigned it is true at once.
  bool AllLoaded() const {
    for (const auto& [id, b] : Assigned()) {
      if (!b->Texture()) return false;
    }
    return true;
  }
};

// The files are put in place before the grid is shown, so no read fails and is repeated; eight
// reads for eight thumbnails then mean that each was read once.
TEST_F(ThumbnailTest, LoadsEveryVisibleThumbnailOneAtATime) {
  for (const auto& name : Numbered("P", 8)) h.Put("thumbnails/" + name + ".png", PngOf(6, 4, 90));
  ShowCatalogue(8);
  ASSERT_TRUE(h.Pump([&] { return AllLoaded(); }));
  EXPECT_EQ(h.counting.MaxInFlight, 1);
  EXPECT_EQ(h.counting.Reads, 8);
  for (const auto& [id, b] : Assigned()) {
    EXPECT_EQ(b->Look().ImageColor, PictureButton::Opaque);
    EXPECT_EQ(b->Look().ImageTexture, b->Texture());
    EXPECT_EQ(b->Texture()->Width(), 6);
  }
  EXPECT_GE(h.opener.Released, 8);
  Frames(30);
  EXPECT_EQ(h.counting.Reads, 8);  // loaded buttons are not read again
}

TEST_F(ThumbnailTest, StartedPicturesShowTheirSharePaintedFromTheProgressFile) {
  // 100 cells a picture: a started one with 37 painted, one started with nothing saved
  // yet, a finished one (its progress file left behind), one never started.
  auto marks = [](int painted) {
    // One byte a cell, 255 for painted and 0 for not, so 37 painted cells out of 100 give a
    // progress of 37.
    std::vector<std::uint8_t> m(100, 0);
    std::fill_n(m.begin(), painted, std::uint8_t{255});
    return *picture::ProgressFile::Encode(m);
  };
  for (const auto& name : Numbered("P", 4)) h.Put("thumbnails/" + name + ".png", PngOf(2, 2, 9));
  h.Save("P100", true, false);
  h.Put("process/P100.bytes", marks(37));
  h.Save("P101", true, false);
  h.Save("P102", true, true);
  h.Put("process/P102.bytes", marks(100));
  h.Put("process/P103.bytes", marks(5));
  ShowCatalogue(4);
  // Textures alone don't tell that the progress files have been dealt with, so the wait also
  // covers the grid's Loading flag.
  ASSERT_TRUE(h.Pump([&] { return AllLoaded() && !grid.Loading(); }));
  auto byId = Assigned();
  EXPECT_EQ(byId[0]->Look().Progress, 37);
  EXPECT_EQ(byId[1]->Look().Progress, std::nullopt);
  EXPECT_EQ(byId[2]->Look().Progress, std::nullopt);
  EXPECT_EQ(byId[3]->Look().Progress, std::nullopt);
  // A button handed to another picture drops the share with the thumbnail.
  byId[0]->Init(0, "P103", models.Find("P103") ? *models.Find("P103") : PictureViewModel{});
  EXPECT_EQ(byId[0]->Look().Progress, std::nullopt);
}

// P100 comes first in the list and has no file, so the other three getting their textures shows
// that a failure doesn't hold up the queue.
TEST_F(ThumbnailTest, MissingFileIsRetriedAfterTheOthersAndBadBytesAreNot) {
  auto all = Numbered("P", 4);
  h.Put("thumbnails/P101.png", PngOf(2, 2, 10));
  h.Put("thumbnails/P102.png", PngOf(2, 2, 10));
  h.Put("thumbnails/P103.png", platform::Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'});
  ShowCatalogue(4);  // P100 has no thumbnail yet
  auto byId = Assigned();
  ASSERT_TRUE(
      h.Pump([&] { return byId[1]->Texture() && byId[2]->Texture() && byId[3]->Texture(); }));
  // Bad bytes give the small placeholder, which counts as loaded.
  EXPECT_EQ(byId[3]->Texture()->Width(), 2);
  EXPECT_FALSE(byId[0]->Texture());
  EXPECT_EQ(byId[0]->Look().ImageColor, PictureButton::Transparent);
  EXPECT_TRUE(byId[0]->LoadFailed());

  // Tried again, but at most once per retry delay.
  const int reads = h.counting.Reads;
  // The other three buttons have textures by now, so the reads counted here are new attempts at
  // P100.
  for (int i = 0; i < 150; ++i) h.Frame();  // 2.5 s
  EXPECT_GE(h.counting.Reads - reads, 2);
  EXPECT_LE(h.counting.Reads - reads, 3);

  h.Put("thumbnails/P100.png", PngOf(3, 3, 10));
  ASSERT_TRUE(h.Pump([&] { return byId[0]->Texture() != nullptr; }));
  EXPECT_FALSE(byId[0]->LoadFailed());
}

// LoadAsync remembers what the button stood for when the read began. The callback runs even though
// the result is dropped, which lets the wait end, and the button still asks for a thumbnail of its
// own.
TEST_F(ThumbnailTest, ThumbnailOfAReassignedButtonIsDropped) {
  h.Put("thumbnails/P100.png", PngOf(2, 2, 10));
  ShowCatalogue(4);
  PictureButton* b = Assigned()[0];
  bool done = false;
  b->LoadAsync(0, "thumbnails/P100.png", [&] { done = true; });
  b->Init(3, "P103", PictureViewModel{});  // scrolled elsewhere before the read came back
  ASSERT_TRUE(h.Pump([&] { return done; }));
  EXPECT_FALSE(b->Texture());
  EXPECT_TRUE(b->IsNeedLoad());
}

// Another page numbers its slots from 0 too: the same index for another picture.
TEST_F(ThumbnailTest, ThumbnailForTheSameSlotOfAnotherPageIsDropped) {
  // Only the read started here can bring a texture: the grid's own reads find nothing.
  h.Put("thumbnails/earlier-page.png", PngOf(2, 2, 10));
  ShowCatalogue(4);
  PictureButton* b = Assigned()[0];
  bool done = false;
  b->LoadAsync(0, "thumbnails/earlier-page.png", [&] { done = true; });
  // The slot stays 0 and only the name changes, so comparing the index alone would let the old
  // picture's texture through.
  b->Init(0, "ipx_1", PictureViewModel{});
  ASSERT_TRUE(h.Pump([&] { return done; }));
  EXPECT_FALSE(b->Texture());
  EXPECT_TRUE(b->IsNeedLoad());
}

// The model's first number picks the level badge: 0 lights the first, 2 the third, while 3 and −2
// light none. Imported names, those with ipx_, get the delete button in place of the information
// one. The count is "0" for a picture without a social record.
TEST_F(GridTest, ButtonShowsBadgesAndPaintedCount) {
  h.remote.SocialData.PictureSocial.Set("P101", content::PictureSocial{0, 1500, 0, 0});
  ShowCatalogue(2);
  PictureButton button(grid, h.services);

  struct Case {
    std::string Name;
    PictureViewModel Model;
    std::array<bool, 3> Levels;
    bool Info;
    const char* Painted;
  };
  const Case cases[] = {
      {"P100", {0, false, true, false}, {true, false, false}, true, "0"},
      {"P101", {2, true, false, false}, {false, false, true}, true, "1.50K"},
      {"P100", {3, false, false, false}, {false, false, false}, true, "0"},
      {"ipx_4", {-2, true, false, false}, {false, false, false}, false, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // One button serves the whole table, so Init must also clear what the previous case left:
    // after P101's "1.50K", P100 is back to "0".
    button.Init(5, c.Name, c.Model);
    const auto& look = button.Look();
    EXPECT_EQ(look.LevelBadges, c.Levels);
    EXPECT_EQ(look.Information, c.Info);
    EXPECT_EQ(look.DeleteButton, !c.Info);
    EXPECT_EQ(look.NewBadge, c.Model.IsNew);
    EXPECT_EQ(look.DoneBadge, c.Model.IsCompleted);
    EXPECT_EQ(look.PaintedText, c.Painted);
  }
}

TEST_F(GridTest, PaintedCountFollowsSocialUpdatesWhileAssigned) {
  ShowCatalogue(2);
  PictureButton* b = Assigned()[0];
  EXPECT_EQ(b->Look().PaintedText, "0");
  h.remote.SocialData.PictureSocial.Set("P100", content::PictureSocial{0, 12345, 0, 0});
  // The stored number reaches the label through this event, which the button listens to while it
  // has a picture; Reset ends that but leaves the last text standing.
  h.remote.OnSocialLoaded.Raise();
  EXPECT_EQ(b->Look().PaintedText, "12.3K");

  b->Reset();
  h.remote.SocialData.PictureSocial.Set("P100", content::PictureSocial{0, 7, 0, 0});
  h.remote.OnSocialLoaded.Raise();
  EXPECT_EQ(b->Look().PaintedText, "12.3K");  // no longer listening
}

TEST_F(GridTest, TapOpensGameOrCompleted) {
  h.Save("P101", true, true);
  ShowCatalogue(0);
  PictureButton button(grid, h.services);

  button.Init(0, "P100", PictureViewModel{});
  button.OnOpenClick();
  button.Init(1, "P101", PictureViewModel{0, true, false, false});
  button.OnOpenClick();
  EXPECT_EQ(h.opener.Opened, (std::vector<std::string>{"Game:P100", "Completed:P101"}));
  // Only the unfinished picture counts as opened and logs an event; opening the completed one does
  // neither.
  EXPECT_EQ(h.player.PictureOpenedCount, 1);
  ASSERT_EQ(h.analytics.Events().size(), 1u);
  EXPECT_EQ(h.analytics.Events()[0],
            (engagement::RecordedAnalytics::Event{"select_images", "normal_image", 1}));
  EXPECT_EQ(h.opener.Released, 2);

  // While another screen is being opened nothing happens but the event.
  h.opener.IsPending = true;
  button.Init(0, "P100", PictureViewModel{});
  button.OnOpenClick();
  // A pending screen bars the confirmation too: Opened stays at two entries after both clicks.
  button.OnDeleteClick();
  EXPECT_EQ(h.opener.Opened.size(), 2u);
  EXPECT_EQ(h.player.PictureOpenedCount, 1);
  EXPECT_EQ(h.analytics.Events().size(), 2u);
}

class DeleteTest : public GridTest {
 protected:
  // Gives each import a record, a save entry and one file in each of the four folders, the places
  // a deletion has to clear. The view models get no catalogue data, since imports aren't part of
  // it.
  void ShowImports(int count) {
    for (int i = 1; i <= count; ++i) {
      const std::string name = "ipx_" + std::to_string(i);
      h.AddImport(name);
      h.Save(name, true, false);
      names.push_back(name);
      for (const char* path :
           {"thumbnails/%.png", "process/%.bytes", "history/%.bytes", "import/%.bytes"}) {
        std::string file(path);
        file.replace(file.find('%'), 1, name);
        h.Put(file, platform::Bytes{1, 2, 3});
      }
    }
    models = BuildViewModels(h.game.Import.Pictures, nullptr, h.game.Save);
    grid.Start();
    grid.Show(h.game.Import.Pictures, models, names);
  }
};

TEST_F(DeleteTest, ConfirmedDeletionRemovesFilesAndRecords) {
  ShowImports(2);
  // A catalogue picture's progress lies in the same folder, to show that only the deleted name's
  // files go.
  h.Put("process/P100.bytes", platform::Bytes{9});
  PictureButton* b = Assigned()[0];
  ASSERT_EQ(b->PictureName(), "ipx_1");
  b->OnDeleteClick();
  ASSERT_EQ(h.opener.Opened, std::vector<std::string>{"Confirm"});
  EXPECT_EQ(h.opener.Last<screens::ConfirmParameters>()->Title, "Are you sure?");
  EXPECT_EQ(h.opener.Last<screens::ConfirmParameters>()->Description,
            "Are you sure you want to remove this photo?");
  // Nothing goes before the player says yes.
  h.Settle();
  EXPECT_TRUE(h.Has("import/ipx_1.bytes"));

  h.opener.Last<screens::ConfirmParameters>()->OnYes();
  // The removal runs on after OnYes returns, so the test waits for both saves to be written before
  // it looks at files and records.
  ASSERT_TRUE(h.Pump([&] { return h.Has("gamesave.json") && h.Has("importsave.json"); }));
  for (const char* gone : {"thumbnails/ipx_1.png", "process/ipx_1.bytes", "history/ipx_1.bytes",
                           "import/ipx_1.bytes"}) {
    EXPECT_FALSE(h.Has(gone)) << gone;
  }
  EXPECT_TRUE(h.Has("import/ipx_2.bytes"));
  EXPECT_TRUE(h.Has("history/ipx_2.bytes"));
  EXPECT_TRUE(h.Has("process/P100.bytes"));
  EXPECT_FALSE(h.game.Import.Pictures.Contains("ipx_1"));
  EXPECT_FALSE(h.game.Save.Pictures.Contains("ipx_1"));
  EXPECT_TRUE(h.game.Save.Pictures.Contains("ipx_2"));
  EXPECT_EQ(names, std::vector<std::string>{"ipx_2"});
  EXPECT_FALSE(models.Contains("ipx_1"));
  // The list closes up: ipx_2 moves from slot 1 to slot 0.
  EXPECT_EQ(Ids(), Span(0, 0));
  EXPECT_EQ(Assigned()[0]->PictureName(), "ipx_2");
  // Parsing the written file shows that the record is gone from storage and not only from memory.
  auto saved = content::GameImport::Parse(
      std::string(h.fs.Files()["importsave.json"].begin(), h.fs.Files()["importsave.json"].end()));
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->Pictures.Contains("ipx_1"));
}

TEST_F(DeleteTest, LastPictureLeavesAnEmptyGrid) {
  ShowImports(1);
  // Called directly, this skips the confirmation that the button's click asks for.
  grid.DeleteImportedPicture("ipx_1");
  ASSERT_TRUE(h.Pump([&] { return h.game.Import.Pictures.Empty(); }));
  EXPECT_TRUE(Ids().empty());
  EXPECT_EQ(scroll.Height, 40);
}

TEST_F(DeleteTest, OnlyImportedPicturesAreDeleted) {
  ShowImports(1);
  h.AddCatalogue({"P100"});
  h.Put("process/P100.bytes", platform::Bytes{9});
  // P100 exists in the catalogue but not among the imports, so the call must leave its files and
  // record alone. Settle gives any work it might have started the chance to show.
  grid.DeleteImportedPicture("P100");
  h.Settle();
  EXPECT_TRUE(h.Has("process/P100.bytes"));
  EXPECT_TRUE(h.game.Data.Pictures.Contains("P100"));
}

// Neither Start nor Show has run, so the grid has no list to delete from; the absent save file
// shows that nothing was written either.
TEST(PicturesViewAlone, DeleteWithoutAListDoesNothing) {
  LobbyHarness h;
  h.AddImport("ipx_1");
  FakeScroll scroll;
  PicturesView grid(h.services, scroll);
  grid.DeletePicture("ipx_1");
  h.Settle();
  EXPECT_TRUE(h.game.Import.Pictures.Contains("ipx_1"));
  EXPECT_FALSE(h.Has("importsave.json"));
}

}  // namespace
}  // namespace tinfold::lobby
