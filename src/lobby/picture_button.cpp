#include "lobby/picture_button.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "codec/decode_image.hpp"
#include "engagement/analytics_events.hpp"
#include "lobby/pictures_view.hpp"
#include "picture/progress_file.hpp"
#include "platform/log.hpp"
#include "records/constants.hpp"
#include "util/abbreviate_number.hpp"

namespace tinfold::lobby {

namespace {

// What a button shows for bytes that are no image: a plain texture made before decoding,
// as the engine's image loader leaves it. Having a texture, the button is not retried.
std::shared_ptr<platform::Texture> Placeholder(const TextureFactory& textures) {
  imageutil::RgbImage blank{2, 2, std::vector<std::uint8_t>(2 * 2 * 3, 205)};
  return textures ? textures(blank) : nullptr;
}

int PaintedPercent(std::span<const std::uint8_t> marks) {
  if (marks.empty()) return 0;
  const auto painted = std::ranges::count_if(marks, [](std::uint8_t m) { return m != 0; });
  const auto total = static_cast<std::int64_t>(marks.size());
  // Whole percent, rounded down, so that 100 % means finished; a first cell shows 1 %.
  const auto percent = static_cast<int>(painted * 100 / total);
  return painted > 0 && percent == 0 ? 1 : percent;
}

}  // namespace

PictureButton::PictureButton(PicturesView& grid, LobbyServices& services)
    : grid(grid), services(services) {}

void PictureButton::SetPos(Vector2 position) {
  Touch();
  pos = position;
}

void PictureButton::SetActive(bool isActive) {
  Touch();
  active = isActive;
}

void PictureButton::SetSize(Vector2 slotSize) {
  Touch();
  size = {slotSize.X * sizeScale.X, slotSize.Y * sizeScale.Y};
}

void PictureButton::Scale(Vector2 contentScale) {
  Touch();
  ownScale = {1.0f / contentScale.X, 1.0f / contentScale.Y};
  sizeScale = contentScale;
}

void PictureButton::Reset() {
  Touch();
  ID = -1;
  texture.reset();
  look.ImageTexture.reset();
  look.Progress.reset();
  look.ImageColor = Transparent;
  loadFailed = false;
  socialSubscription.Cancel();
}

void PictureButton::Init(int id, const std::string& name, const PictureViewModel& model) {
  Reset();
  socialSubscription =
      services.RemoteData.OnSocialLoaded.Subscribe(alive.Guard([this] { OnSocialLoaded(); }));
  ID = id;
  pictureName = name;
  look.LevelBadges = {false, false, false};
  const bool imported = content::Constants::IsImportName(name);
  look.Information = !imported;
  look.DeleteButton = imported;
  if (!imported && model.Level >= 0 && model.Level <= 2) look.LevelBadges[model.Level] = true;
  RefreshPainted();
  look.NewBadge = model.IsNew;
  look.DoneBadge = model.IsCompleted;
  started = model.IsStarted;
  cellCount = model.CellCount;
}

void PictureButton::OnSocialLoaded() {
  Touch();
  RefreshPainted();
}

void PictureButton::RefreshPainted() {
  const content::PictureSocial* social =
      services.RemoteData.SocialData.PictureSocial.Find(pictureName);
  look.PaintedText = content::AbbreviateNumber(static_cast<float>(social ? social->paint : 0));
}

void PictureButton::LoadAsync(int id, const std::string& file, std::function<void()> onSuccess) {
  std::erase_if(loads, [](const platform::FlowHandle& load) { return !load.Running(); });
  // The index alone names a slot of the page, and another page reuses it: the name too.
  loads.push_back(platform::StartFlow(Loading(id, file, pictureName, std::move(onSuccess))));
}

platform::Task<void> PictureButton::Loading(int id, std::string file, std::string name,
                                            std::function<void()> done) {
  auto bytes = co_await services.Files.PersistentReadAsync(file);
  if (!bytes) {
    // A missing or unreadable file leaves the button transparent; it is tried again.
    if (ID == id && name == pictureName) {
      loadFailed = true;
      loadFailedAt = services.Scheduler.Time();
    }
    if (done) done();
    co_return;
  }
  // Decoding runs on a worker; the grid's loading flag keeps it to one at a time.
  auto decode = [b = std::move(*bytes)] { return codec::DecodeImage(b); };
  auto image = co_await services.Tasks.Background(std::move(decode));
  std::shared_ptr<platform::Texture> loaded;
  if (image && services.Textures) loaded = services.Textures(*image);
  if (!loaded) loaded = Placeholder(services.Textures);
  if (name == pictureName) Accept(id, std::move(loaded));
  // Thumbnail and progress are one load: the grid's flag still keeps them one at a time.
  auto path = picture::ProgressFile::PathFor(name);
  const std::int64_t cells = cellCount;
  if (name == pictureName && started && path && cells > 0) {
    // No progress file yet (started, nothing painted since): no share to show.
    auto progress = co_await services.Files.PersistentReadAsync(*path);
    if (progress && ID == id && name == pictureName) {
      const auto marks =
          picture::ProgressFile::DecodeOrBlank(*progress, static_cast<std::size_t>(cells));
      Touch();
      look.Progress = PaintedPercent(marks);
    }
  }
  if (done) done();
}

void PictureButton::Accept(int id, std::shared_ptr<platform::Texture> loaded) {
  // The button may have been handed to another picture while the read ran; its
  // texture would then show the wrong picture, so it is dropped.
  if (ID != id || !loaded) return;
  Touch();
  loadFailed = false;
  texture = std::move(loaded);
  look.ImageColor = Opaque;
  look.ImageTexture = texture;
  services.Screens.ReleaseUnusedAssets();
}

void PictureButton::OnOpenClick() {
  if (look.DoneBadge) {
    OpenViewPicture();
    return;
  }
  services.Analytics.LogEvent(engagement::events::SelectImages, "normal_image", 1);
  OpenPaintPicture();
}

void PictureButton::OpenPaintPicture() {
  if (services.Screens.Pending()) return;
  services.Screens.ReleaseUnusedAssets();
  services.Player.PictureOpenedCount += 1;
  services.Screens.Open(screens::GameParameters{pictureName});
}

void PictureButton::OpenViewPicture() {
  if (services.Screens.Pending()) return;
  services.Screens.ReleaseUnusedAssets();
  services.Screens.Open(screens::CompletedParameters{pictureName});
}

void PictureButton::OnDeleteClick() {
  if (services.Screens.Pending()) return;
  screens::ConfirmParameters confirm;
  confirm.Title = ConfirmTitle;
  confirm.Description = ConfirmDescription;
  confirm.OnYes =
      grid.Guard([&view = grid, name = pictureName] { view.DeleteImportedPicture(name); });
  services.Screens.Open(std::move(confirm));
}

}  // namespace tinfold::lobby
