#pragma once

#include <functional>
#include <string>

#include "finished/picture_sharer.hpp"
#include "platform/file_system.hpp"
#include "platform/share.hpp"
#include "platform/task.hpp"
#include "platform/tasks.hpp"
#include "records/game_service.hpp"
#include "sheet/sheet_pdf.hpp"

namespace tinfold::popups {

// What printing needs of the platform; it lives as long as the process.
struct PrintPlatform {
  platform::FileSystem* Files = nullptr;
  platform::TaskRunner* Tasks = nullptr;
  // Asked at each print: scripted runs put their own target in place after the start.
  std::function<platform::ShareTarget*()> Share;
  explicit operator bool() const { return Files && Tasks; }
};

// The Information popup's Print button: the picture's record read from the catalogue
// container or its import file, its numbered sheet made on a worker and handed over as
// shares are ("shared/sheet.pdf", the copy in the pictures folder, the system's handler).
// `done` runs on the main thread with what the player is told; nothing of the caller is
// kept, so the popup may close meanwhile.
void PrintSheet(const PrintPlatform& platform, const std::string& name,
                const content::GameService& game, sheet::SheetOptions options,
                std::function<void(Result<finished::ShareOutcome>)> done);

// The picture's record from the catalogue container or its import file.
platform::Task<Result<platform::Bytes>> ReadPictureRecord(platform::FileSystem& files,
                                                          std::string name,
                                                          const content::GameService& game);

}  // namespace tinfold::popups
