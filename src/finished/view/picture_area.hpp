#pragma once

#include <memory>

#include "controls/multi_touch_scroll_rect.hpp"
#include "finished/picture_zoom.hpp"
#include "finished/view_data.hpp"
#include "platform/graphics.hpp"
#include "ui/component.hpp"
#include "ui/graphic.hpp"

namespace tinfold::finished {

// The zoomable picture area of the completed and shape screens, on the body object:
// a one-finger scroll area over a clipped viewport whose content is the picture box
// (Width × Height local units, scaled between the fit and ScaleMax). Two fingers on
// the picture pinch; the desktop wheel zooms too. Slow drifts stop at once.
class PictureArea final : public ui::Component {
 public:
  // Builds the viewport, the picture box and the scroll control under `body`.
  static PictureArea& Build(ui::SceneObject& body);

  // Sizes the picture box, fits it, shows it and refreshes the viewport.
  void SetPicture(const ViewData& view, std::shared_ptr<platform::Texture> index,
                  platform::Material material);
  ui::RawImage& Picture() const { return *picture; }
  const PictureZoom& Zoom() const { return zoom; }
  void Scale(float scale);

 protected:
  void Update(double dt) override;

 private:
  void RefreshViewport();
  void Pinch();
  void Wheel();

  controls::MultiTouchScrollRect* scroll = nullptr;
  ui::SceneObject* viewport = nullptr;
  ui::SceneObject* content = nullptr;
  ui::RawImage* picture = nullptr;
  PictureZoom zoom;
  bool ready = false;
  ui::Vec2 fittedTo;  // the area's size when the picture was last fitted
};

}  // namespace tinfold::finished
