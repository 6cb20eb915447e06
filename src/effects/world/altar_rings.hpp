#pragma once
// The two looks the server's state bytes give: turning rings under the five altars of the
// Brennisk fortress, and the gold glow of quivers while their owner carries byte 6.
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace engine {
class World;
}
namespace orv::assets {
struct Animated;
}

namespace orv::effects {

struct Buffs;

inline constexpr std::uint16_t kBrenniskFortressMap = 34;

// The rings of one altar in one tick: their colour and the angles of the inner and outer ring.
struct AltarRingLook {
  glm::vec3 colour{1.0f};
  float inner_angle = 0.0f;
  float outer_angle = 0.0f;
};

// The rings of the altar numbered `number` at tick `tick_count`, or nothing when it carries none
// of the bytes 21 to 25.
std::optional<AltarRingLook> altar_ring_look(const Buffs& buffs, std::uint32_t number, std::uint32_t tick_count);

// Two ground rings under every altar (monster classes 205 to 209) on the fortress map, in every
// frame with a due tick.
void ring_altars(engine::World& world);

// Sets every quiver part of the model lit (the gold layer, strength 1) or plain (no layers,
// strength 0), when one of them shows otherwise; true when the model was written.
bool set_quiver_glow(assets::Animated& model, bool lit);
// Whether the model has a quiver part that does not show `lit` (a model without quivers: no).
bool quiver_glow_differs(const assets::Animated& model, bool lit);

// The quivers of every model follow byte 6 of their owner (the hero's when the model is no actor).
void glow_quivers(engine::World& world);

}  // namespace orv::effects
