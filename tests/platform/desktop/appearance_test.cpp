/*
 * Checks GtkThemeIsDark on a table of theme names: Adwaita:dark counts as dark, while a name that
 * merely ends in -dark, or has a further part after :dark, does not.
 */
#include "platform/desktop/desktop_appearance.hpp"

#include <gtest/gtest.h>

namespace tinfold::platform {
namespace {

TEST(DesktopAppearanceTest, AGtkThemeAsksForDarkOnlyWithItsDarkVariant) {
  const std::pair<const char*, bool> cases[] = {{"Adwaita:dark", true},
                                                {"Adwaita", false},
                                                {"Adwaita-dark", false},
                                                {"Arc:dark:extra", false},
                                                {"", false}};
  for (const auto& [theme, dark] : cases) EXPECT_EQ(GtkThemeIsDark(theme), dark) << theme;
}

}  // namespace
}  // namespace tinfold::platform
