/*
 * Checks that an OK click on AlertController runs its callback once and closes through the opener,
 * and that an alert without a callback closes too.
 */
#include <gtest/gtest.h>

#include "popups/alert/alert_controller.hpp"
#include "screens/recording_opener.hpp"

namespace tinfold::popups {
namespace {

TEST(AlertPopup, OkRunsTheCallbackThenCloses) {
  screens::RecordingOpener nav;
  int calls = 0;
  AlertController alert({"OPP!", "Something went wrong", [&] { ++calls; }}, nav);
  EXPECT_EQ(alert.Title(), "OPP!");
  alert.OnOkClick();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(nav.Closed, 1);
  AlertController bare({"t", "d", {}}, nav);
  bare.OnOkClick();  // a missing callback is skipped
  EXPECT_EQ(nav.Closed, 2);
}

}  // namespace
}  // namespace tinfold::popups
