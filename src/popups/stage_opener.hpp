#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/graphics.hpp"
#include "screens/screen_opener.hpp"
#include "ui/scene.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::popups {

// The screen opener of the running game and the registry of its screens: the one place
// that loads scenes. A screen with arguments is registered with a builder that is handed
// them (`Register<GameParameters>`), which it passes on to its controller's constructor;
// the arguments wait here between Open and the load, and while they wait every other Open
// is refused, so there is no queue. One opener serves a stage: every screen it builds gets
// it by reference.
class StageOpener final : public screens::ScreenOpener {
 public:
  // Builds a screen of parameters class T; the arguments are none when the screen was
  // loaded without them (a screen then goes back to where it can start from).
  template <class T>
  using Builder = std::function<void(ui::Scene&, std::optional<T>)>;

  // `graphics` may be null (nothing to release).
  StageOpener(ui::SceneManager& scenes, platform::Graphics* graphics)
      : scenes(scenes), graphics(graphics) {}
  StageOpener(const StageOpener&) = delete;
  StageOpener& operator=(const StageOpener&) = delete;

  template <class T>
  void Register(Builder<T> build) {
    scenes.Register(
        T::Screen, [this, build = std::move(build)](ui::Scene& scene) { build(scene, Take<T>()); });
  }
  // A screen without arguments ("Lobby", "Loading", "Game Help").
  void Register(std::string name, ui::SceneFactory build) {
    scenes.Register(std::move(name), std::move(build));
  }
  bool IsRegistered(std::string_view name) const { return scenes.IsRegistered(name); }
  ui::SceneManager& Scenes() { return scenes; }

  bool Pending() const override { return pending.has_value(); }
  bool Open(screens::Parameters parameters) override;
  void LoadScene(std::string_view scene) override;
  void ShowPopup(std::string_view popup) override;
  void ClosePopup() override;
  void ReleaseUnusedAssets() override;

 private:
  bool Available(std::string_view name) const;
  void Show(std::string_view popup);
  // The arguments of T, handed over once; arguments of another class are stale (their
  // screen was never built) and go too, so they cannot block every later opening.
  template <class T>
  std::optional<T> Take() {
    std::optional<T> out;
    if (pending) {
      if (T* p = std::get_if<T>(&*pending)) out = std::move(*p);
      pending.reset();
    }
    return out;
  }

  ui::SceneManager& scenes;
  platform::Graphics* graphics;
  std::optional<screens::Parameters> pending;
};

}  // namespace tinfold::popups
