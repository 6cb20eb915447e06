#include "cloth/seams.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_look.hpp"

namespace orv::cloth {

// The class and armour of the hero's model as last built; nothing before its first build.
std::optional<HeroDress> hero_dress(engine::World& world) {
  auto hero = world.single<const player::HeroLook>(engine::With<player::Player>{});
  if (!hero || !std::get<1>(*hero).built) return std::nullopt;
  const player::HeroLook& look = std::get<1>(*hero);
  return HeroDress{look.class_number, !look.worn[3].has_value()};
}

}  // namespace orv::cloth
