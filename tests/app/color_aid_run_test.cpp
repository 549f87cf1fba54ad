// The colour aid seen as a colour-blind player sees it: the game's own screenshots of a
// marked colour, with the aid and without, run through the simulations of protanopia,
// deuteranopia and tritanopia (the full-severity matrices of Machado, Oliveira and
// Fernandes, 2009, in linear RGB).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "codec/png_decoder.hpp"
#include "platform/desktop/sqlite_preferences.hpp"
#include "program_run_test.hpp"

namespace tinfold::testing {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
  const char* Name;
  Matrix M;
};

constexpr Vision Visions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

double Linear(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance of a pixel as the vision sees it.
double Luminance(const std::uint8_t* rgb, const Matrix& m) {
  const double in[3] = {Linear(rgb[0]), Linear(rgb[1]), Linear(rgb[2])};
  double out[3];
  for (int r = 0; r < 3; ++r) {
    out[r] = std::clamp(m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2], 0.0, 1.0);
  }
  return 0.2126 * out[0] + 0.7152 * out[1] + 0.0722 * out[2];
}

double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class ColorAidRun : public ProgramRunTest {
 protected:
  // The first imported picture with its first colour marked, after the mark's pulse.
  imageutil::RgbImage Shot(bool colorAid, bool dark) {
    if (colorAid || dark) {
      auto preferences = platform::SqlitePreferences::Open(
          (root / "data" / platform::PreferencesFileName).string());
      if (!preferences) {
        ADD_FAILURE() << preferences.error().Message;
        return {};
      }
      if (colorAid) {
        EXPECT_TRUE((*preferences)->SetInt("cva", 1).has_value());
      }
      if (dark) {
        EXPECT_TRUE((*preferences)->SetInt("thm", 2).has_value());
      }
    }
    const fs::path shot = root / (colorAid ? "aid.png" : "plain.png");
    const int status =
        Run("wait 2\nexpect-scene Lobby\nopen-picture ipx_1\nwait 1\n"
            "press CloseButton\nwait 0.5\npress ColorButton1\nwait 3\n"
            "screenshot " +
            shot.string() + "\nquit\n");
    if (noScreen) return {};
    EXPECT_EQ(status, 0) << errors;
    auto image = codec::DecodePng(ReadBytes(shot), codec::RowOrder::TopDown);
    EXPECT_TRUE(image.has_value());
    return image ? *image : imageutil::RgbImage{};
  }
};

// The picture's body, between the header and the footer (the colour buttons, which gain
// their symbols, are below it): the aid's pixels are those it changed. Nine in ten of them
// stand 3 : 1 apart from the cell they cross, the contrast asked of the parts of a control,
// for every vision.
void ExpectStripesStandOut(const imageutil::RgbImage& plain, const imageutil::RgbImage& aid) {
  ASSERT_EQ(aid.Width, 1080);
  ASSERT_EQ(plain.Width, aid.Width);
  ASSERT_EQ(plain.Height, aid.Height);
  std::vector<std::size_t> stripes;
  for (int y = 220; y < 1560; ++y) {
    for (int x = 0; x < aid.Width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * aid.Width + x) * 3;
      const int change = (plain.Pixels[i] + plain.Pixels[i + 1] + plain.Pixels[i + 2]) -
                         (aid.Pixels[i] + aid.Pixels[i + 1] + aid.Pixels[i + 2]);
      if (std::abs(change) > 60) stripes.push_back(i);
    }
  }
  // The marked colour is a third of the cells; its stripes cover a good part of them.
  ASSERT_GT(stripes.size(), 20'000u);
  for (const Vision& vision : Visions) {
    SCOPED_TRACE(vision.Name);
    std::vector<double> contrasts;
    for (std::size_t i : stripes) {
      contrasts.push_back(
          Contrast(Luminance(&aid.Pixels[i], vision.M), Luminance(&plain.Pixels[i], vision.M)));
    }
    std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 10, contrasts.end());
    EXPECT_GE(contrasts[contrasts.size() / 10], 3.0);
  }
}

TEST_F(ColorAidRun, TheMarkedColourStandsOutForEveryKindOfColourVision) {
  // In each look, two runs from the same data folder: without the aid, then with it.
  const fs::path fresh = root / "fresh";
  fs::copy(root / "data", fresh, fs::copy_options::recursive);
  auto restore = [&] {
    fs::remove_all(root / "data");
    fs::copy(fresh, root / "data", fs::copy_options::recursive);
  };
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    const auto plain = Shot(false, dark);
    if (noScreen) GTEST_SKIP() << "no GL context";
    restore();
    ExpectStripesStandOut(plain, Shot(true, dark));
    restore();
  }
}

}  // namespace
}  // namespace tinfold::testing
