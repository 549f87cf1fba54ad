/*
 * Drives the HUD by itself, with no game controller behind it, and reads back what it shows. The
 * fixture builds one view in a scene named Game, gives it three palette colours and records four
 * of its actions as strings. Tests push state in through the view's own calls, press controls by
 * name through the stage, then compare visibility, text, positions and the recorded strings.
 * Effects that run over time are checked after Seconds has moved the clock on.
 */
#include "game/view/game_view.hpp"

#include <gtest/gtest.h>

#include <set>

#include "ui/control_query.hpp"
#include "ui/stage_fixture.hpp"
#include "ui/text.hpp"

namespace tinfold::game::view {
namespace {

// The HUD alone on a 1080 × 1920 screen, its actions recorded.
class GameViewTest : public tinfold::testing::StageFixture {
 protected:
  GameViewTest() {
    Open("Game", [this](ui::Scene& s) {
      hud = &s.Root().CreateChild("GameView").AddComponent<view::GameView>();
      hud->Build();
      // Each action leaves one string with its argument. Gifts and colours arrive as zero-based
      // indices, so ColorButton3 records "Color 2" and Gift1Button records "Gift 0".
      hud->Actions.CancelGift = [this] { calls.push_back("CancelGift"); };
      hud->Actions.Like = [this](bool on) { calls.push_back(on ? "Like on" : "Like off"); };
      hud->Actions.Gift = [this](int id) { calls.push_back("Gift " + std::to_string(id)); };
      hud->Actions.SelectColor = [this](int ix) { calls.push_back("Color " + std::to_string(ix)); };
    });
    // Tests lean on these brightnesses: the first colour is light and takes dark ink, the second
    // is dark and takes white.
    hud->SetPalette({{0.9f, 0.9f, 0.2f, 1}, {0.1f, 0.1f, 0.4f, 1}, {0.5f, 0.8f, 0.5f, 1}});
    hud->GameActive();
    Frame();
  }
  // Also finds buttons that are switched off, which ui::FindControl does not return, so tests can
  // ask a hidden button for its state. Callers use the result unchecked, so the name must exist.
  ui::SceneObject* Button(const std::string& name) {
    return stage.Scenes().FindScene("Game")->FindObject(name);
  }

  // Set inside the Open callback and not owned here; the view belongs to the scene object it was
  // added to.
  view::GameView* hud = nullptr;
  // Keeps the order of the actions and is not cleared between steps, so a comparison with the
  // whole list also proves that nothing else fired.
  std::vector<std::string> calls;
};

TEST_F(GameViewTest, InfoPanelShowsLevelCountsAndTime) {
  // Level -1 shows none of the three badges, and the count moves left to 8 into their place. 3725
  // s is 1 × 3600 + 2 × 60 + 5, hence 01:02:05.
  hud->ShowInfo({0, 0, 0, 0}, -1, 3725);
  EXPECT_FALSE(hud->Info().easyGO->ActiveSelf());
  EXPECT_FALSE(hud->Info().normalGO->ActiveSelf());
  EXPECT_FALSE(hud->Info().hardGO->ActiveSelf());
  EXPECT_EQ(hud->Info().pixelInfoText->Owner().Rect().AnchoredPosition.X, 8);
  EXPECT_EQ(hud->Info().timeText->Content, "01:02:05");
  // With a badge shown the count starts at 220, which leaves the badge its room.
  hud->ShowInfo({0, 0, 0, 0}, 3, 0);
  EXPECT_TRUE(hud->Info().hardGO->ActiveSelf());
  EXPECT_EQ(hud->Info().pixelInfoText->Owner().Rect().AnchoredPosition.X, 220);

  // The painted share is 1234567 / 2000000 = 0.6172835, the factor the bar's width is checked
  // against below.
  hud->UpdatePaintInfo(1234567, 2000000);
  EXPECT_EQ(hud->Info().pixelInfoText->Content, "1,234,567/2,000,000");
  // The state panel counts what is left, not what is done: 2,000,000 - 1,234,567 = 765,433.
  EXPECT_EQ(hud->State().processText->Content, "765,433");
  // The bar fills from the left: its right edge is the unpainted share in from the right.
  EXPECT_NEAR(hud->State().processRT->Rect().Size().X, StatePanel::BarWidth * 0.6172835f, 0.01f);
}

TEST_F(GameViewTest, TheSelectedColourShowsOnlyWithOpenCells) {
  hud->ShowMode(true);
  // The second argument is the number of open cells. At zero the chip stays hidden even though
  // colour 1 is a valid choice.
  hud->UpdateColorInfo(1, 0);
  EXPECT_FALSE(hud->State().colorGO->ActiveSelf());
  hud->UpdateColorInfo(1, 1500);
  EXPECT_TRUE(hud->State().colorGO->ActiveSelf());
  EXPECT_EQ(hud->State().colorIxText->Content, "#2");
  EXPECT_EQ(hud->State().colorCountText->Content, "1,500");
  // A dark colour takes white, and its button wears the ring.
  EXPECT_EQ(hud->State().colorIxText->TextColor, (ui::Color{1, 1, 1, 1}));
  EXPECT_TRUE(Button("ColorButton2")->Find("Selected")->ActiveSelf());
  EXPECT_FALSE(Button("ColorButton1")->Find("Selected")->ActiveSelf());
}

// The chip's number and count keep to slots that do not overlap, whatever their length.
TEST_F(GameViewTest, TheSelectedColourChipKeepsNumberAndCountApart) {
  // 256 colours make index 255 valid, so the longest number the chip gets here is "#256".
  hud->SetPalette(std::vector<picture::PaletteColor>(256, {0.5f, 0.6f, 0.7f, 1}));
  hud->ShowMode(true);
  Frame();
  ui::Text& number = *hud->State().colorIxText;
  ui::Text& count = *hud->State().colorCountText;
  const platform::RectF left = number.Owner().Rect().ScreenRect();
  const platform::RectF right = count.Owner().Rect().ScreenRect();
  const platform::RectF chip = hud->State().colorGO->Rect().ScreenRect();
  // The slots are compared once, in order and inside the chip; the loop below then only has to
  // show that each text fits its own slot.
  EXPECT_LT(left.X + left.Width, right.X);
  EXPECT_GE(left.X, chip.X);
  EXPECT_LE(right.X + right.Width, chip.X + chip.Width);
  struct Case {
    int ColorIx, Count;
    const char* Number;
    const char* Shown;
  } cases[] = {{0, 1, "#1", "1"},
               {14, 2790, "#15", "2,790"},
               {151, 9995, "#152", "9,995"},
               {255, 999999, "#256", "999,999"}};
  for (const auto& c : cases) {
    hud->UpdateColorInfo(c.ColorIx, c.Count);
    Frame();
    EXPECT_EQ(number.Content, c.Number);
    EXPECT_EQ(count.Content, c.Shown);
    for (ui::Text* text : {&number, &count}) {
      // PreferredSize measures at the current FontSize, so the fitted size is put in for the
      // measurement and the set size restored afterwards, which gives the next case the same
      // starting point.
      const float saved = text->FontSize;
      text->FontSize = text->FittedFontSize();
      EXPECT_LE(text->PreferredSize().X, text->Owner().Rect().Size().X + 0.01f) << text->Content;
      text->FontSize = saved;
    }
  }
}

TEST_F(GameViewTest, ColourButtonsSearchAndHideWhenTheirColourIsDone) {
  ASSERT_TRUE(ui::PressControl(stage, "ColorButton3"));
  EXPECT_EQ(calls, std::vector<std::string>{"Color 2"});
  const float second = Button("ColorButton2")->Rect().AnchoredPosition.X;
  // Takes the zero-based indices of the finished colours, here the first and the third.
  hud->HideNumbers({0, 2});
  EXPECT_FALSE(Button("ColorButton1")->ActiveSelf());
  EXPECT_FALSE(Button("ColorButton3")->ActiveSelf());
  // The row closes up: the second button takes the first place.
  EXPECT_LT(Button("ColorButton2")->Rect().AnchoredPosition.X, second);
  EXPECT_FALSE(ui::FindControl(stage, "ColorButton1"));
}

TEST_F(GameViewTest, WithTheColourAidButtonsCarrySymbolsAndFinishedOnesStayInPlace) {
  // The second argument turns the colour aid on; the fixture's palette was set without it.
  hud->SetPalette({{0.9f, 0.9f, 0.2f, 1}, {0.1f, 0.1f, 0.4f, 1}, {0.5f, 0.8f, 0.5f, 1}}, true);
  Frame();
  auto part = [&](const char* button, const char* name) {
    return Button(button)->Find("Face")->Find(name);
  };
  // A set drops duplicates, so three entries mean that no two buttons share a symbol.
  std::set<std::string> symbols;
  for (const char* b : {"ColorButton1", "ColorButton2", "ColorButton3"}) {
    symbols.insert(part(b, "Symbol")->GetComponent<ui::Text>()->Content);
  }
  EXPECT_EQ(symbols.size(), 3u);
  const float third = Button("ColorButton3")->Rect().AnchoredPosition.X;
  hud->HideNumbers({0});
  // Marked done, not hidden: the others keep their places under the finger.
  EXPECT_TRUE(Button("ColorButton1")->ActiveSelf());
  EXPECT_TRUE(part("ColorButton1", "Done")->ActiveSelf());
  EXPECT_FALSE(part("ColorButton2", "Done")->ActiveSelf());
  EXPECT_FLOAT_EQ(Button("ColorButton3")->Rect().AnchoredPosition.X, third);
  // A finished button stays visible but takes no press, while its open neighbour still does.
  EXPECT_FALSE(ui::PressControl(stage, "ColorButton1"));
  EXPECT_TRUE(ui::PressControl(stage, "ColorButton2"));
  // An undo that opens the colour again lifts the mark.
  hud->HideNumbers({});
  EXPECT_FALSE(part("ColorButton1", "Done")->ActiveSelf());
  EXPECT_TRUE(ui::PressControl(stage, "ColorButton1"));
}

TEST_F(GameViewTest, GiftButtonsAreUsableOnlyWithAnAmount) {
  // One amount per gift. An amount of 1 makes the button usable but shows no number badge; 70
  // shows its number.
  hud->InitGifts({70, 0, 0, 1});
  GiftButton& first = *hud->GiftButtons().giftButtons[0];
  EXPECT_TRUE(first.button->Interactable);
  EXPECT_FALSE(hud->GiftButtons().giftButtons[1]->button->Interactable);
  EXPECT_TRUE(hud->GiftButtons().giftButtons[3]->button->Interactable);
  EXPECT_EQ(first.giftNumberText->Content, "70");
  EXPECT_FALSE(first.giftAddText->Owner().ActiveSelf());  // Init shows no increase
  EXPECT_FALSE(hud->GiftButtons().giftButtons[3]->numberBgGO->ActiveSelf());

  // The increase is the difference from the amount shown before: 90 - 70 gives "+20".
  hud->UpdateGifts({90, 0, 0, 1});
  EXPECT_EQ(first.giftAddText->Content, "+20");
  EXPECT_TRUE(first.giftAddText->Owner().ActiveSelf());
  ASSERT_TRUE(ui::PressControl(stage, "Gift1Button"));
  EXPECT_FALSE(ui::PressControl(stage, "Gift2Button"));
  EXPECT_EQ(calls, std::vector<std::string>{"Gift 0"});

  hud->UpdateGifts({0, 0, 0, 0});
  EXPECT_FALSE(first.numberBgGO->ActiveSelf());
  EXPECT_FALSE(first.button->Interactable);
}

TEST_F(GameViewTest, ColourButtonsShowTheirNumberInTheContrastingInk) {
  auto label = [&](const char* name) {
    return Button(name)->Find("Face")->Find("Label")->GetComponent<ui::Text>();
  };
  EXPECT_EQ(label("ColorButton2")->Content, "2");
  EXPECT_FLOAT_EQ(label("ColorButton1")->TextColor.R, 0.2f);  // on a light colour
  EXPECT_FLOAT_EQ(label("ColorButton2")->TextColor.R, 1.0f);  // on a dark one
  // The palette has three colours, so index 7 matches no button and must leave the others as they
  // are.
  hud->HideNumbers({7});                                      // no such colour
  EXPECT_TRUE(Button("ColorButton3")->ActiveSelf());
}

TEST_F(GameViewTest, AGiftAmountShowsInFullAndARiseShowsTheIncreaseOnce) {
  hud->InitGifts({150, 0, 0, 1});
  GiftButton& first = *hud->GiftButtons().giftButtons[0];
  GiftButton& second = *hud->GiftButtons().giftButtons[1];
  EXPECT_EQ(first.giftNumberText->Content, "150");
  EXPECT_FALSE(second.numberBgGO->ActiveSelf());
  // Covers three changes at once: 150 to 160 shows "+10", 0 to 1,500 brings up a button that had
  // no badge, and 1 to 0 makes the fourth unusable.
  hud->UpdateGifts({160, 1500, 0, 0});
  EXPECT_EQ(first.giftAddText->Content, "+10");
  EXPECT_EQ(second.giftNumberText->Content, "1,500");
  EXPECT_TRUE(second.giftAddText->Owner().ActiveSelf());
  EXPECT_FALSE(hud->GiftButtons().giftButtons[3]->button->Interactable);
  // The extra 0.2 s carries the clock past the end of the effect, so the check does not hang on
  // its last frame.
  Seconds(GiftButton::AddSeconds + 0.2);
  EXPECT_FALSE(second.giftAddText->Owner().ActiveSelf()) << "the increase has played";
  hud->UpdateGifts({0, 1500, 0, 0});
  EXPECT_FALSE(second.giftAddText->Owner().ActiveSelf()) << "no rise, no increase";
  EXPECT_FALSE(first.numberBgGO->ActiveSelf());
}

TEST_F(GameViewTest, ThePixelGiftHintHidesHeaderAndFooterUntilClosed) {
  hud->ShowGift123Info(true, "Please select an uncolored cell to\nfill 70 cells around it!");
  EXPECT_FALSE(hud->HeaderShown());
  EXPECT_FALSE(hud->FooterShown());
  ASSERT_NE(hud->Gift123Panel(), nullptr);
  ASSERT_TRUE(ui::PressControl(stage, "GiftHintCloseButton"));
  // The recorded action changes nothing in the view, so the test takes the panel down itself with
  // the call below.
  EXPECT_EQ(calls, std::vector<std::string>{"CancelGift"});
  hud->ShowGift123Info(false, {});
  Frame();
  EXPECT_EQ(hud->Gift123Panel(), nullptr);
  EXPECT_TRUE(hud->HeaderShown());
  EXPECT_TRUE(hud->FooterShown());
}

TEST_F(GameViewTest, TheColourGiftNoticeRemovesItselfAfterTwoSeconds) {
  hud->ShowGift4Info("Filled 12 cells of color #2", {0.1f, 0.1f, 0.4f, 1});
  ASSERT_NE(hud->Gift4Panel(), nullptr);
  // The two waits bracket the limit: at 1.9 s the notice is still there, at 2.1 s it is gone.
  Seconds(1.9);
  EXPECT_NE(hud->Gift4Panel(), nullptr);
  Seconds(0.2);
  EXPECT_EQ(hud->Gift4Panel(), nullptr);
}

TEST_F(GameViewTest, LikeStateAndTheCountShowWithoutFiringTheToggle) {
  // Sets the toggle from outside. If that fired the Like action, the list would not be empty
  // below, and saving a state would look like a tap by the player.
  hud->ShowLikeToggle(true);
  hud->ShowLikeCount(42);
  EXPECT_TRUE(hud->LikeToggle().IsOn());
  EXPECT_EQ(hud->LikeText().Content, "42");
  EXPECT_TRUE(calls.empty());
  // The toggle was set on above, so the press turns it off and the action receives false.
  ASSERT_TRUE(ui::PressControl(stage, "LikeToggle"));
  EXPECT_EQ(calls, std::vector<std::string>{"Like off"});
}

TEST_F(GameViewTest, ThePaintedCountRisesAndFades) {
  // The text is shown as passed, sign included; the caller formats it.
  hud->PaintedAnimation("-12");
  EXPECT_TRUE(hud->PaintedText().Owner().ActiveSelf());
  EXPECT_EQ(hud->PaintedText().Content, "-12");
  Seconds(1.0);
  EXPECT_FALSE(hud->PaintedText().Owner().ActiveSelf());
}

TEST_F(GameViewTest, TouchTargetsAreAtLeast120DesignUnits) {
  for (const auto& control : ui::ListControls(stage)) {
    // ScreenRect is in screen pixels, and dividing by the scale factor gives design units. The
    // limit of 119.9 leaves room for float rounding.
    const float s = hud->ScaleFactor();
    EXPECT_GE(control.ScreenRect.Width / s, 119.9f) << control.Name;
    EXPECT_GE(control.ScreenRect.Height / s, 119.9f) << control.Name;
  }
}

}  // namespace
}  // namespace tinfold::game::view
