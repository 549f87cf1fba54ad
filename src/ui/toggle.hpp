#pragma once

#include <vector>

#include "ui/event.hpp"
#include "ui/selectable.hpp"

namespace tinfold::ui {

class ToggleGroup;
class SceneObject;

// An on/off control. Its Checkmark object is shown while it is on.
class Toggle : public Selectable {
 public:
  Event<bool> OnValueChanged;
  SceneObject* Checkmark = nullptr;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool value);
  // Sets the state without telling the listeners (a screen showing stored state).
  void SetIsOnWithoutNotify(bool value);

  ToggleGroup* Group() const { return group; }
  void SetGroup(ToggleGroup* newGroup);

  void OnPointerClick(const PointerEvent& e) override;
  const char* KindName() const override { return "toggle"; }
  void Press() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowCheckmark();

  bool isOn = false;
  ToggleGroup* group = nullptr;
};

// Keeps at most one of its toggles on (exactly one unless AllowSwitchOff).
class ToggleGroup : public Component {
 public:
  bool AllowSwitchOff = false;

  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  bool AnyTogglesOn() const;
  Toggle* ActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);
  const std::vector<Toggle*>& Toggles() const { return toggles; }

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  std::vector<Toggle*> toggles;
};

}  // namespace tinfold::ui
