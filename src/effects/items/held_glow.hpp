#pragma once
// Glows of the weapons characters hold: tip lights of swords, rows of lights on staffs and maces,
// lights on the bones of bows, sparks behind running blades, the event weapons' light shows and
// the ground lit under a few special weapons. Every glow is a one-tick sprite made again each
// tick, so it comes and goes with the item and needs no bookkeeping of its own.
#include "effects/machinery/scene.hpp"
#include "effects_core/held.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <utility>

namespace engine {
class App;
class World;
struct Transform;
}  // namespace engine

namespace orv::effects {

// One held item posed for one tick: what every glow rule of the item reads.
struct GlowItem {
  engine::Entity character{};
  const Held* held = nullptr;
  const engine::Transform* place = nullptr;  // the character's transform
  glm::mat4 to_model{1.0f};                  // item space to the character model's space (bone x placement)
  float alpha = 1.0f;                        // the character's opacity
  float flicker = 0.35f;                     // 0.35 + 0.145 u, drawn once per item and tick
  float t_ms = 0.0f;                         // effect time: tick count x 40
};

// A point of the item: in item space (no bone) or in the space of item bone k; nothing when the
// item model has no bone k.
std::optional<glm::vec3> held_world_point(const GlowItem& item, std::optional<std::size_t> item_bone, glm::vec3 q);
// The same point in the space of the character bone the item hangs on.
std::optional<glm::vec3> held_bone_point(const GlowItem& item, std::optional<std::size_t> item_bone, glm::vec3 q);

// Appends a glow at the item point's world position (re-anchored to the bone at the end of the
// tick), colour times the item's opacity. False when the bone is missing or the list is full.
bool push_world_glow(Scene& scene, const GlowItem& item, std::optional<std::size_t> item_bone, glm::vec3 q,
                     std::string_view texture, float size, glm::vec3 colour, float angle = 0.0f);
// The same anchored directly to the character's bone.
bool push_bone_glow(Scene& scene, const GlowItem& item, std::optional<std::size_t> item_bone, glm::vec3 q,
                    std::string_view texture, float size, glm::vec3 colour, float angle = 0.0f);

// Where one item's sprites of the tick begin, and how to carry world points into its bone.
struct BoneAnchor {
  engine::Entity character{};
  std::size_t first_sprite = 0;
  std::uint64_t bone = 0;
  glm::mat4 to_bone{1.0f};  // inverse of the bone's world matrix
};

// Turns every still one-tick world sprite of each anchor's range (from its first sprite up to the
// next anchor's, the last one up to the end) into a sprite anchored to the anchor's bone.
void reanchor_held_glows(std::span<Sprite> sprites, std::span<const BoneAnchor> anchors);

using ItemKey = std::pair<std::uint8_t, std::uint16_t>;  // group, index

// The hopping light shared by every sword (0, 25) in the world.
struct BrenniskHop {
  float timer = 0.0f;
  std::uint64_t bone = 0;
};

// The item-glow system's own memory: the items already logged, and the hop.
struct HeldGlowState {
  std::set<ItemKey> logged_items;
  std::set<ItemKey> logged_brennisk;
  bool divine_logged = false;
  BrenniskHop hop;
};

// True the first time the item's key enters the set.
bool first_sight(std::set<ItemKey>& logged, const Held& held);

// What the rules of one tick share.
struct HeldGlowTick {
  Scene& scene;
  HeldGlowState& state;
  bool enhanced = false;  // the menu's enhanced looks
};

// The glows of one posed item (its blade sparks first, then its own rule by group and index).
void light_held_item(HeldGlowTick& tick, const GlowItem& item, std::uint64_t action);
// The tip light of the swords (0, 4), (0, 5), (0, 7)..(0, 14).
void light_sword_tip(HeldGlowTick& tick, const GlowItem& item);
// The bows and crossbows of group 4 (their bone lights, the pulsing and sparking bows, the divine
// crossbow's sparkles) and the staff (5, 10)'s point list.
void light_bow(HeldGlowTick& tick, const GlowItem& item);
void light_point_list(HeldGlowTick& tick, const GlowItem& item);
// Sparks and streaks thrown behind a running bearer of the swords (0, 21), (0, 25), (0, 31).
void throw_blade_sparks(HeldGlowTick& tick, const GlowItem& item);
// The event weapons (0, 24), (0, 25), (2, 15), (4, 22), (5, 13); any other item does nothing.
void light_brennisk_weapon(Scene& scene, const GlowItem& item, BrenniskHop& hop);

// System: every effect tick due, the glows of every held item.
void glow_held_items(engine::World& world);
// Registers glow_held_items in the main effect set.
void add_held_glow_systems(engine::App& app);

}  // namespace orv::effects
