/*
 * Feeds tagged text to ParseRichText and compares the whole list of runs it gives, then checks
 * ParseColor by itself. The table pairs each input with its expected runs in text order, and a
 * failing row prints its input. Wrong markup is expected back as plain text, never as an error.
 */
#include "platform/sdl/rich_text.hpp"

#include <gtest/gtest.h>

namespace tinfold::platform::sdl {
namespace {

struct Case {
  const char* Text;
  std::vector<TextRun> Runs;
};

Color Rgb(float r, float g, float b) {
  return {r, g, b, 1};
}

// A colour or size that no tag has set is nullopt, not a default value, so a row states outright
// whether a tag gave it.
TextRun R(std::string text, bool bold = false, bool italic = false,
          std::optional<Color> color = std::nullopt, std::optional<float> size = std::nullopt) {
  TextRun run;
  run.Text = std::move(text);
  run.Bold = bold;
  run.Italic = italic;
  run.RunColor = color;
  run.Size = size;
  return run;
}

class ParseRichTextTest : public testing::TestWithParam<Case> {};

TEST_P(ParseRichTextTest, GivesRuns) {
  const auto& c = GetParam();
  EXPECT_EQ(ParseRichText(c.Text), c.Runs) << c.Text;
}

// Closing an inner colour returns to the outer one: in the nested row a is red, b is blue and c is
// red again. An unclosed but valid tag still applies up to the end of the text, as in the row with
// "open".
INSTANTIATE_TEST_SUITE_P(
    Tags, ParseRichTextTest,
    testing::Values(Case{"plain", {R("plain")}},
                    Case{"a <b>bold</b> word", {R("a "), R("bold", true), R(" word")}},
                    Case{"<b><i>both</i></b>", {R("both", true, true)}},
                    Case{"<color=#ff0000>red</color>", {R("red", false, false, Rgb(1, 0, 0))}},
                    Case{"<color=#00ff0080>x</color>",
                         {R("x", false, false, Color{0, 1, 0, 128 / 255.0f})}},
                    Case{"<color=white>w</color>", {R("w", false, false, Rgb(1, 1, 1))}},
                    Case{"<COLOR=Red>r</color>", {R("r", false, false, Rgb(1, 0, 0))}},
                    Case{"<color=#ff0000>a<color=#0000ff>b</color>c</color>",
                         {R("a", false, false, Rgb(1, 0, 0)), R("b", false, false, Rgb(0, 0, 1)),
                          R("c", false, false, Rgb(1, 0, 0))}},
                    Case{"<size=20>s</size>", {R("s", false, false, std::nullopt, 20.0f)}},
                    // Not tags: kept as written.
                    Case{"1 < 2 > 0", {R("1 < 2 > 0")}}, Case{"<u>x</u>", {R("<u>x</u>")}},
                    Case{"<color=#12>x", {R("<color=#12>x")}}, Case{"</b>x", {R("</b>x")}},
                    Case{"<b>open", {R("open", true)}}, Case{"tail <", {R("tail <")}},
                    Case{"", {}}));

TEST(ParseColorTest, AcceptsHexAndNamesOnly) {
  // Each pair of digits is divided by 255: 0x33 is 51, and 51 / 255 = 0.2.
  EXPECT_EQ(ParseColor("#336699"), (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(ParseColor("grey"), ParseColor("gray"));
  // Five digits are refused, not padded.
  EXPECT_FALSE(ParseColor("#33669"));
  EXPECT_FALSE(ParseColor("#zz6699"));
  EXPECT_FALSE(ParseColor("notacolour"));
}

}  // namespace
}  // namespace tinfold::platform::sdl
