/*
 * Derives a label block's corner, centre and normalised centre from its id and size; after the id
 * changes, Move must run again.
 */
#include "game/number_region.hpp"

namespace tinfold::game {

void NumberRegion::Move() {
  const float w = static_cast<float>(size.X);
  const float h = static_cast<float>(size.Y);
  position = platform::Vec2{w * static_cast<float>(RegionId.X), h * static_cast<float>(RegionId.Y)};
  Center = platform::Vec2{position.X + w * 0.5f, position.Y + h * 0.5f};
  CenterNormal = platform::Vec2{Center.X / w, Center.Y / h};
}

}  // namespace tinfold::game
