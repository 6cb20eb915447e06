#pragma once
// Items and pelk lying on the ground: the index by server index and the record on each item's
// entity, and the process-wide list of indexes asked for. Least form: the ground-item feature that
// fills them joins here.
#include "engine/core/entity.hpp"
#include "items/item.hpp"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv::drops {

// Server index -> (name-box entity, which carries the Drop; the model entity, if any).
struct Drops {
  std::unordered_map<std::uint16_t, std::pair<engine::Entity, std::optional<engine::Entity>>> by_index;
};

struct Drop {
  std::optional<items::Item> item;  // none: pelk
  std::uint32_t tile_x = 0, tile_y = 0;
  float world_x = 0.0f, world_y = 0.0f;  // the tile centre
  float rest_height = 0.0f;
  std::uint16_t index = 0;
  bool ours = false;  // the hero dropped it a moment ago
};

// Appends an index to the pending pick-up list just before its pick-up packet goes out.
void note_pick_up_request(std::uint16_t index);
// Takes the whole list over, leaving it empty.
std::vector<std::uint16_t> take_pick_up_requests();

}  // namespace orv::drops
