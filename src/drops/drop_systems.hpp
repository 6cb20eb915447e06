#pragma once
// The ground-item feature's systems, registered by DropsPlugin, and the common pick-up request.
#include "drops/drops.hpp"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace engine {
class World;
}
namespace orv::inventory {
struct Inventory;
}
namespace orv::net {
struct Server;
}

namespace orv::drops {

inline constexpr const char* kLog = "orv_client::drops";

// Indexes the raw copies announced as newly dropped, waiting for their spawn message. A map
// switch empties it too: an index announced on the map left can never spawn on the new one.
struct NewDrops {
  std::vector<std::uint16_t> indexes;
};

void forget_drops_on_map_switch(engine::World& world);
void ground_item_messages(engine::World& world);
void hop_when_bag_full(engine::World& world);
void fall_ground_items(engine::World& world);

void hover_ground_item(engine::World& world);
// Tells the cursor choice whether an item is under the pointer.
void share_hovered_drop(engine::World& world);
void show_ground_item_names(engine::World& world);
void highlight_hovered_drop(engine::World& world);

void space_pick_up(engine::World& world);
void click_pick_up(engine::World& world);

// Forgets every ground item (entries, name boxes and models); returns how many there were.
std::size_t forget_all_drops(engine::World& world);

// Writes a Hop when the bag has no room for the item; else notes the index and sends the
// pick-up packet (the packet goes only while online).
void request_pick_up(engine::World& world, const Drop& drop, const inventory::Inventory* inventory,
                     const net::Server* server);

// The hero on the map's ground plane: its entity's position; none without the hero.
std::optional<glm::vec3> hero_position(engine::World& world);

}  // namespace orv::drops
