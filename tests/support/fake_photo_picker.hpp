#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/photo_picker.hpp"

namespace tinfold::testsupport {

// A chooser that answers with `Answer` at once, or later through `Reply` when `Hold`
// is set, and calls readable exactly the paths in `Readable`.
struct FakePhotoPicker final : platform::PhotoPicker {
  platform::PhotoChoice Answer{platform::PhotoChoice::Kind::Nothing, {}};
  std::set<std::string> Readable;
  std::vector<std::string> Files;
  bool Hold = false;
  int Picks = 0;
  std::function<void(platform::PhotoChoice)> Waiting;

  void PickPhoto(std::function<void(platform::PhotoChoice)> done) override {
    ++Picks;
    if (Hold) {
      Waiting = std::move(done);
      return;
    }
    done(Answer);
  }
  void Reply() {
    auto done = std::move(Waiting);
    if (done) done(Answer);
  }
  std::vector<std::string> PhotoFiles() const override { return Files; }
  bool IsReadableFile(const std::string& path) const override { return Readable.contains(path); }
};

}  // namespace tinfold::testsupport
