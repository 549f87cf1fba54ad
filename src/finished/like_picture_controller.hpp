#pragma once

#include <string>

#include "finished/finished_services.hpp"

namespace tinfold::finished {

// The "Like Picture" popup of the win screen's follow-up.
class LikePictureController {
 public:
  LikePictureController(FinishedServices services, std::string pictureName)
      : services(services), pictureName(std::move(pictureName)) {}

  const std::string& PictureName() const { return pictureName; }

  // Logs, likes (each list once), saves the social changes without waiting, closes.
  void OnLikeClick();
  void OnNopeClick();
  void OnCloseClick();

 private:
  FinishedServices services;
  std::string pictureName;
};

}  // namespace tinfold::finished
