#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engagement/analytics.hpp"
#include "import/native_service.hpp"
#include "import/view/import_controller.hpp"
#include "platform/file_system.hpp"
#include "platform/graphics.hpp"
#include "platform/tasks.hpp"
#include "platform/web_client.hpp"
#include "popups/stage_opener.hpp"
#include "screens/parameters.hpp"
#include "screens/services.hpp"
#include "ui/component.hpp"
#include "ui/graphic.hpp"
#include "ui/slider.hpp"
#include "ui/text.hpp"

namespace tinfold::import {

// What the program gives the import screen.
struct ImportScenePlatform {
  platform::FileSystem& Files;
  platform::WebClient& Web;
  platform::TaskRunner& Tasks;
  engagement::Analytics& Analytics;
};

// The import screen: the header with Back, the preview, the progress bar with its text,
// and, once the variants are ready, the size and colour sliders and Done. Opened with
// an empty path, it lists the photo files to choose from instead.
class ImportView final : public ui::Component, public IImportView {
 public:
  static constexpr float FooterHeight = 400;

  // Handed by the builder: the photo (none: back to "Loading"), the services (null: none
  // made yet, back to "Loading") and the stage's opener.
  ImportView(ImportScenePlatform& platform, std::optional<screens::ImportParameters> params,
             const content::Services* given, screens::ScreenOpener& opener)
      : platform(platform), params(std::move(params)), given(given), opener(opener) {}
  ~ImportView() override;

  void ShowPicture(const imageutil::RgbImage& image) override;
  void Status(float percent, const std::string& status) override;
  void ShowDone() override;

  // Starts the import of a chosen file (the list's buttons, a scripted choice).
  void Choose(const std::string& path);
  ImportController* Controller() { return controller.get(); }
  ui::Slider& SizeSlider() { return *sizeSlider; }
  ui::Slider& ColorsSlider() { return *colorsSlider; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Build();
  void BuildPhotoList();
  void OnSlider();

  ImportScenePlatform& platform;
  std::optional<screens::ImportParameters> params;
  const content::Services* given;
  screens::ScreenOpener& opener;
  std::unique_ptr<ImportController> controller;
  ImportServices* services = nullptr;
  std::unique_ptr<ImportServices> serviceRefs;
  NativeService* native = nullptr;  // the photo list's files; none: an empty list
  std::string filePath;
  ui::SceneObject* body = nullptr;
  ui::SceneObject* loading = nullptr;
  ui::SceneObject* controls = nullptr;
  ui::SceneObject* barFill = nullptr;
  ui::SceneObject* previewObject = nullptr;
  ui::RawImage* preview = nullptr;
  ui::Text* status = nullptr;
  ui::Text* sizeLabel = nullptr;
  ui::Text* colorsLabel = nullptr;
  ui::Slider* sizeSlider = nullptr;
  ui::Slider* colorsSlider = nullptr;
  std::shared_ptr<platform::Texture> texture;
  bool started = false;
};

// Registers the scene "Import"; `opener`, `services` and `platform` must outlive the scene
// manager.
void RegisterImportScene(popups::StageOpener& opener, const content::ServiceHub& services,
                         ImportScenePlatform& platform);

}  // namespace tinfold::import
