// The two looks: which one a choice gives, and numbers that stay readable on the cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ui/skin.hpp"

namespace tinfold::ui {
namespace {

double Linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(double grey) {
  return Linear(grey);
}
double Luminance(const Color& c) {
  return 0.2126 * Linear(c.R) + 0.7152 * Linear(c.G) + 0.0722 * Linear(c.B);
}
double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class ThemeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Skin::SystemPrefersDark = false;
    Skin::Use(LightTheme);
  }
};

TEST_F(ThemeTest, TheChoiceFollowsTheDesktopOnlyWhenItIsSystem) {
  struct Case {
    ThemeChoice Choice;
    bool DesktopDark, Dark;
  } cases[] = {{ThemeChoice::System, false, false},
               {ThemeChoice::System, true, true},
               {ThemeChoice::Light, true, false},
               {ThemeChoice::Dark, false, true}};
  for (const auto& c : cases) {
    Skin::SystemPrefersDark = c.DesktopDark;
    Skin::Use(c.Choice);
    EXPECT_EQ(Skin::Current.Dark, c.Dark) << static_cast<int>(c.Choice) << c.DesktopDark;
    // The toolkit's own colours follow the look.
    const Theme& expected = c.Dark ? NightTheme : LightTheme;
    EXPECT_EQ(Skin::Background, expected.Background);
    EXPECT_EQ(Skin::TextColor, expected.TextColor);
  }
}

// Numbers are read in paint mode, on the grey layer faded over the background: from the
// grey of a black colour to that of a white one, they keep 4.5 : 1 in both looks.
TEST_F(ThemeTest, CellNumbersKeepTheirContrastOnEveryUnpaintedGrey) {
  for (const Theme* theme : {&LightTheme, &NightTheme}) {
    SCOPED_TRACE(theme->Dark ? "dark" : "light");
    const double ink = Luminance(theme->CellInk);
    for (double luminance = 0; luminance <= 1.0; luminance += 0.125) {
      const double open = theme->OpenBase + theme->OpenRange * luminance;
      const double shown =
          Theme::PaintGreyAlpha * open + (1 - Theme::PaintGreyAlpha) * theme->Background.R;
      EXPECT_GE(Contrast(ink, Luminance(shown)), 4.5) << luminance;
    }
    // Text on panels and on the background, and white on the accent.
    for (const Color& surface : {theme->Panel, theme->Background}) {
      EXPECT_GE(Contrast(Luminance(theme->TextColor), Luminance(surface)), 7.0);
    }
    EXPECT_GE(Contrast(Luminance(theme->AccentText), Luminance(theme->Accent)), 4.0);
  }
}

}  // namespace
}  // namespace tinfold::ui
