#pragma once
// Small effect helpers other systems call with their own data: the carried-item test of an NPC
// dialog, an entry of an event result packet, the tinted fire material, the weapon trail of an
// actor and the mount ridden by a character. They keep no state.
#include "assets/asset_context.hpp"
#include "effects/items/bone_points.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace orv::actors {
struct Actor;
}
namespace orv::inventory {
struct Inventory;
}
namespace orv::player {
struct Player;
}

namespace orv::effects {

// A weapon's motion-blur trail: texture, the two bones, the offsets along them, the pairs of
// points per step and the colour.
using WeaponTrail = TrailChoice;

// Whether the hero's bag (slots 12 up to 204) holds an item of entry n of the listed kinds; false
// for an entry past the list (n above 9).
bool carries_listed_item(const inventory::Inventory& inventory, std::uint32_t n);

struct NamedEntry {
  std::string name;
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  std::int32_t value3 = 0;
  friend bool operator==(const NamedEntry&, const NamedEntry&) = default;
};
// Entry a of the 24-byte entries after an event result packet's 5-byte header; nothing when the
// packet is too short for it.
std::optional<NamedEntry> named_entry_at(std::span<const std::uint8_t> packet, std::size_t a);

// The effect image tinted (v, 0.6 v, 0.4 v), showing frame a of a strip of four side by side.
std::optional<assets::StandardMaterialHandle> load_tinted_effect_image(assets::AssetContext& ctx,
                                                                       const std::filesystem::path& path, float v,
                                                                       std::uint32_t a);

// The trail an actor's weapon leaves now, by its action, animation frame and animation speed.
std::optional<WeaponTrail> weapon_trail_for(const actors::Actor& actor, std::uint64_t action, float frame, float speed);

// A model that may be the ridden mount: its entity and transform, its visibility byte (1: hidden)
// and the model number its animated model carries.
struct MountCandidate {
  engine::Entity entity{};
  engine::Transform transform;
  std::uint8_t visibility = 0;
  std::uint32_t model_number = 0;
};
struct MountFound {
  engine::Transform transform;
  engine::Entity entity{};
  std::uint8_t variant = 0;
  friend bool operator==(const MountFound&, const MountFound&) = default;
};
// The mount a character rides (its pet slot holds item 13/37): the first candidate, not hidden,
// of model number 58, less than 50 units away in x and y. The hero's slot comes from `hero`,
// another character's from its look.
std::optional<MountFound> find_mount_model(const player::Player* hero, const actors::Actor* actor, glm::vec3 at,
                                           std::span<const MountCandidate> candidates);

}  // namespace orv::effects
