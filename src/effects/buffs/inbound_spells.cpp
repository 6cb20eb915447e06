// The spells on their way to each character: casts still waiting for their animation, orbs and
// fire trails in flight, and whirling cuts that have not swept over a character yet.
#include "effects/buffs/buff_systems.hpp"
#include "effects/events/event_state.hpp"
#include "effects/events/packet_effects.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/fx.hpp"

#include "actors/actor.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orv::effects {
namespace {

constexpr float kSweepDegreesPerTick = 18.0f;  // a whirling cut turns this far a tick
// Added to the cut's own reach when testing whether a character is near enough to be counted.
constexpr float kSweepReachExtra = 150.0f;

struct InboundCharacter {
  engine::Entity entity;
  glm::vec3 at;
};

// The hero is matched first and gets the fixed index. An entity that is gone or has no actor has
// no number and is not counted.
std::optional<std::uint16_t> target_number_of(const engine::World& world, std::optional<engine::Entity> hero,
                                              engine::Entity e) {
  if (hero && e == *hero) return net::kHeroIndex;
  if (!world.alive(e)) return std::nullopt;
  if (const auto* actor = world.get<actors::Actor>(e)) return actor->index;
  return std::nullopt;
}

std::string inbound_counts_text(const std::map<std::uint16_t, std::int32_t>& counts) {
  std::string out = "{";
  // A size above 1 means an entry already follows the brace, which gives "{3: 1, 7: 2}".
  for (const auto& [number, count] : counts) out += fmt::format("{}{}: {}", out.size() > 1 ? ", " : "", number, count);
  return out + "}";
}

}  // namespace

void track_inbound_spells(engine::World& world) {
  std::optional<engine::Entity> hero;
  if (auto h = world.single<const player::Player>()) hero = std::get<0>(*h);
  std::map<std::uint16_t, std::int32_t> counts;
  const auto count = [&](std::optional<engine::Entity> e) {
    if (!e) return;
    if (const auto n = target_number_of(world, hero, *e)) ++counts[*n];
  };

  bool ours = false;
  for (auto [e, cast] : world.query<const Pending>()) {
    count(cast.target);
    // A cast the hero aims at themself does not count as ours.
    if (hero && cast.caster == *hero && cast.target != hero) ours = true;
  }

  // Gathered once, since each cut is tested against every character.
  std::vector<InboundCharacter> characters;
  for (auto [e, t] : world.query<const engine::Transform>()) {
    if (world.has<player::Player>(e) || world.has<actors::Actor>(e)) characters.push_back({e, t.translation});
  }

  for (auto [e, fx] : world.query<const Fx>()) {
    const auto kind = fx.part.tag();
    if (kind == 0 || kind == 1 || kind == 33 || (kind == 45 && fx.vz == 0.0f)) {
      count(fx.owner);
      continue;
    }
    // A whirling cut needs its owner, whose position is the centre of the sweep.
    if (kind != 26 || fx.part.u32(8) != 0 || !fx.owner) continue;
    const auto* centre_at = world.get<engine::Transform>(*fx.owner);
    if (centre_at == nullptr) continue;
    const glm::vec3 c = centre_at->translation;
    const float reach = fx.part.f32(12) + kSweepReachExtra;
    const float swept = static_cast<float>(fx.age) * kSweepDegreesPerTick;
    const float lead = swept + fx.part.f32(4);
    for (const InboundCharacter& a : characters) {
      if (a.entity == *fx.owner) continue;
      const float dx = a.at.x - c.x, dy = a.at.y - c.y;
      if (!(std::hypot(dx, dy) < reach)) continue;
      // How far the character's direction lies behind the leading edge, brought into 0 to 360. At
      // age 5 from angle 0 the edge is at 90: a character at 30 gives 60, below 90, and has been
      // passed; one at 120 gives -30, so 330, and is counted. From age 20 the whole circle is
      // swept and nobody is.
      float r = std::fmod(lead - std::atan2(dy, dx) * 57.29578f, 360.0f);
      if (r < 0.0f) r += 360.0f;
      if (r < swept) continue;  // swept over already
      count(a.entity);
    }
  }

  const Inbound* now = world.get_resource<Inbound>();
  // Unchanged results are neither logged nor stored. The first call stores its result even when
  // nothing is on its way.
  if (now != nullptr && now->counts == counts && now->ours == ours) return;
  ORV_LOG(info, kLog, "effects: spells on their way to {}, ours {}", inbound_counts_text(counts), ours);
  Inbound& inbound = world.init_resource<Inbound>();
  world.resource_mut<Inbound>();
  inbound.counts = std::move(counts);
  inbound.ours = ours;
}

}  // namespace orv::effects
