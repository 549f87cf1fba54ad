#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "finished/finished_services.hpp"
#include "finished/shape_colors.hpp"
#include "finished/shape_masks.hpp"
#include "finished/view_data.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/task.hpp"
#include "util/signal.hpp"

namespace tinfold::finished {

class IShapeView {
 public:
  virtual ~IShapeView() = default;
  virtual void BodyActive() = 0;
  // One frame after BodyActive: the picture and one number button per palette colour,
  // labelled NumberLabel::Text(i) in NumberLabel::For(colour).
  virtual void Show(const ViewData& view, const ShapeColors& colors) = 0;
  // The material's "_Shape" becomes the mask of `shape`.
  virtual void ApplyShape(ShapeKind shape) = 0;
  // The palette image changed: applied and set again as "_Palette".
  virtual void ApplyPalette(const ShapeColors::PaletteImage& texels) = 0;
  // Number button ix repaints itself in `color` (UpdateColor).
  virtual void UpdateNumber(std::size_t ix, const picture::PaletteColor& color) = 0;
  virtual void ShowShareResult(const ShareOutcome& outcome) = 0;
};

// The shape screen's logic: the chosen shape, the recolouring through the colour picker,
// reset, sharing what is shown, and the way back. Nothing of it is stored.
class ShapeController {
 public:
  ShapeController(FinishedServices services, std::string pictureName, IShapeView& view);

  const std::string& PictureName() const { return pictureName; }
  const std::optional<finished::ViewData>& ViewData() const { return viewData; }
  // Empty until the view record is loaded.
  const std::optional<ShapeColors>& Colors() const { return colors; }
  ShapeKind Shape() const { return shape; }

  void Start();
  void OnShapeClick(std::size_t id);
  void OnNumberClick(std::size_t ix);
  void OnResetClick();
  void OnShareClick();
  void OnBackClick();

 private:
  // Loads the record, shows the body, and the picture on the next frame.
  platform::Task<void> Load();
  void Recolored(std::size_t ix, const picture::PaletteColor& color);

  FinishedServices services;
  std::string pictureName;
  IShapeView& view;
  std::optional<finished::ViewData> viewData;
  std::optional<ShapeColors> colors;
  // The shape the material starts with until the first choice.
  ShapeKind shape = ShapeKind::Square;
  content::AliveToken alive;
  platform::FlowHandle loading;  // last: stopped before the members it uses go
};

}  // namespace tinfold::finished
