#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lobby/lobby_services.hpp"
#include "lobby/picture_layout.hpp"
#include "lobby/picture_view_model.hpp"
#include "platform/graphics.hpp"
#include "platform/task.hpp"
#include "util/signal.hpp"

namespace tinfold::lobby {

class PicturesView;

// What a picture button shows; the view mirrors it onto its controls whenever
// PictureButton::Revision() has moved on.
struct PictureButtonLook {
  std::array<bool, 3> LevelBadges{};  // easy, normal, hard
  bool NewBadge = false;
  bool DoneBadge = false;
  bool Information = false;   // the painted counter of catalogue pictures
  bool DeleteButton = false;  // imported pictures only
  std::string PaintedText = "0";
  // The share of a started picture's cells painted, in whole percent; none when the
  // picture is not started or its progress has not been read.
  std::optional<int> Progress;
  platform::Color ImageColor{1, 1, 1, 0};
  std::shared_ptr<platform::Texture> ImageTexture;
};

// One pooled button of a picture grid. It is reassigned to whichever slot comes into
// view (Init) and loads its thumbnail when the grid gives it its turn (LoadAsync).
class PictureButton {
 public:
  static constexpr platform::Color Transparent{1, 1, 1, 0};
  static constexpr platform::Color Opaque{1, 1, 1, 1};
  static constexpr const char* ConfirmTitle = "Are you sure?";
  static constexpr const char* ConfirmDescription = "Are you sure you want to remove this photo?";

  PictureButton(PicturesView& grid, LobbyServices& services);
  PictureButton(const PictureButton&) = delete;
  PictureButton& operator=(const PictureButton&) = delete;

  // The position of the shown name in the grid's display order; −1 when unassigned.
  int ID = -1;

  void Init(int id, const std::string& pictureName, const PictureViewModel& model);
  void Reset();
  // Visible, assigned and without a thumbnail.
  bool IsNeedLoad() const { return active && ID >= 0 && !texture; }
  // Reads and decodes `file` of the data folder; `onSuccess` runs when the attempt is
  // over, whatever its outcome. A thumbnail that arrives after the button was given to
  // another picture is dropped.
  void LoadAsync(int id, const std::string& file, std::function<void()> onSuccess);

  void SetPos(Vector2 position);
  Vector2 GetPos() const { return pos; }
  // The slot size, times the content scale told to Scale().
  void SetSize(Vector2 size);
  Vector2 GetSize() const { return size; }
  void SetActive(bool isActive);
  bool Active() const { return active; }
  // The content's scale (x, y): the button takes the reciprocal for itself so that its
  // contents keep their natural size, and scales every slot size by it instead.
  void Scale(Vector2 contentScale);
  Vector2 OwnScale() const { return ownScale; }

  void OnOpenClick();
  void OnDeleteClick();
  void OnSocialLoaded();

  const std::string& PictureName() const { return pictureName; }
  const std::shared_ptr<platform::Texture>& Texture() const { return texture; }
  const PictureButtonLook& Look() const { return look; }
  // Moves on with every change of what the button shows or where it is.
  unsigned Revision() const { return revision; }
  // The last read of the thumbnail of the current picture failed (game time of it).
  bool LoadFailed() const { return loadFailed; }
  double LoadFailedAt() const { return loadFailedAt; }

 private:
  void Touch() { ++revision; }
  void RefreshPainted();
  void OpenPaintPicture();
  void OpenViewPicture();
  void Accept(int id, std::shared_ptr<platform::Texture> loaded);
  platform::Task<void> Loading(int id, std::string file, std::string name,
                               std::function<void()> done);

  PicturesView& grid;
  LobbyServices& services;
  std::string pictureName;
  bool started = false;
  std::int64_t cellCount = 0;
  std::shared_ptr<platform::Texture> texture;
  Vector2 pos;
  Vector2 size;
  Vector2 ownScale{1, 1};
  Vector2 sizeScale{1, 1};
  bool active = true;
  bool loadFailed = false;
  double loadFailedAt = 0;
  unsigned revision = 0;
  PictureButtonLook look;
  content::Subscription socialSubscription;
  content::AliveToken alive;
  std::vector<platform::FlowHandle> loads;  // last: pending reads see the button gone first
};

}  // namespace tinfold::lobby
