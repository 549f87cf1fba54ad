#pragma once

#include <functional>
#include <string>

#include "picture/color.hpp"
#include "platform/frame_scheduler.hpp"
#include "ui/component.hpp"
#include "ui/scene_object.hpp"
#include "ui/text.hpp"

namespace tinfold::game::view {

// The pixel gift hint over the picture while a pixel gift waits for its tap. Its
// close button ("GiftHintCloseButton") cancels the gift.
class Gift123Info final : public ui::Component {
 public:
  static constexpr ui::Vec2 Size{1120, 300};

  // Builds the panel under its object with the text and plays its entry.
  void Build(const std::string& text, std::function<void()> onClose);
  ui::Text* text = nullptr;
};

// The colour gift notice: "Filled n cells of color #k" on the colour, in the
// contrasting grey; it removes itself after LifeSeconds.
class Gift4Info final : public ui::Component {
 public:
  static constexpr ui::Vec2 Size{1000, 200};
  static constexpr double LifeSeconds = 2.0;

  void Build(const std::string& text, picture::PaletteColor background);
  ui::Text* text = nullptr;

 private:
  platform::ScheduleHandle removal;
};

// A one-line notice that a save failed, under the header; it catches no touch and
// removes itself after LifeSeconds, so play goes on under it.
class SaveNotice final : public ui::Component {
 public:
  static constexpr ui::Vec2 Size{1160, 130};
  static constexpr double LifeSeconds = 6.0;

  void Build(const std::string& text);
  ui::Text* text = nullptr;

 private:
  platform::ScheduleHandle removal;
};

}  // namespace tinfold::game::view
