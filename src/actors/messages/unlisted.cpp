// Server messages that name an actor we never made: its add was lost or dropped. Logged once per
// index every ten seconds so a lost actor does not flood the log.
#include "actors/actor.hpp"
#include "actors/motion/frame_systems.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"

#include <optional>
#include <unordered_map>
#include <utility>

namespace orv::actors {
namespace {

constexpr float kQuietSeconds = 10.0f;

// The index a message names and what it says the actor does.
std::optional<std::pair<std::uint16_t, const char*>> named_actor(const net::NetEvent& event) {
  if (const auto* moved = std::get_if<net::Moved>(&event); moved && moved->who && !moved->map)
    return std::pair{*moved->who, "is pushed"};
  if (const auto* walked = std::get_if<net::Walked>(&event)) return std::pair{walked->index, "walks"};
  if (const auto* swing = std::get_if<net::Swing>(&event)) return std::pair{swing->actor, "swings"};
  if (const auto* cast = std::get_if<net::SkillUsed>(&event)) return std::pair{cast->caster, "casts"};
  if (const auto* area = std::get_if<net::AreaSkill>(&event)) return std::pair{area->caster, "casts"};
  return std::nullopt;
}

}  // namespace

void log_unlisted_actors(engine::World& world) {
  auto& logged = world.local<std::unordered_map<std::uint16_t, float>>();
  const float now = world.resource<engine::Time>().elapsed_secs;
  const Actors& actors = world.resource<Actors>();
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    const auto named = named_actor(event);
    if (!named) continue;
    const auto [index, verb] = *named;
    if (index == kHeroIndex || actors.find(index)) continue;
    if (const auto it = logged.find(index); it != logged.end() && now - it->second < kQuietSeconds) continue;
    logged[index] = now;
    ORV_LOG(warn, "orv_client::actors", "actors: unknown id {} {}: its add never reached us or was dropped", index, verb);
  }
}

}  // namespace orv::actors
