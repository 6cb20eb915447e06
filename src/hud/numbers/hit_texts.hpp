#pragma once
// Hit texts: every hit packet (C1 11) becomes a floating number over the object hit (coloured by
// hit kind, doubled or tripled, with the shield damage beside it), a Struck message and the
// monster's health in TargetHealth. The server answers before the client's animation shows the
// blow, so hits are held (Held) until the hero's swing reaches its striking frame, the spell
// reaches its target, the next cast is launched, or 2 s have passed.
#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::hud {

// How long (s) a held hit waits at most, and streak hits count as one streak.
inline constexpr float kHeldHitLongest = 2.0f;
inline constexpr float kStreakGapSecs = 1.0f;

struct HitLook {
  glm::vec3 colour{1.0f};
  float size = 15.0f;
};

// The colour and size of a hit's number by its kind (flags bits 0..3), on the hero or another.
HitLook hit_look(std::uint32_t damage, std::uint8_t kind, bool on_hero);

// Each frame in the world: holds, releases and shows the hit packets.
void show_hit_texts(engine::World& world);

void add_hit_texts_systems(engine::App& app);

}  // namespace orv::hud
