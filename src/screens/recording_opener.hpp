#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "screens/screen_opener.hpp"

namespace tinfold::screens {

// The opener of tests: records every opening, as "Screen" or "Screen:PictureName",
// and the parameters given; refuses openings with parameters while `IsPending` is set.
class RecordingOpener final : public ScreenOpener {
 public:
  bool IsPending = false;
  // An accepted Open leaves its parameters pending, as when no receiver takes them.
  bool HoldsParameters = false;
  std::vector<std::string> Opened;
  std::vector<Parameters> Given;  // the parameters of every accepted Open, in order
  int Closed = 0;
  int Released = 0;

  // The parameters of the last accepted opening of class T, if any.
  template <class T>
  std::optional<T> Last() const {
    for (auto it = Given.rbegin(); it != Given.rend(); ++it) {
      if (const T* p = std::get_if<T>(&*it)) return *p;
    }
    return std::nullopt;
  }

  bool Pending() const override { return IsPending; }
  bool Open(Parameters parameters) override {
    if (IsPending) return false;
    Opened.push_back(std::visit(
        [](const auto& p) {
          std::string what = std::decay_t<decltype(p)>::Screen;
          if constexpr (requires { p.PictureName; }) what += ":" + p.PictureName;
          return what;
        },
        parameters));
    Given.push_back(std::move(parameters));
    IsPending = HoldsParameters;
    return true;
  }
  void LoadScene(std::string_view scene) override { Opened.emplace_back(scene); }
  void ShowPopup(std::string_view popup) override { Opened.emplace_back(popup); }
  void ClosePopup() override { ++Closed; }
  void ReleaseUnusedAssets() override { ++Released; }
};

}  // namespace tinfold::screens
