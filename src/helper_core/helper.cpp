/*
 * Formats tiles for the log and moves the helper's home, clearing the time away, the walk back and
 * the farthest distance with it.
 */
#include "helper_core/helper.hpp"

#include "engine/log/log.hpp"

#include <fmt/format.h>

namespace orv::helper {

std::string tile_text(Tile tile) { return fmt::format("[{}, {}]", tile.first, tile.second); }

void set_home(Helper& helper, std::int32_t x, std::int32_t y) {
  helper.home = {x, y};
  helper.away_secs = 0;
  helper.going_home = false;
  helper.farthest = 0;
  ORV_LOG(info, kLog, "helper: home set to {}", tile_text(helper.home));
}

}  // namespace orv::helper
