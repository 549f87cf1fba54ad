#include "lobby/view/lobby_page_views.hpp"

#include <algorithm>

#include "lobby/view/category_toggle.hpp"
#include "ui/button.hpp"
#include "ui/canvas_group.hpp"
#include "ui/graphic.hpp"
#include "ui/scroll_rect.hpp"
#include "ui/skin.hpp"
#include "ui/text.hpp"
#include "ui/text_field.hpp"
#include "ui/toggle.hpp"
#include "ui/widgets.hpp"

namespace tinfold::lobby {

void BuildPageFrame(ui::SceneObject& page, const std::string& title, float headerHeight) {
  ui::SceneObject& header = page.CreateChild("Header");
  auto& h = header.Rect();
  h.AnchorMin = {0, 1};
  h.AnchorMax = {1, 1};
  h.Pivot = {0.5f, 1};
  h.SizeDelta = {0, headerHeight};
  ui::Text& label = ui::widgets::Label(header, "Title", title, 84, ui::Skin::TextColor);
  label.Bold = true;
  label.Owner().Rect().Place({0.5f, 1}, {0, -40}, {1200, 130});

  ui::SceneObject& body = page.CreateChild("Body");
  auto& b = body.Rect();
  b.AnchorMin = {0, 0};
  b.AnchorMax = {1, 1};
  b.Pivot = {0.5f, 0};
  b.SizeDelta = {0, -headerHeight};
}

// The grid.

void PicturesGridView::BuildButtons(ui::SceneObject& content) {
  // A pool that grew (a resize) gets controls for its new buttons only.
  const auto& pool = grid.Pool();
  for (std::size_t i = buttons.size(); i < pool.size(); ++i) {
    ui::SceneObject& object = content.CreateChild("PictureButton" + std::to_string(i));
    buttons.push_back(&object.AddComponent<PictureButtonView>(*pool[i]));
  }
}

void PicturesGridView::LateUpdate(double) {
  // After the scroll view has moved the content this frame (it sits before this view on
  // the same object), so the buttons are in place in the frame that is drawn.
  grid.FollowViewport();
  for (auto* button : buttons) button->SyncIfChanged();
}

// Library.

void LibraryPageView::Awake() {
  ui::SceneObject* header = Owner().Find("Header");
  if (!header) return;

  // The category bar: a row of tabs that scrolls sideways when it is wider than the page.
  // It spans the page, so on a wide screen every tab can show (centred, see Update).
  ui::SceneObject& bar = header->CreateChild("Categories");
  auto& barRect = bar.Rect();
  barRect.AnchorMin = {0, 1};
  barRect.AnchorMax = {1, 1};
  barRect.Pivot = {0.5f, 1};
  barRect.AnchoredPosition = {0, -200};
  barRect.SizeDelta = {-40, CategoryToggle::Height + 20};
  categoryBar = &bar;
  ui::SceneObject& viewport = bar.CreateChild("Viewport");
  viewport.Rect().Stretch();
  viewport.AddComponent<ui::RectMask>();
  ui::SceneObject& content = viewport.CreateChild("Content");
  auto& group = content.AddComponent<ui::ToggleGroup>();
  float x = 0;
  for (const auto& category : catalogue.Categories) {
    const float width = CategoryToggle::WidthFor(CategoryToggle::LabelFor(category));
    CategoryToggle& tab = CategoryToggle::Create(content, width);
    tab.Owner().Rect().Place({0, 0.5f}, {x, 0}, {width, CategoryToggle::Height});
    tab.Initialize(category, group, [this, index = tabs.size()](const std::string& selected) {
      controller.OnCategorySelected(selected);
      ScrollIntoView(index);
    });
    tabs.push_back(&tab);
    x += width + 16;
  }
  auto& c = content.Rect();
  c.AnchorMin = c.AnchorMax = c.Pivot = {0, 0.5f};
  c.SizeDelta = {x, CategoryToggle::Height};
  auto& scroll = bar.AddComponent<ui::ScrollRect>();
  scroll.Viewport = &viewport;
  scroll.Content = &content;
  scroll.Vertical = false;
  categoryScroll = &scroll;

  // The finished-pictures toggle shows the stored flag without acting on it.
  ui::SceneObject& row = header->CreateChild("Finished");
  row.Rect().Place({0.5f, 1}, {0, -370}, {1200, 140});
  finishedRow = &row;
  ui::Text& label =
      ui::widgets::Label(row, "Label", "Show finished pictures", 52, ui::Skin::MutedText);
  label.Anchor = ui::TextAnchor::MiddleRight;
  label.Owner().Rect().Place({1, 0.5f}, {-200, 0}, {900, 100});
  ui::Toggle& finished = ui::widgets::PillToggle(row, "ShowFinishedToggle");
  finished.Owner().Rect().Place({1, 0.5f}, {-20, 0}, {160, 96});
  finished.SetIsOnWithoutNotify(player.IsFilterCompleted);
  finished.OnValueChanged.AddListener([this](bool isOn) { controller.OnCompleted(isOn); });

  BuildSearch(*header);

  const int first = LibraryController::InitialCategoryIndex(player.CategorySelected,
                                                            static_cast<int>(tabs.size()));
  if (first >= 0) {
    tabs[static_cast<std::size_t>(first)]->Toggle().SetIsOn(true);
    // A tab the group turned on by itself has not told the controller.
    controller.OnCategorySelected(catalogue.Categories[static_cast<std::size_t>(first)]);
  }
}

void LibraryPageView::BuildSearch(ui::SceneObject& header) {
  // Left of the title: the search field (a tap focuses it, then the keyboard types);
  // right of it: the Liked filter's heart.
  ui::Image& box = ui::widgets::Panel(header, "SearchButton", {360, 120},
                                      ui::Skin::Current.SoftAccent, 60, false);
  box.Owner().Rect().Place({0, 1}, {40, -45}, {360, 120});
  auto& field = box.Owner().AddComponent<ui::TextField>();
  ui::Text& icon = ui::widgets::Label(box.Owner(), "Icon", "\xF0\x9F\x94\x8D", 44, {1, 1, 1, 1});
  icon.Face = platform::Font::Emoji;
  icon.Owner().Rect().Place({0, 0.5f}, {24, 0}, {60, 60});
  ui::Text& text = ui::widgets::Label(box.Owner(), "Label", "", 44, ui::Skin::TextColor);
  text.Anchor = ui::TextAnchor::MiddleLeft;
  text.Owner().Rect().Place({0, 0.5f}, {90, 0}, {170, 100});
  field.Label = &text;
  field.Placeholder = "Search";
  field.MaxLength = 32;
  box.Owner().AddComponent<ui::Button>().OnClick.AddListener([&field] { field.Focus(true); });

  ui::Button& clear =
      ui::widgets::IconButton(box.Owner(), "ClearSearchButton", ui::widgets::IconRole::Close, 84);
  clear.Owner().Rect().Place({1, 0.5f}, {-18, 0}, {84, 84});
  clear.OnClick.AddListener([&field] {
    field.SetValue("");
    field.Focus(false);
  });
  clear.Owner().SetActive(false);
  field.OnValueChanged.AddListener([this, &clear](const std::string& value) {
    clear.Owner().SetActive(!value.empty());
    controller.OnSearchChanged(value);
  });
  search = &field;

  // What an empty result means, so that a blank grid never looks broken.
  if (ui::SceneObject* body = Owner().Find("Body")) {
    ui::Text& note = ui::widgets::Label(*body, "NoMatch", "", 56, ui::Skin::MutedText);
    note.Wrap = true;
    note.Owner().Rect().Place({0.5f, 1}, {0, -200}, {1000, 300});
    noMatch = &note;
    note.Owner().SetActive(false);
  }

  ui::Text& likedLabel = ui::widgets::Label(header, "LikedLabel", "Liked", 44, ui::Skin::MutedText);
  likedLabel.Anchor = ui::TextAnchor::MiddleRight;
  likedLabel.Owner().Rect().Place({1, 1}, {-176, -45}, {150, 120});
  ui::Toggle& liked = ui::widgets::HeartToggle(header, "LikedToggle", 120);
  liked.Owner().Rect().Place({1, 1}, {-40, -45}, {120, 120});
  liked.SetIsOnWithoutNotify(controller.LikedOnly());
  liked.OnValueChanged.AddListener([this](bool isOn) { controller.OnLikedOnly(isOn); });
}

void LibraryPageView::ScrollIntoView(std::size_t index) {
  if (!categoryScroll || !categoryScroll->Content || index >= tabs.size() || tabsFit != false) {
    return;
  }
  // A tab chosen at the edge of a scrolling row is moved wholly into view, with a margin.
  constexpr float Margin = 24;
  const auto& tab = tabs[index]->Owner().Rect();
  auto& row = categoryScroll->Content->Rect();
  const float width = categoryBar->Rect().Size().X;
  const float left = tab.AnchoredPosition.X + row.AnchoredPosition.X;
  const float right = left + tab.SizeDelta.X;
  float x = row.AnchoredPosition.X;
  if (left < Margin) x += Margin - left;
  if (right > width - Margin) x -= right - (width - Margin);
  x = std::clamp(x, std::min(0.0f, width - row.SizeDelta.X), 0.0f);
  categoryScroll->StopMovement();
  row.AnchoredPosition.X = x;
}

void LibraryPageView::Update(double) {
  if (noMatch) {
    const bool filtered = !controller.Search().empty() || controller.LikedOnly();
    const bool empty = filtered && controller.Ready() && controller.Names().empty();
    if (empty) {
      noMatch->SetText(controller.LikedOnly() && controller.Search().empty()
                           ? "Pictures you like show up here: tap the heart on a picture."
                           : "No pictures match your search.");
    }
    if (noMatch->Owner().ActiveSelf() != empty) noMatch->Owner().SetActive(empty);
  }
  if (!categoryBar || !categoryScroll || !categoryScroll->Content) return;
  // Tabs that fit sit centred under the title and do not scroll; more tabs than the
  // page is wide start at its left edge and scroll sideways.
  const float width = categoryBar->Rect().Size().X;
  auto& tabs = categoryScroll->Content->Rect();
  const bool fits = tabs.SizeDelta.X <= width;
  if (fits == tabsFit) return;
  tabsFit = fits;
  const float side = fits ? 0.5f : 0.0f;
  tabs.AnchorMin = tabs.AnchorMax = tabs.Pivot = {side, 0.5f};
  tabs.AnchoredPosition = {0, 0};
  categoryScroll->StopMovement();
  categoryScroll->Horizontal = !fits;
  // The toggle's right edge lines up with the last tab of a centred row.
  finishedRow->Rect().SizeDelta.X = fits ? std::max(1200.0f, tabs.SizeDelta.X) : 1200.0f;
  // A row that scrolls shows the chosen tab (a stored category far along the row).
  if (!fits) {
    for (std::size_t i = 0; i < this->tabs.size(); ++i) {
      if (this->tabs[i]->Toggle().IsOn()) ScrollIntoView(i);
    }
  }
}

// My art and imports.

void ListPageView::Awake() {
  ui::SceneObject* header = Owner().Find("Header");
  ui::SceneObject* body = Owner().Find("Body");
  if (!header || !body) return;
  if (onImport) {
    ui::Button& import = ui::widgets::TextButton(*header, "ImportButton", "+ Photo", {300, 130});
    import.Owner().Rect().Place({1, 1}, {-40, -40}, {300, 130});
    import.OnClick.AddListener([this] { onImport();
  });
}
ui::Text& text = ui::widgets::Label(*body, "Empty", emptyNote, 56, ui::Skin::MutedText);
text.Wrap = true;
text.Owner().Rect().Place({0.5f, 0.5f}, {0, 200}, {1000, 400});
note = &text.Owner();
note->SetActive(false);
}  // namespace tinfold::lobby

void ListPageView::Update(double) {
  // Decided once, when the page first settles; not updated afterwards.
  if (note) note->SetActive(controller.Ready() && controller.ShowEmptyState());
}

// Settings.

void SettingsPageView::Awake() {
  BuildPageFrame(Owner(), "Settings", ListHeaderHeight);
  ui::SceneObject* body = Owner().Find("Body");
  if (!body) return;
  struct Entry {
    const char* Name;
    const char* Label;
    void (SettingsController::*Handler)();
  };
  const Entry entries[] = {{"MusicButton", "", &SettingsController::OnMusicClick},
                           {"SoundButton", "", &SettingsController::OnSoundClick},
                           {"ColorAidButton", "", &SettingsController::OnColorAidClick},
                           {"ThemeButton", "", &SettingsController::OnThemeClick},
                           {"HelpButton", "How to play", &SettingsController::OnHelpClick},
                           {"RateButton", "Rate the game", &SettingsController::OnRateClick},
                           {"TermsButton", "Terms of service", &SettingsController::OnTOSClick},
                           {"AboutButton", "About", &SettingsController::OnAboutClick}};
  float y = -120;
  for (const auto& entry : entries) {
    ui::Button& button = ui::widgets::TextButton(*body, entry.Name, entry.Label, {820, 170});
    button.Owner().Rect().Place({0.5f, 1}, {0, y}, {820, 170});
    // The controller is bound when the button is made, not reached through `this`: GCC 12's
    // UBSan takes a member-function pointer called on a member of `this` inside a lambda for
    // an access to an object of the wrong type.
    button.OnClick.AddListener(
        [&settings = controller, handler = entry.Handler] { (settings.*handler)(); });
    if (auto* label = button.Owner().Find("Label")) {
      if (entry.Handler == &SettingsController::OnMusicClick) {
        musicText = label->GetComponent<ui::Text>();
      } else if (entry.Handler == &SettingsController::OnSoundClick) {
        soundText = label->GetComponent<ui::Text>();
      } else if (entry.Handler == &SettingsController::OnColorAidClick) {
        colorAidText = label->GetComponent<ui::Text>();
      } else if (entry.Handler == &SettingsController::OnThemeClick) {
        themeText = label->GetComponent<ui::Text>();
      }
    }
    y -= 215;
  }
  controller.ThemeChanged = [](int theme) { ui::Skin::Use(static_cast<ui::ThemeChoice>(theme)); };
  controller.Start([this] { Refresh(); });
}

void SettingsPageView::Refresh() {
  if (musicText) musicText->SetText(controller.MusicText());
  if (soundText) soundText->SetText(controller.SoundText());
  if (colorAidText) colorAidText->SetText(controller.ColorAidText());
  if (themeText) themeText->SetText(controller.ThemeText());
}

}  // namespace tinfold::lobby
