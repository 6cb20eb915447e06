#pragma once
// The map ambience: on the Tulvarach map (folder 32) and the two Vhoskar maps (folders 39 and 40)
// some placed objects give off effects while the hero is near. The object file is read once per
// folder into one emitter per such object; every effect tick each emitter within 1500 units of
// the hero spawns its effect, and sprites that carry an emitter's index live while it stays near.
#include "effects/machinery/context.hpp"
#include "engine/core/entity.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {
class App;
class World;
}  // namespace engine
namespace orv::terrain {
struct TerrainObject;
}
namespace orv::bmd {
struct BmdCache;
}

namespace orv::effects {

inline constexpr float kAmbienceReach = 1500.0f;       // nearer than this in the plane: near
inline constexpr std::uint32_t kMostButterflies = 64;  // alive at once
inline constexpr std::uint32_t kButterflyTicks = 250;  // a butterfly counts this long
inline constexpr std::uint32_t kBankFarTicks = 51;     // far this long: the bank may be built again

// One effect object of the current map.
struct AmbienceEmitter {
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 position{0.0f};
  float scale = 1.0f;
  glm::vec3 anchor{0.0f};        // bone 4 of the anchor model carried through the object's transform
  std::uint32_t last_near = 0;   // the last tick the hero was near
  std::uint16_t type = 0;
  bool bank_built = false;       // the emitter's one-time effect stands
};

// Kept by run_map_ambience between frames.
struct AmbienceState {
  std::vector<AmbienceEmitter> emitters;       // in object-file order
  std::vector<std::uint32_t> butterfly_ticks;  // the spawn tick of each butterfly still counted
  std::uint32_t folder = 0;                    // the map folder seen last
  engine::Entity root = engine::Entity::null();  // the root of the map seen last
  std::uint32_t last_report = 0;               // the tick of the last report line
};

// What every emitter of one tick shares.
struct AmbienceTick {
  std::uint32_t f = 0;             // the tick number
  float wave = 0.0f;               // (sin(0.04 f) + 1) / 2
  std::uint32_t phase = 0;         // f mod 102: butterflies leave the flowers at 0
  std::uint32_t spawned = 0;       // butterflies spawned in this tick
  std::uint32_t free = 0;          // butterflies that may still be spawned
  std::uint32_t folder = 0;
  std::uint8_t vhoskar_flag = 0;   // the Vhoskar event's first byte, 0 without the event
};

// Whether objects of the type give off effects on the folder.
bool is_ambience_type(std::uint32_t folder, std::int32_t type);
// The flowers of the Tulvarach map, whose butterflies are counted apart.
bool is_butterfly_emitter(std::uint32_t folder, std::uint16_t type);
// One emitter per record of an effect type, in file order; `anchor` is the anchor model's matrix
// (the identity without one). Records with positions, angles or scales that are not finite are
// left out (and counted in `refused`).
std::vector<AmbienceEmitter> ambience_emitters(std::span<const terrain::TerrainObject> records, std::uint32_t folder,
                                               const glm::mat4& anchor, std::size_t* refused = nullptr);
// "World{N}/EncTerrain{N}.obj" below the game-data folder.
std::string ambience_object_file(std::uint32_t folder);
// Takes a new map folder: forgets the emitters and, on folders 32, 39 and 40, reads the object
// file and the anchor model (through `models`, which may be null) and logs the emitter line.
void enter_ambience_folder(AmbienceState& state, std::uint32_t folder, bmd::BmdCache* models);
// One effect tick f of the emitter pass with the hero at `hero` (x, y).
void run_ambience_tick(FxContext& ctx, AmbienceState& state, std::uint32_t f, glm::vec2 hero,
                       std::uint8_t vhoskar_flag);

// The effects of one near emitter in one tick, by folder.
void run_tulvarach_emitter(FxContext& ctx, const AmbienceEmitter& emitter, AmbienceTick& tick);
void run_vhoskar_emitter(FxContext& ctx, AmbienceEmitter& emitter, std::uint32_t index, const AmbienceTick& tick);

// The system (main effect set): runs while exactly one hero exists.
void run_map_ambience(engine::World& world);
void add_ambience_systems(engine::App& app);

}  // namespace orv::effects
