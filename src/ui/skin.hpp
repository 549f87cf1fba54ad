#pragma once

#include <memory>

#include "platform/graphics.hpp"
#include "ui/draw_context.hpp"

namespace tinfold::ui {

// The look of the toolkit: the palette of the screens and the generated textures
// that draw rounded panels and their soft shadows without special shaders (nine
// slices of one small RGBA texture each).
// The colours of one look of the screens, by role.
struct Theme {
  bool Dark = false;
  Color Background;  // behind everything, and the picture's surroundings
  Color Panel;       // cards, bars and white buttons
  Color Accent;      // the one accent colour: selection, main buttons
  Color AccentText;  // text on the accent
  Color TextColor;
  Color MutedText;
  Color ShadowColor;
  Color Quiet;       // tracks, rims, switches when off: a step away from the panels
  Color SoftAccent;  // a faint accent: secondary buttons, chosen items
  Color Dot;         // page dots and stars that are off
  Color Backdrop;    // the veil behind a popup
  Color CellInk;     // the numbers on unpainted cells
  Color Grid;        // the lines between cells
  // An unpainted cell's grey: OpenBase + OpenRange × the luminance of its colour.
  float OpenBase = 0.55f;
  float OpenRange = 0.45f;
  // The grey layer's opacity in paint mode, over the background: what the numbers are
  // read on.
  static constexpr float PaintGreyAlpha = 0.6f;
};

// Calm, bright and friendly: light backgrounds, one accent colour.
inline constexpr Theme LightTheme{false,
                                  {0.97f, 0.96f, 0.99f, 1},
                                  {1, 1, 1, 1},
                                  {0.36f, 0.42f, 0.96f, 1},
                                  {1, 1, 1, 1},
                                  {0.20f, 0.20f, 0.25f, 1},
                                  {0.55f, 0.56f, 0.62f, 1},
                                  {0.10f, 0.10f, 0.25f, 0.16f},
                                  {0.86f, 0.87f, 0.92f, 1},
                                  {0.90f, 0.92f, 1.0f, 1},
                                  {0.78f, 0.79f, 0.86f, 1},
                                  {0.12f, 0.12f, 0.22f, 0.35f},
                                  {0.2f, 0.2f, 0.2f, 1},
                                  {0.2f, 0.2f, 0.2f, 0.28f},
                                  0.55f,
                                  0.45f};
// Designed for the dark, not inverted: deep blue-grey surfaces a step apart, light text,
// the same accent (white on it keeps its contrast), unpainted cells in dark greys under
// light numbers.
inline constexpr Theme NightTheme{true,
                                  {0.09f, 0.10f, 0.14f, 1},
                                  {0.16f, 0.17f, 0.23f, 1},
                                  {0.36f, 0.42f, 0.96f, 1},
                                  {1, 1, 1, 1},
                                  {0.91f, 0.92f, 0.95f, 1},
                                  {0.62f, 0.64f, 0.72f, 1},
                                  {0, 0, 0, 0.45f},
                                  {0.27f, 0.28f, 0.36f, 1},
                                  {0.21f, 0.24f, 0.40f, 1},
                                  {0.35f, 0.37f, 0.46f, 1},
                                  {0, 0, 0.02f, 0.55f},
                                  {0.90f, 0.90f, 0.92f, 1},
                                  {0.85f, 0.87f, 0.95f, 0.16f},
                                  0.13f,
                                  0.24f};

// The player's choice of look: the desktop's, or one of the two.
enum class ThemeChoice { System = 0, Light = 1, Dark = 2 };

class Skin {
 public:
  // The look in force. Screens read these as they build, so a change of look takes
  // effect on the screens built after it (the lobby is rebuilt when the player
  // switches).
  static inline Theme Current = LightTheme;
  // The colours every screen uses, by their old names: views of Current.
  static inline const Color& Background = Current.Background;
  static inline const Color& Panel = Current.Panel;
  static inline const Color& Accent = Current.Accent;
  static inline const Color& AccentText = Current.AccentText;
  static inline const Color& TextColor = Current.TextColor;
  static inline const Color& MutedText = Current.MutedText;
  static inline const Color& ShadowColor = Current.ShadowColor;
  // Whether the desktop asks for dark screens, found once at start.
  static inline bool SystemPrefersDark = false;

  static void Use(const Theme& theme) { Current = theme; }
  static void Use(ThemeChoice choice) {
    const bool dark =
        choice == ThemeChoice::Dark || (choice == ThemeChoice::System && SystemPrefersDark);
    Use(dark ? NightTheme : LightTheme);
  }
  // Touch targets are at least this many design units across.
  static constexpr float MinTouchSize = 120;

  explicit Skin(platform::Graphics* graphics) : graphics(graphics) {}

  // Null without graphics (logic tests).
  std::shared_ptr<platform::Texture> White();
  std::shared_ptr<platform::Texture> Rounded();
  std::shared_ptr<platform::Texture> Shadow();
  std::shared_ptr<platform::Texture> Circle() { return Rounded(); }

  // A rounded rectangle of `radius` local units filled with `tint`.
  void DrawRounded(const DrawContext& ctx, const Rect& rect, float radius, Color tint);
  // A soft shadow under a rounded rectangle, spread `blur` local units beyond it. With
  // `coveredBy` (an opaque rounded rectangle of the same radius drawn next, over it),
  // the part of the shadow that rectangle hides is not drawn.
  void DrawShadow(const DrawContext& ctx, const Rect& rect, float radius, float blur, Color tint,
                  const Rect* coveredBy = nullptr);

  // Size in texels of the generated textures and of their corner slice.
  static constexpr int TextureSize = 128;

 private:
  void DrawNine(const DrawContext& ctx, const std::shared_ptr<platform::Texture>& texture,
                const Rect& rect, float corner, Color tint, bool withMiddle = true);
  std::shared_ptr<platform::Texture> Make(bool shadow);

  platform::Graphics* graphics;
  std::shared_ptr<platform::Texture> white, rounded, shadow;
};

}  // namespace tinfold::ui
