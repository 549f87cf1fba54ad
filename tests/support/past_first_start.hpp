// A data folder whose player has finished the tutorial, for runs of the program that
// start on the loading scene as every start after the first does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/desktop/sqlite_preferences.hpp"

namespace tinfold::testing {

// Stores what the tutorial's continue button stores: "game" = "tinfold".
inline void MarkTutorialDone(const std::filesystem::path& dataDir) {
  auto preferences =
      platform::SqlitePreferences::Open((dataDir / platform::PreferencesFileName).string());
  ASSERT_TRUE(preferences.has_value()) << preferences.error().Message;
  ASSERT_TRUE((*preferences)->SetString("game", "tinfold").has_value());
}

}  // namespace tinfold::testing
