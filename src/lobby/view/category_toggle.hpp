#pragma once

#include <functional>
#include <string>

#include "ui/component.hpp"

namespace tinfold::ui {
class SceneObject;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace tinfold::ui

namespace tinfold::lobby {

// One tab of the library's category bar: a toggle of the bar's group with a plain label
// while off and an accent pill while on.
class CategoryToggle final : public ui::Component {
 public:
  static constexpr float Height = 120;

  // Builds the tab's controls under `parent`; the tab is `width` units wide.
  static CategoryToggle& Create(ui::SceneObject& parent, float width);
  // The tab's control name: "Category", the category in upper camel case, "Toggle"
  // ("Food & drink" -> "CategoryFoodDrinkToggle").
  static std::string ControlNameFor(const std::string& category);
  // What the tab shows for a category key: the marks around it dropped and a word in
  // capitals written as a word ("*NEW*" -> "New"); the key itself stays as it is.
  static std::string LabelFor(const std::string& category);
  // The width a tab needs for `text`.
  static float WidthFor(const std::string& text);

  // Both labels show LabelFor(`text`); `onSelected(text)` runs when the tab turns on.
  void Initialize(const std::string& text, ui::ToggleGroup& group,
                  std::function<void(const std::string&)> onSelected);
  ui::Toggle& Toggle() const { return *toggle; }

 private:
  ui::Toggle* toggle = nullptr;
  ui::SceneObject* normal = nullptr;
  ui::SceneObject* active = nullptr;
  ui::Text* normalLabel = nullptr;
  ui::Text* activeLabel = nullptr;
  std::string label;
  std::function<void(const std::string&)> selected;
};

}  // namespace tinfold::lobby
