/*
 * Draws the import screen and passes the player's input to an ImportController. Awake checks what
 * the builder handed over and builds the object tree with its changing parts hidden; Start then
 * either lists photos or goes directly to Choose, which creates the controller. From there the
 * controller drives the view through ShowPicture, Status and ShowDone, while slider moves flow
 * back through OnSlider. A null services pointer marks a view that was never built, so Start and
 * Choose do nothing.
 */
#include "import/view/import_view.hpp"

#include <algorithm>

#include "screens/parameters.hpp"
#include "screens/screen_names.hpp"
#include "ui/button.hpp"
#include "ui/scene.hpp"
#include "ui/screen_chrome.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/widgets.hpp"

namespace tinfold::import {

namespace {

constexpr float BarWidth = 1000;
constexpr float SliderWidth = 760;
constexpr float ControlsWidth = 1280;

std::string SizeText(const LevelSize& size) {
  return "Size: " + std::to_string(size.Width) + " × " + std::to_string(size.Height);
}

// The level indexes ColorLevel unchecked, so it must lie in 0 to LevelCount - 1, the range set on
// the slider.
std::string ColorsText(int level) {
  return "Colors: up to " + std::to_string(ColorLevel[static_cast<std::size_t>(level)]);
}

}  // namespace

ImportView::~ImportView() = default;

void ImportView::Awake() {
  native = given ? given->Native : nullptr;
  if (!params || !given) {
    opener.LoadScene(screens::ScreenNames::LoadingScene);
    return;
  }
  serviceRefs =
      std::make_unique<ImportServices>(ImportServices{given->Game, given->Player, given->Display});
  services = serviceRefs.get();
  filePath = params->FilePath;
  Build();
}

void ImportView::Start() {
  if (!services) return;
  if (filePath.empty()) {
    BuildPhotoList();
    return;
  }
  Choose(filePath);
}

void ImportView::Choose(const std::string& path) {
  // One import per view: the first call sets started, so a later choice is ignored and the
  // controller is never replaced.
  if (!services || started) return;
  started = true;
  filePath = path;
  if (auto* list = body->Find("PhotoList")) list->SetActive(false);
  loading->SetActive(true);
  Status(0, "Loading ...");
  controller = std::make_unique<ImportController>(
      ImportPlatform{platform.Files, platform.Web, platform.Tasks, GetStage()->Scheduler(),
                     platform.Analytics},
      *services, opener, static_cast<IImportView&>(*this), filePath);
  controller->Start();
}

void ImportView::Build() {
  auto& root = Owner();
  const auto layout = ui::chrome::BeginScreen(root, *GetStage(), services->Display.OffsetY);
  const auto [screen, s, o] = layout;
  ui::chrome::HeaderBackground(root, s, o);
  ui::chrome::BackHeader(root, s, o, [this] {
    // Until a photo is chosen there is no controller, so Back opens the lobby itself; afterwards
    // the controller handles it.
    if (controller) {
      controller->OnBack();
    } else {
      opener.LoadScene(screens::ScreenNames::LobbyScene);
    }
  });

  body = &ui::chrome::PictureBody(root, layout, FooterHeight);
  previewObject = &body->CreateChild("Preview");
  previewObject->Rect().Place({0.5f, 0.5f}, {0, 0}, {100, 100});
  preview = &previewObject->AddComponent<ui::RawImage>();
  preview->RaycastTarget = false;
  previewObject->SetActive(false);

  auto& footer = root.CreateChild("Footer");
  // The width is divided by s because the scale below multiplies it again: a screen 1920 wide at s
  // = 0.5 gives 3840 units, drawn 1920 wide.
  footer.Rect().Place({0.5f, 0}, {0, 0}, {screen.X / s, FooterHeight});
  footer.Rect().LocalScale = {s, s};

  // Loading: the bar fills from the left as the variants are ready.
  loading = &footer.CreateChild("Loading");
  loading->Rect().Stretch();
  auto& track = ui::widgets::Panel(*loading, "Bar", {BarWidth, 40}, ui::Skin::Panel, 20, false);
  track.Owner().Rect().Place({0.5f, 0.5f}, {0, 40}, {BarWidth, 40});
  barFill = &ui::widgets::Panel(track.Owner(), "Fill", {BarWidth, 40}, ui::Skin::Accent, 20, false)
                 .Owner();
  // Both anchors sit on the track's left edge and span its height, so SizeDelta.X is the fill's
  // whole width and Status has only that number to change.
  barFill->Rect().AnchorMin = {0, 0};
  barFill->Rect().AnchorMax = {0, 1};
  barFill->Rect().Pivot = {0, 0.5f};
  barFill->Rect().SizeDelta = {0, 0};
  status = &ui::widgets::Label(*loading, "Status", "", 48);
  status->Owner().Rect().Place({0.5f, 0.5f}, {0, -40}, {BarWidth, 80});
  loading->SetActive(false);

  // Ready: the two sliders with what they choose, and Done.
  // A group of the design's width in the middle of the footer: on a wide screen the sliders
  // and Done stay together under the picture instead of at the two far edges.
  controls = &footer.CreateChild("Controls");
  controls->Rect().Place({0.5f, 0}, {0, 0}, {ControlsWidth, FooterHeight});
  // Builds one row and stores its label through the reference. The whole-number values 0 to
  // LevelCount - 1 serve directly as level indexes. The start value is set without notifying
  // because OnSlider reads both sliders, whose pointers are set only after each row is returned.
  auto addSlider = [&](const char* name, float y, ui::Text*& label) -> ui::Slider& {
    label = &ui::widgets::Label(*controls, std::string(name) + "Label", "", 44);
    label->Owner().Rect().Place({0, 0}, {40, y + 10}, {400, 80});
    auto& slider = ui::widgets::TrackSlider(*controls, name, {SliderWidth, 100});
    slider.Owner().Rect().Place({0, 0}, {470, y}, {SliderWidth, 100});
    slider.MinValue = 0;
    slider.MaxValue = LevelCount - 1;
    slider.WholeNumbers = true;
    slider.SetValueWithoutNotify(0);  // the smallest size, the fewest colours
    slider.OnValueChanged.AddListener([this](float) { OnSlider(); });
    return slider;
  };
  sizeSlider = &addSlider("SizeSlider", 270, sizeLabel);
  colorsSlider = &addSlider("ColorsSlider", 155, colorsLabel);
  auto& done = ui::widgets::TextButton(*controls, "DoneButton", "Done", {400, 130});
  done.Owner().Rect().Place({0.5f, 0}, {0, -100}, {400, 130});
  // These three lines replace the centred position from Place: Done hangs from the bottom right
  // corner, 40 in and 15 up, so its top is at 15 + 130 = 145.
  done.Owner().Rect().AnchorMin = done.Owner().Rect().AnchorMax = {1, 0};
  done.Owner().Rect().Pivot = {1, 0};
  done.Owner().Rect().AnchoredPosition = {-40, 15};
  done.OnClick.AddListener([this] {
    if (controller) controller->OnDone();
  });
  // The sliders take the rows above Done, right of their labels.
  sizeSlider->Owner().Rect().SizeDelta.X = std::min(SliderWidth, ControlsWidth - 530);
  // The size slider's width came out as min(760, 1280 - 530) = 750; the colour slider copies it so
  // the two rows match.
  colorsSlider->Owner().Rect().SizeDelta.X = sizeSlider->Owner().Rect().SizeDelta.X;
  controls->SetActive(false);
}

void ImportView::BuildPhotoList() {
  std::vector<std::string> files = native ? native->PhotoFiles() : std::vector<std::string>{};
  auto& scroll = ui::widgets::ScrollView(*body, "PhotoList", body->Rect().SizeDelta, true);
  scroll.Owner().Rect().Stretch(40);
  auto* content = scroll.Content;
  const float rowHeight = 150;
  // An empty list counts as one row, so the content keeps some height for the message. Three files
  // give 3 * 170 + 200 = 710.
  const auto rows = static_cast<float>(std::max<std::size_t>(1, files.size()));
  content->Rect().SizeDelta = {0, rows * (rowHeight + 20) + 200};
  auto& title = ui::widgets::Label(
      *content, "Title",
      files.empty() ? "No photos in your Pictures or home folder." : "Choose a photo", 56);
  title.Owner().Rect().Place({0.5f, 1}, {0, -20}, {1100, 120});
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto name = files[i].substr(files[i].rfind('/') + 1);  // rfind npos + 1 is 0
    auto& button = ui::widgets::TextButton(*content, "PhotoButton" + std::to_string(i), name,
                                           {1100, rowHeight}, ui::Skin::Panel);
    button.Owner().Rect().Place({0.5f, 1}, {0, -160 - static_cast<float>(i) * (rowHeight + 20)},
                                {1100, rowHeight});
    if (auto* label = button.Owner().Find("Label")) {
      if (auto* text = label->GetComponent<ui::Text>()) text->TextColor = ui::Skin::TextColor;
    }
    // The path is copied into the handler because files ends with this function, while the button
    // lives on.
    button.OnClick.AddListener([this, path = files[i]] { Choose(path); });
  }
}

void ImportView::ShowPicture(const imageutil::RgbImage& image) {
  // An empty image would mean a division by zero in the fit below.
  if (image.Width <= 0 || image.Height <= 0) return;
  if (auto* graphics = GetStage()->GetGraphics()) {
    auto made = graphics->CreateTexture(image.Width, image.Height, platform::TextureFormat::Rgb8,
                                        image.Pixels);
    if (made) texture = std::move(*made);
  }
  preview->Texture = texture;
  // The whole picture fits the preview area.
  const auto area = body->Rect().SizeDelta;
  // The smaller ratio keeps the proportions: a 60 × 40 image in a 1200 × 1000 area gives 20 and
  // 25, so it is scaled by 20 to 1200 × 800.
  const float fit =
      std::min(area.X / static_cast<float>(image.Width), area.Y / static_cast<float>(image.Height));
  previewObject->Rect().SizeDelta = {static_cast<float>(image.Width),
                                     static_cast<float>(image.Height)};
  previewObject->Rect().LocalScale = {fit, fit};
  previewObject->SetActive(true);
}

void ImportView::Status(float percent, const std::string& text) {
  // The percent is a fraction from 0 to 1: 0.25 gives a fill 250 wide, and values outside are
  // clamped so the bar never leaves its track.
  barFill->Rect().SizeDelta = {std::clamp(percent, 0.0f, 1.0f) * BarWidth, 0};
  status->SetText(text);
}

void ImportView::ShowDone() {
  loading->SetActive(false);
  controls->SetActive(true);
  // The sliders were set without notifying, so this call fills both labels and tells the
  // controller the starting levels.
  OnSlider();
}

void ImportView::OnSlider() {
  const int s = static_cast<int>(sizeSlider->Value());
  const int c = static_cast<int>(colorsSlider->Value());
  if (controller) {
    sizeLabel->SetText(SizeText(controller->Sizes()[static_cast<std::size_t>(s)]));
    colorsLabel->SetText(ColorsText(c));
    controller->OnSliderValueChanged(s, c);
  }
}

void RegisterImportScene(popups::StageOpener& opener, const content::ServiceHub& services,
                         ImportScenePlatform& platform) {
  // The services are fetched from the hub when the scene is built, not at registration, so ones
  // made in between are found; a null result makes Awake go back to loading.
  opener.Register<screens::ImportParameters>(
      [&opener, &services, &platform](ui::Scene& scene,
                                      std::optional<screens::ImportParameters> params) {
        scene.Root()
            .CreateChild("ImportView")
            .AddComponent<ImportView>(platform, std::move(params), services.Get(), opener);
      });
}

}  // namespace tinfold::import
