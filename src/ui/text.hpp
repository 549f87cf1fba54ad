#pragma once

#include <memory>
#include <string>

#include "platform/graphics.hpp"
#include "ui/graphic.hpp"
#include "ui/skin.hpp"

namespace tinfold::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A rich text (<b>, <i>, <color=…>, <size=…>) set inside the object's rectangle.
// It is rendered at the pixel size it appears on screen, so scaled screens keep
// sharp letters, and rendered again only when the text, its style or its scale change.
class Text : public Graphic {
 public:
  Text() { RaycastTarget = false; }

  std::string Content;
  float FontSize = 56;  // local units
  platform::Font Face = platform::Font::Screen;
  Color TextColor = Skin::TextColor;
  bool Bold = false;
  bool Wrap = false;  // wrap at the rectangle's width
  // A line wider than the rectangle is set smaller until it fits (not with Wrap), so a
  // text in a fixed slot never runs into its neighbour.
  bool ShrinkToFit = false;
  TextAnchor Anchor = TextAnchor::MiddleCenter;

  void SetText(std::string text) { Content = std::move(text); }

  // The text's size in local units with the current settings (Wrap: within the width).
  Vec2 PreferredSize();
  Vec2 PreferredSize(const std::string& text);
  // The font size (local units) the content is set in: FontSize, or smaller with
  // ShrinkToFit when it would not fit the rectangle's width.
  float FittedFontSize();

  void Draw(DrawContext& ctx) override;

 private:
  platform::TextStyle StyleAt(float pixelScale, float widthLocal) const;
  // The factor (at most 1) that fits the content in `widthPixels` at `style`.
  float FitFactor(platform::Graphics& graphics, const platform::TextStyle& style,
                  float widthPixels);

  std::string fitText;
  platform::TextStyle fitStyle;
  float fitWidth = -1;
  float fitFactor = 1;

  std::shared_ptr<platform::Texture> texture;
  std::string renderedText;
  platform::TextStyle renderedStyle;
  Vec2 renderedSize;
};

}  // namespace tinfold::ui
