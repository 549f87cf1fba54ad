/*
 * Builds one tab of the category bar and keeps its two faces in step with its toggle. Create makes
 * the controls with blank labels, and Initialize must follow it to supply the text, the group and
 * the callback. The listener added there shows or hides the plain face, while the accent pill is
 * handed to the toggle as its Checkmark. The category key is kept as given for the callback, and
 * only the labels and the control name are reworked from it.
 */
#include "lobby/view/category_toggle.hpp"

#include <cctype>

#include "ui/graphic.hpp"
#include "ui/scene_object.hpp"
#include "ui/skin.hpp"
#include "ui/text.hpp"
#include "ui/toggle.hpp"
#include "ui/widgets.hpp"
#include "util/category_name.hpp"

namespace tinfold::lobby {

float CategoryToggle::WidthFor(const std::string& text) {
  // About half an em a letter at the tab's font size, plus the pill's rounding.
  return 120.0f + 27.0f * static_cast<float>(text.size());
}

// "*NEW*" skips the marks, finds a run with no small letter and gives "CategoryNewToggle". A
// category with no ASCII letter or digit gives plain "CategoryToggle", and keys that differ only
// in their marks share a name.
std::string CategoryToggle::ControlNameFor(const std::string& category) {
  // Words are runs of ASCII letters and digits; a word in capitals ("NEW") is written
  // as any other ("New"), mixed case is kept ("MyArt").
  std::string name = "Category";
  std::size_t i = 0;
  while (i < category.size()) {
    // The cast matters: isalnum is undefined for a negative char, which a UTF-8 byte can be.
    if (!std::isalnum(static_cast<unsigned char>(category[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    bool hasLower = false;
    while (end < category.size() && std::isalnum(static_cast<unsigned char>(category[end]))) {
      hasLower = hasLower || std::islower(static_cast<unsigned char>(category[end]));
      ++end;
    }
    for (std::size_t k = i; k < end; ++k) {
      const auto c = static_cast<unsigned char>(category[k]);
      name += static_cast<char>(k == i ? std::toupper(c) : hasLower ? c : std::tolower(c));
    }
    i = end;
  }
  return name + "Toggle";
}

std::string CategoryToggle::LabelFor(const std::string& category) {
  return content::CategoryName(category);
}

CategoryToggle& CategoryToggle::Create(ui::SceneObject& parent, float width) {
  ui::SceneObject& object = parent.CreateChild("Category");
  object.Rect().SizeDelta = {width, Height};
  auto& hit = object.AddComponent<ui::Image>();
  hit.Tint = {1, 1, 1, 0};  // the touch area of the tab
  auto& self = object.AddComponent<CategoryToggle>();

  ui::Image& off = ui::widgets::Panel(object, "Normal", {width, Height}, {1, 1, 1, 0}, 60, false);
  // Neither face takes touches, so the clear image over the whole tab gets them whichever face is
  // showing.
  off.RaycastTarget = false;
  off.Owner().Rect().Stretch();
  self.normalLabel = &ui::widgets::Label(off.Owner(), "Label", "", 50, ui::Skin::MutedText);
  self.normalLabel->Owner().Rect().Stretch();

  ui::Image& on = ui::widgets::Panel(object, "Active", {width, Height}, ui::Skin::Accent, 60, true);
  on.RaycastTarget = false;
  on.Owner().Rect().Stretch(6);
  self.activeLabel = &ui::widgets::Label(on.Owner(), "Label", "", 50, ui::Skin::AccentText);
  self.activeLabel->Bold = true;
  self.activeLabel->Owner().Rect().Stretch();

  self.normal = &off.Owner();
  self.active = &on.Owner();
  self.toggle = &object.AddComponent<ui::Toggle>();
  self.toggle->Checkmark = self.active;
  self.toggle->TargetGraphic = &hit;
  return self;
}

void CategoryToggle::Initialize(const std::string& text, ui::ToggleGroup& group,
                                std::function<void(const std::string&)> onSelected) {
  label = text;
  Owner().Name = ControlNameFor(text);
  normalLabel->SetText(LabelFor(text));
  activeLabel->SetText(LabelFor(text));
  selected = std::move(onSelected);
  // Joining the group can turn the toggle on. The listener is not attached yet, so the callback
  // does not run for that; the last two lines set the faces to match, and the library page tells
  // its controller itself.
  toggle->SetGroup(&group);
  toggle->OnValueChanged.AddListener([this](bool isOn) {
    normal->SetActive(!isOn);
    if (isOn && selected) selected(label);
  });
  normal->SetActive(!toggle->IsOn());
  active->SetActive(toggle->IsOn());
}

}  // namespace tinfold::lobby
