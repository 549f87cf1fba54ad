/*
 * Walks the scene that has the input and lists the controls a user could see and use, then finds
 * or presses one by name. Walk passes fade, interactability and clip down by value, so a parent
 * limits its subtree without affecting siblings. The results hold plain pointers into the scene,
 * so use them before its objects can go away.
 */
#include "ui/control_query.hpp"

#include <optional>

#include "ui/canvas_group.hpp"
#include "ui/selectable.hpp"
#include "ui/stage.hpp"

namespace tinfold::ui {

namespace {
void Walk(SceneObject& o, float alpha, bool interactable, std::optional<platform::RectF> clip,
          platform::RectF screen, std::vector<ControlInfo>& out) {
  if (!o.ActiveSelf() || o.IsDestroyed()) return;
  if (auto* g = o.GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled()) {
    alpha *= g->Alpha;
    interactable = interactable && g->Interactable && g->BlocksRaycasts;
  }
  // Fades multiply down the tree: 0.1 inside 0.05 gives 0.005, which drops the whole subtree.
  if (alpha <= 0.01f) return;
  if (auto* m = o.GetComponent<RectMask>(); m && m->IsActiveAndEnabled()) {
    clip = Intersect(clip, o.Rect().ScreenRect());
  }
  if (interactable) {
    for (const auto& c : o.Components()) {
      auto* s = dynamic_cast<Selectable*>(c.get());
      if (!s || !s->IsInteractable()) continue;
      auto box = Intersect(Intersect(clip, screen), o.Rect().ScreenRect());
      // Intersect clamps sizes at 0, so a control outside the clip or the screen ends up here.
      if (box->Width <= 0 || box->Height <= 0) continue;
      out.push_back({o.Name, s->KindName(), *box, &o, s});
      break;
    }
  }
  for (const auto& child : o.Children()) Walk(*child, alpha, interactable, clip, screen, out);
}
}  // namespace

std::vector<ControlInfo> ListControls(Stage& stage) {
  std::vector<ControlInfo> out;
  Scene* scene = stage.Scenes().InputScene();
  if (!scene) return out;
  const Vec2 size = stage.ScreenSize();
  Walk(scene->Root(), 1, true, std::nullopt, {0, 0, size.X, size.Y}, out);
  return out;
}

std::optional<ControlInfo> FindControl(Stage& stage, std::string_view name) {
  auto list = ListControls(stage);
  // Later entries are drawn on top, so searching backwards finds the topmost of several controls
  // sharing a name.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->Name == name) return *it;
  }
  return std::nullopt;
}

bool PressControl(Stage& stage, std::string_view name) {
  auto control = FindControl(stage, name);
  if (!control) return false;
  control->Control->Press();
  return true;
}

}  // namespace tinfold::ui
