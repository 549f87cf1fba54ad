/*
 * Puts an optional photo picker behind calls that also work without one, and turns a picker's
 * answer into the import screen. The picker is tested for null wherever it is used; reading the
 * orientation does not need it.
 */
#include "import/native_service.hpp"

#include "codec/exif_orientation.hpp"
#include "platform/log.hpp"
#include "screens/parameters.hpp"

namespace tinfold::import {

platform::Task<platform::PhotoChoice> NativeService::PickPhoto() {
  if (!picker) co_return platform::PhotoChoice{platform::PhotoChoice::Kind::NoChooser, {}};
  co_return co_await picker->PickPhoto();
}

int NativeService::OrientationPhoto(std::span<const std::uint8_t> photo) {
  return codec::RotationForOrientation(codec::ReadExifOrientation(photo));
}

// Without a picker this is false for any path, so OpenImport then refuses even a Chosen answer.
bool NativeService::IsPhotoFile(const std::string& path) const {
  return picker && !path.empty() && picker->IsReadableFile(path);
}

std::vector<std::string> NativeService::PhotoFiles() const {
  return picker ? picker->PhotoFiles() : std::vector<std::string>{};
}

bool NativeService::OpenImport(const platform::PhotoChoice& choice,
                               screens::ScreenOpener& opener) const {
  using Kind = platform::PhotoChoice::Kind;
  // No path is passed here, which is what tells this case from a chosen file.
  if (choice.Answer == Kind::NoChooser) return opener.Open(screens::ImportParameters{});
  if (choice.Answer != Kind::Chosen) return false;
  if (!IsPhotoFile(choice.Path)) {
    platform::LogInfo("import: not a readable file, nothing to import: ", choice.Path);
    return false;
  }
  return opener.Open(screens::ImportParameters{choice.Path});
}

}  // namespace tinfold::import
