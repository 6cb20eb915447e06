#pragma once
// The founder's pet: a Rudav that walks beside every character wearing the Rudav pet item, and
// for the hero asks the server to pick up drops lying near by.
#include "engine/core/app.hpp"
#include "engine/core/entity.hpp"
#include "items/item.hpp"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv::founder_pet {

inline constexpr std::uint8_t kRudavGroup = 13;
inline constexpr std::uint16_t kRudavIndex = 80;
inline constexpr std::string_view kRudavModel = "Item/RudavPet.bmd";

enum : std::uint8_t { kFollowing = 0, kWalking = 1, kAtDrop = 2, kReturning = 3 };
enum : std::uint8_t { kItem = 0, kPelk = 1, kNoTarget = 2 };

struct RequestRecord {
  std::uint8_t tries = 0;
  float last_try = 0.0f;
  engine::Entity drop = engine::Entity::null();
};

struct Rudav {
  engine::Entity target_entity = engine::Entity::null();
  std::pair<std::int32_t, std::int32_t> target_tile{0, 0};
  std::pair<float, float> target_spot{0.0f, 0.0f};
  std::uint16_t target_index = 0;
  std::uint8_t target_kind = kNoTarget;
  engine::Entity owner = engine::Entity::null();
  std::unordered_map<std::uint16_t, RequestRecord> requests;
  float state_since = 0.0f;
  float last_request = 0.0f;
  float yaw = 0.0f;
  bool hero = false;
  std::uint8_t state = kFollowing;
};

// The Rudav's glow quads, children of the Rudav, textured with kGlowTexture: one Ring lying flat
// about its body and kGlowSprites camera-facing Sprites circling it.
inline constexpr std::string_view kGlowTexture = "flare01.OZJ";  // in the "Effect" folder
inline constexpr std::size_t kGlowSprites = 3;
struct Ring {
  std::uint8_t look = 0;
};
struct Sprite {
  std::uint8_t look = 0;
  float phase = 0.0f;  // radians round the body, drawn at spawn
};

// The eight numbers of a glow look; sizes and the orbit in the Rudav's own units (it is drawn at
// 0.8), speeds in degrees per second.
struct GlowLook {
  float ring_size = 0.0f;
  float ring_spin = 0.0f;
  float sprite_size = 0.0f;
  float orbit_radius = 0.0f;
  float orbit_speed = 0.0f;
  float red = 1.0f, green = 1.0f, blue = 1.0f;
};
// Looks 0 (plain), 1 (gold), 2 (halo); any other number takes look 0.
const GlowLook& glow_look(std::uint8_t look);

// Where a glow quad stands under its Rudav this frame, how it is turned (about the Rudav's
// vertical axis; sprites are turned to the camera instead), its size and its colour.
struct GlowPose {
  glm::vec3 offset{0.0f};
  float turn = 0.0f;  // radians
  float size = 0.0f;
  glm::vec3 colour{1.0f};
};
GlowPose ring_pose(const GlowLook& look, double elapsed_s);
// Sprites circle the body at their own phase, bob, and twinkle between 0.7 and 1 of the colour.
GlowPose sprite_pose(const GlowLook& look, float phase, double elapsed_s);

// The founder pet system's random state (seeded with 0x5EEDBA5E on its first run), from which
// each spawned sprite draws its phase; each draw a fraction in [0, 1).
struct GlowRandom {
  std::uint32_t state = 0x5EEDBA5Eu;
  float next();
};

// Spawns the glow quads of look `look` under `rudav`, drawing each sprite's phase.
void spawn_rudav_glow(engine::World& world, engine::Entity rudav, std::uint8_t look, GlowRandom& random);
// PostUpdate: places, turns, sizes and colours every glow quad.
void glow_rudavs(engine::World& world);

// The hero's worn pet item is the Rudav, or ORV_FOUNDER is set to anything but "0".
bool founder_pet_wanted(const std::optional<items::Item>& pet_item);

// What one frame gives a Rudav to act on; positions are the map's ground plane with height third.
struct RudavFrame {
  float now = 0.0f;         // seconds
  float f = 0.0f;           // delta seconds x 25
  double elapsed_ms = 0.0;
  std::optional<float> angle_deg;  // ORV_FOUNDER_ANGLE
  bool ask = true;                 // ORV_FOUNDER_ASK is not "0"
  bool hero_alive = true;
  std::pair<std::int32_t, std::int32_t> hero_tile{0, 0};
};

// A drop lying on the ground as the Rudav sees it.
struct GroundDrop {
  std::uint16_t index = 0;
  engine::Entity entity = engine::Entity::null();
  bool pelk = false;
  bool ours = false;    // the hero dropped it
  bool wanted = false;  // the helper's pick rule wants it (pelk always)
  bool fits = false;    // the bag has room (pelk always)
  std::int32_t tile_x = 0, tile_y = 0;
  float x = 0.0f, y = 0.0f;
  std::string name;
};

// Places and turns the Rudav for this frame and moves its state on; `pos` is its position.
void move_rudav(Rudav& rudav, glm::vec3& pos, glm::vec3 owner, const RudavFrame& frame);

// The drops already reported as left (index and entity), kept by the system.
using LeftDrops = std::vector<std::pair<std::uint16_t, engine::Entity>>;

// The hero's Rudav's pick-ups for this frame: forgets, reports, chooses, gives up and asks. The
// result is the index to ask the server for now, if any.
std::optional<std::uint16_t> rudav_pick_ups(Rudav& rudav, std::span<const GroundDrop> drops, glm::vec3 pos,
                                            glm::vec3 owner, const RudavFrame& frame, LeftDrops& left);

// The glow look from ORV_FOUNDER_LOOK: 1 "gold" or "b", 2 "halo" or "c", else 0.
std::uint8_t founder_look(const std::optional<std::string>& value);

// Builds the Rudav's body under `rudav` (drawn at the Rudav's scale, 0.8); the model's number of
// bones, 0 without the model, whose Rudav then goes without a body.
std::size_t spawn_rudav_body(engine::World& world, engine::Entity rudav);

void founder_pet_system(engine::World& world);
void put_away_rudavs(engine::World& world);

struct FounderPetPlugin {
  void build(engine::App& app);
};

}  // namespace orv::founder_pet
