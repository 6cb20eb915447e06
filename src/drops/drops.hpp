#pragma once
// Items and pelk lying on the ground: the index by server index, the record on each item's name
// box, the model's lying pose and fall, the hover and show-names state, and the process-wide list
// of indexes asked for. The systems that keep them live in the other files of this module.
#include "engine/core/entity.hpp"
#include "items/item.hpp"
#include "player_core/pick_up_list.hpp"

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

// On the model entity (a child of the map root): the pose it lies in.
struct Lying {
  float world_x = 0.0f, world_y = 0.0f;
  float rest_height = 0.0f;
  float angle_x = 0.0f, angle_y = 0.0f, angle_z = 0.0f;  // degrees
  float scale = 1.0f;
  float lift = 0.0f;  // raised by lift x scale along the model's own up axis
  bool shield = false;
};

// On a model entity while it is in the air.
struct Fall {
  float height = 0.0f;  // of the model's pivot
  float speed = 0.0f;   // units per animation frame, positive up
  float frames = 0.0f;  // the part of an animation frame not yet stepped
};

// Message: the bag has no room for this item; it hops.
struct Hop {
  std::uint16_t index = 0;
};

// The ground item under the pointer this frame.
struct HoveredDrop {
  struct Item {
    std::uint16_t index = 0;
    std::uint32_t tile_x = 0, tile_y = 0;
    friend bool operator==(const Item&, const Item&) = default;
  };
  std::optional<Item> item;
};

// The show-names mode an Alt tap switches.
struct ShowNames {
  bool on = false;
};

// The pending pick-up list lives with the player's records, so the heads-up display can take it.
using player::note_pick_up_request;
using player::take_pick_up_requests;

}  // namespace orv::drops
