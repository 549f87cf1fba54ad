/*
 * Builds the lobby screen: a pager of four pages, a footer of tabs, and one picture grid that
 * moves between the three list pages. Awake takes the services and builds everything, or goes to
 * the loading scene when they are missing, and then Start and Update do nothing. Start sizes the
 * pages, starts the controller, makes the grid's buttons and only then starts the shell. After
 * that the pager's events go to the shell, which works on this view through its pager and pages
 * interfaces. Update follows the screen size and recolours the tabs.
 */
#include "lobby/view/lobby_view.hpp"
#include "controls/pager_keys.hpp"
#include "lobby/view/lobby_page_views.hpp"
#include "lobby/view/pictures_scroll.hpp"
#include "platform/log.hpp"
#include "popups/stage_opener.hpp"
#include "screens/screen_names.hpp"
#include "ui/button.hpp"
#include "ui/canvas_group.hpp"
#include "ui/graphic.hpp"
#include "ui/pager.hpp"
#include "ui/scene.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/text.hpp"
#include "ui/text_field.hpp"
#include "ui/widgets.hpp"
#include "util/display_service.hpp"

namespace tinfold::lobby {

namespace {

// These three tables are indexed by page number, which is also the pager's screen number, so a new
// or moved page must change in all of them and in the page constants together.
constexpr const char* PageNames[PageCount] = {"LibraryPage", "MyArtPage", "ImportPage",
                                              "SettingsPage"};
constexpr const char* TabNames[PageCount] = {"LibraryTabButton", "MyArtTabButton",
                                             "MyPhotosTabButton", "SettingsTabButton"};
constexpr const char* TabLabels[PageCount] = {"Library", "My Art", "My Photos", "Settings"};
// Footer units: at the smallest scale of a wide screen a tab is still over 44 pixels high.
constexpr float TabWidth = 310;
constexpr float TabHeight = 130;

// For a build whose container has no analytics service.
engagement::NullAnalytics noAnalytics;

}  // namespace

LobbyView::LobbyView(LobbyPlatform& platform, const content::Services* given,
                     screens::ScreenOpener& opener)
    : platform(platform), given(given), opener(opener) {}
LobbyView::~LobbyView() = default;

// The settings page has no picture list and gives null, as does a list page before Build has made
// its controller.
PicturesPage* LobbyView::Page(int page) const {
  switch (page) {
    case LibraryPage:
      return library.get();
    case MyArtPage:
      return myArt.get();
    case ImportPage:
      return imports.get();
    default:
      return nullptr;
  }
}

// False when there are no services or they have no Files, and then nothing is made. Without
// graphics the texture factory stays empty, and without analytics the shared null one stands in,
// so neither stops the lobby from opening.
bool LobbyView::TakeServices() {
  if (!given || !given->Files) return false;
  TextureFactory textures;
  if (platform.Graphics) textures = GraphicsTextures(*platform.Graphics);
  services = std::make_unique<LobbyServices>(
      LobbyServices{given->Game, given->Player, given->Remote, given->Display, *given->Files,
                    given->Analytics ? *given->Analytics : noAnalytics, platform.Tasks,
                    GetStage()->Scheduler(), opener, std::move(textures)});
  services->Audio = given->Audio;
  services->Native = given->Native;
  return true;
}

void LobbyView::Awake() {
  if (!TakeServices()) {
    // The application starts over through the loading scene, which makes the services.
    platform::LogWarning("lobby: no services; loading them first");
    opener.LoadScene(screens::ScreenNames::LoadingScene);
    // Leaves the controller null, which is what Start, Update and OnBack test; the shell and the
    // pager do not exist in this case either.
    return;
  }
  Build();
  shell->Open();
  // All three stay hidden after building: Show brings back the pager and the tabs, and Start the
  // grid once it has its buttons.
  pager->Owner().SetActive(false);
  indicator->SetActive(false);
  gridScroll->Owner().SetActive(false);
}

void LobbyView::Build() {
  ui::SceneObject& root = Owner();
  root.Rect().Stretch();
  ui::SceneObject& background = root.CreateChild("Background");
  background.Rect().Stretch();
  auto& fill = background.AddComponent<ui::Image>();
  fill.Tint = ui::Skin::Background;
  fill.RaycastTarget = false;

  pager = &ui::widgets::PagerView(root, "Pager", {1280, 2072});
  // The pages are added in page order, so that GoToScreen(i) from tab i lands on pages[i].
  for (int i = 0; i < PageCount; ++i) pages[i] = &pager->Content->CreateChild(PageNames[i]);

  ui::Image& footerFill = ui::widgets::Panel(
      root, "FooterBg", {1280, LobbyShellController::FooterHeight}, ui::Skin::Panel, 0, true);
  footerFill.ShadowOffset = {0, 6};
  footerBg = &footerFill.Owner();
  footer = &root.CreateChild("Footer");
  // The page switcher: a labelled tab a page, wide enough to hit on a phone and with a
  // mouse, the settled page's tab filled.
  indicator = &footer->CreateChild("PageIndicator");
  indicator->Rect().Place({0.5f, 0.5f}, {0, 0},
                          {static_cast<float>(int{PageCount}) * TabWidth, TabHeight});
  for (int i = 0; i < PageCount; ++i) {
    ui::Button& tab = ui::widgets::TextButton(*indicator, TabNames[i], TabLabels[i],
                                              {TabWidth - 16, TabHeight}, ui::Skin::Panel);
    // Each tab is 16 units narrower than its slot and starts 8 into it: tab 1 runs from 318 to 612
    // and tab 2 starts at 628. The four slots take 1240 of the footer's 1280 units.
    tab.Owner().Rect().Place({0, 0.5f}, {static_cast<float>(i) * TabWidth + 8, 0},
                             {TabWidth - 16, TabHeight});
    tab.OnClick.AddListener([this, i] { pager->GoToScreen(i); });
    tabs[static_cast<std::size_t>(i)] = &tab;
  }

  // The grid, hidden until the lobby starts; it waits in the tallest page body so that
  // its pool covers any page it moves to.
  BuildPageFrame(*pages[LibraryPage], "Library", LibraryHeaderHeight);
  BuildPageFrame(*pages[MyArtPage], "My Art", ListHeaderHeight);
  BuildPageFrame(*pages[ImportPage], "My Photos", ListHeaderHeight);
  // In a page 2072 high, the 200 header here leaves a body of 1872, while the library's 558 header
  // leaves 1514.
  ui::SceneObject& grid = PageBody(MyArtPage).CreateChild("Pictures");
  grid.Rect().Stretch();
  ui::SceneObject& viewport = grid.CreateChild("Viewport");
  viewport.Rect().Stretch();
  viewport.AddComponent<ui::RectMask>();
  ui::SceneObject& content = viewport.CreateChild("Content");
  auto& c = content.Rect();
  // Pinned by its top edge, so that added height extends the content downwards and the first row
  // stays put.
  c.AnchorMin = c.AnchorMax = c.Pivot = {0.5f, 1};
  c.SizeDelta = {1280, 0};
  auto& scroll = grid.AddComponent<PicturesScroll>();
  scroll.Pager = pager;
  scroll.Viewport = &viewport;
  scroll.Content = &content;
  scroll.Horizontal = false;
  // The desktop's wheel scrolls the grid, about a third of a row a notch, and the Page
  // keys turn the pages.
  scroll.WheelScrolls = true;
  scroll.ScrollSensitivity = WheelStep;
  root.AddComponent<controls::PagerKeys>().Target = pager;
  gridScroll = &scroll;

  // The order counts, as each object is built on one above it: the list wraps the scroll view, the
  // lobby controller takes the list, and the three page controllers take the lobby controller.
  scrollList = std::make_unique<ScrollRectList>(scroll);
  controller = std::make_unique<LobbyController>(*services, *scrollList);
  library = std::make_unique<LibraryController>(*controller);
  myArt = std::make_unique<MyArtController>(*controller);
  imports = std::make_unique<ImportController>(*controller);
  settings = std::make_unique<SettingsController>(*services);
  gridView = &grid.AddComponent<PicturesGridView>(controller->PicturesView());
  scroll.OnValueChanged.AddListener(
      [this](ui::Vec2 position) { controller->PicturesView().Scrolled(position); });
  // Stops at the import page because Page gives null for the settings, and the result is used here
  // unchecked.
  for (int page = LibraryPage; page <= ImportPage; ++page) {
    Page(page)->OnGridMoved = [this, page] {
      gridScroll->Owner().SetParent(PageBody(page));
      // Stretched again after the move, since the bodies differ in height between the library and
      // the other two pages.
      gridScroll->Owner().Rect().Stretch();
    };
  }

  // The page views build their controls when their page is first shown.
  pages[LibraryPage]->AddComponent<LibraryPageView>(*library, services->Player,
                                                    services->Game.Data);
  pages[MyArtPage]->AddComponent<ListPageView>(
      *myArt, "My Art", "Pictures you have started and not finished show up here.");
  pages[ImportPage]->AddComponent<ListPageView>(
      *imports, "My Photos", "Turn a photo into a picture to paint: tap + Photo.",
      [this] { imports->OnImportClick(); });
  pages[SettingsPage]->AddComponent<SettingsPageView>(*settings);

  // Made before the pager's listeners are added, because both use the shell without checking that
  // it exists.
  shell.emplace(services->Player, static_cast<ILobbyPager&>(*this),
                static_cast<ILobbyPages&>(*this));
  pager->OnSelectionPageChanged.AddListener([this](int page) { shell->OnPageChanged(page); });
  pager->OnSelectionChangeEnd.AddListener([this](int page) { shell->OnPageChangeEnd(page); });
}

// Falls back to the page itself when it has no "Body"; the settings page gets its body only when
// its view wakes. The page number is not checked, so it must be a valid one.
ui::SceneObject& LobbyView::PageBody(int page) const {
  ui::SceneObject* body = pages[static_cast<std::size_t>(page)]->Find("Body");
  return body ? *body : *pages[static_cast<std::size_t>(page)];
}

void LobbyView::ApplyLayout() {
  const platform::Vec2 screen = GetStage()->ScreenSize();
  // Remembered so that Update lays out again only when the screen size differs from this one.
  laidOutFor = screen;
  const LobbyLayout layout = ComputeLobbyLayout(screen, services->Display.OffsetY);
  // Pins an object to the middle of the screen's bottom edge, raised by y, so its scale grows it
  // upwards and to both sides.
  auto bottom = [](ui::SceneObject& object, platform::Vec2 size, platform::Vec2 scale, float y) {
    auto& r = object.Rect();
    r.AnchorMin = r.AnchorMax = r.Pivot = {0.5f, 0};
    r.AnchoredPosition = {0, y};
    r.SizeDelta = size;
    r.LocalScale = scale;
  };
  bottom(*footerBg, {1280, LobbyShellController::FooterHeight}, layout.FooterBgScale, 0);
  bottom(*footer, {1280, LobbyShellController::FooterHeight}, layout.FooterScale, 0);
  bottom(pager->Owner(), layout.PagerSize, {layout.PagerScale, layout.PagerScale},
         layout.PagerBottom);
  // The pager lays its pages out each frame; sized here too, for the grid's first pool.
  for (auto* page : pages) page->Rect().SizeDelta = layout.PagerSize;
}

bool LobbyView::WidescreenNow() const {
  // The display service's flag is the screen's at the loading; a resize since may have
  // turned it.
  const platform::Vec2 screen = GetStage()->ScreenSize();
  // A local service is refreshed, so the shared one that the other screens read keeps its values.
  content::DisplayService now;
  now.Refresh(static_cast<int>(screen.X), static_cast<int>(screen.Y));
  return now.Widescreen;
}

// The order matters: the layout gives the pages the size the grid's pool is made for, the
// controller's start makes that pool, and BuildButtons needs it to exist. The shell comes last,
// when there is a grid to show.
void LobbyView::Start() {
  if (!controller) return;
  ApplyLayout();
  controller->Start(WidescreenNow());
  gridView->BuildButtons(*gridScroll->Content);
  gridScroll->Owner().SetActive(true);
  shell->Start(GetStage()->ScreenSize(), services->Display.OffsetY);
}

void LobbyView::Update(double) {
  if (!controller) return;
  ShowCurrentTab();
  if (GetStage()->ScreenSize() != laidOutFor) {
    ApplyLayout();
    // True means that the pool may have grown; BuildButtons then adds controls for the new buttons
    // and keeps those already made.
    if (controller->PicturesView().Relayout(WidescreenNow())) {
      gridView->BuildButtons(*gridScroll->Content);
    }
  }
  shell->CheckSettled();
}

void LobbyView::ShowCurrentTab() {
  // Every frame, so that a change of theme shows at once too.
  const int current = pager->CurrentPage();
  for (int i = 0; i < PageCount; ++i) {
    ui::Button* tab = tabs[static_cast<std::size_t>(i)];
    const bool on = i == current;
    if (auto* fill = tab->Owner().GetComponent<ui::Image>()) {
      fill->Tint = on ? ui::Skin::Accent : ui::Skin::Panel;
    }
    if (auto* label = tab->Owner().GetComponentInChildren<ui::Text>()) {
      label->TextColor = on ? ui::Skin::AccentText : ui::Skin::MutedText;
    }
  }
}

void LobbyView::SetStartingScreen(int page) {
  pager->SetStartingScreen(page);
}

int LobbyView::CurrentPage() const {
  return pager->CurrentPage();
}

void LobbyView::Show() {
  pager->Owner().SetActive(true);
  indicator->SetActive(true);
}

void LobbyView::SetPageActive(int page, bool active) {
  // A number outside the pages is ignored, so a neighbour of the first or last page (-1 or 4) can
  // be passed without a check.
  if (page >= 0 && page < PageCount) pages[static_cast<std::size_t>(page)]->SetActive(active);
}

void LobbyView::ShowPictures(int page) {
  // Does nothing for the settings page, which has no list.
  if (PicturesPage* list = Page(page)) list->ShowPictures();
}

bool LobbyView::OnBack() {
  // Escape while the player types in a field ends the typing, not the game.
  std::vector<ui::TextField*> fields;
  Owner().GetComponentsInChildren(fields);
  for (auto* field : fields) {
    // The first field that handles Back ends the search, and the quit request is not reached. With
    // no field handling it and no controller, Back is reported as unhandled.
    if (field->OnBack()) return true;
  }
  return controller && controller->OnQuitRequest(platform.Quit);
}

void RegisterLobbyScene(popups::StageOpener& opener, const content::ServiceHub& services,
                        LobbyPlatform& platform) {
  opener.Register(
      screens::ScreenNames::LobbyScene, [&platform, &services, &opener](ui::Scene& scene) {
        // The services are fetched each time the scene is built, not at registration, so a lobby
        // opened after the loading scene gets the ones that exist by then.
        scene.Root().CreateChild("Lobby").AddComponent<LobbyView>(platform, services.Get(), opener);
      });
}

}  // namespace tinfold::lobby
