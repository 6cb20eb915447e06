// The developer switch ORV_ATTACK=INDEX: the hero attacks that network index as soon as it is in
// view and keeps swinging until it falls, with no click.
#include "player_core/hero_state.hpp"
#include "combat/combat_systems.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

#include <cstdlib>
#include <string>

namespace orv::combat {

std::optional<std::uint16_t> attack_switch_index(const char* text) {
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 0x7FFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

void attack_by_switch(engine::World& world) {
  static const std::optional<std::uint16_t> index = attack_switch_index(std::getenv("ORV_ATTACK"));
  if (!index) return;
  auto* control = player::hero_state(world);
  if (!control) return;

  bool& started = world.local<bool>();
  const auto* registry = world.get_resource<actors::Actors>();
  const bool in_view = registry && registry->find(*index);
  if (in_view && !started && !control->dead) {
    started = true;
    control->attack_target = *index;
    control->keep_swinging = true;
    ORV_LOG(info, "orv_client::combat", "combat: ORV_ATTACK: attacking {} from [{}, {}]", *index, control->tile.first,
            control->tile.second);
  } else if (started && !in_view) {
    started = false;
    control->keep_swinging = false;
  }
}

}  // namespace orv::combat
