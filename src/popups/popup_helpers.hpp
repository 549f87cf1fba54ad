#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "popups/parameters_holder.hpp"
#include "screens/screen_names.hpp"
#include "ui/scene.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::popups {

// Opens and closes popups (scenes loaded on top of the current one) and carries
// arguments through the single pending parameters object. Screens are opened through
// screens::ScreenOpener (StageOpener here); receivers take their arguments here.
class PopupHelpers {
 public:
  PopupHelpers() = delete;

  // Loads `name` on top; once loaded it becomes the active scene with the input.
  static void Show(ui::SceneManager& scenes, std::string_view name);
  // Unloads the active scene (the popup with the input); afterwards the scene that
  // is active then gets the input.
  static void Close(ui::SceneManager& scenes);
  // Hit-testing on for `scene` only; `scene` becomes the active scene.
  static void SetSceneActive(ui::SceneManager& scenes, ui::Scene& scene);

  // The object tagged "Params", while a scene or popup has not yet taken its arguments.
  static ui::SceneObject* PendingParameters(ui::SceneManager& scenes) {
    return scenes.FindWithTag(screens::ScreenNames::ParamsTag);
  }
  // The object tagged "Services" (its component holds the service container).
  static ui::SceneObject* ServicesObject(ui::SceneManager& scenes) {
    return scenes.FindWithTag(screens::ScreenNames::ServicesTag);
  }

  // Creates the parameters object in the active scene, or nothing (nullptr) while
  // another one is pending: a second request is dropped, there is no queue.
  template <class T>
  static T* CreateParameters(ui::SceneManager& scenes);

  // The receiver's side, on wake-up: copies the arguments and destroys the object,
  // so the next scene or popup can be opened. None when there is no parameters
  // object or it carries another class (a stale object is removed all the same, so
  // it cannot block every later opening).
  template <class T>
  static std::optional<T> TakeParameters(ui::SceneManager& scenes);

  // For the full scenes that fall back to "Loading": the arguments, or none after
  // starting the load of "Loading" (no parameters, wrong class or no services).
  template <class T>
  static std::optional<T> TakeSceneParameters(ui::SceneManager& scenes) {
    auto params = TakeParameters<T>(scenes);
    if (!params || !ServicesObject(scenes)) {
      scenes.LoadScene(screens::ScreenNames::LoadingScene);
      return std::nullopt;
    }
    return params;
  }
};

template <class T>
T* PopupHelpers::CreateParameters(ui::SceneManager& scenes) {
  if (PendingParameters(scenes)) return nullptr;
  ui::Scene* scene = scenes.ActiveScene();
  ui::SceneObject& root = scene ? scene->Root() : scenes.Persistent().Root();
  ui::SceneObject& object = root.CreateChild(T::ClassName);
  object.AddTag(screens::ScreenNames::ParamsTag);
  return &object.AddComponent<ParametersHolder<T>>().Value;
}

template <class T>
std::optional<T> PopupHelpers::TakeParameters(ui::SceneManager& scenes) {
  ui::SceneObject* object = PendingParameters(scenes);
  if (!object) return std::nullopt;
  std::optional<T> out;
  if (auto* holder = object->GetComponent<ParametersHolder<T>>()) out = holder->Value;
  object->Destroy();
  return out;
}

}  // namespace tinfold::popups
