#pragma once

#include <optional>
#include <string>

#include "ui/component.hpp"
#include "ui/scene_object.hpp"
#include "ui/text.hpp"

namespace tinfold::content {

class LoadingController;

// The loading screen: a body panel with the game's name, a footer panel with the
// status text and the progress bar. Laid out for 1280 × 2272 design units; body and
// footer are scaled uniformly by min(screen width / 1280, screen height / 2272) at
// the first frame.
class LoadingView final : public ui::Component {
 public:
  // The bar's length in design units: percent 1 moves its edge this far.
  static constexpr float BarLength = 1000;

  LoadingController* controller = nullptr;

  // Shows percent (0 to 1) and the status text at the next frame.
  void Status(float percent, std::string status);

  // What is shown now: the moving edge's offset (percent × BarLength) and the text.
  float BarOffset() const;
  const std::string& StatusText() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update(double dt) override;

 private:
  void Apply(float percent, const std::string& status);

  void Fit();

  ui::ObjectRef body, footer, bar;
  ui::Vec2 scaledFor;
  ui::Text* statusText = nullptr;
  struct Pending {
    float Percent;
    std::string Text;
    long long Frame;  // stage frame of the call
  };
  std::optional<Pending> pending;
  float shownPercent = 0;
};

}  // namespace tinfold::content
