// Least forms of the cast flow's charge functions for the right button's input: a charge that
// keeps its rules, flags, packets and log lines but takes no poses; the mana from the hero's
// numbers; the aim's text.
#include "skills/cast_input_seam.hpp"

#include "canvas/canvas.hpp"
#include "combat_core/targeting.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "windows/pointer_over_ui.hpp"
#include "world/terrain_map.hpp"

#include <fmt/format.h>

namespace orv::skills::input_seam {
namespace {

constexpr const char* kSeamLog = "orv_client::skills";

// Returns the first Player the query yields, or null when there is none. The query reads only;
// mutable access is taken just for the one found.
player::Player* hero(engine::World& world) {
  for (auto [e, p] : world.query<const player::Player>()) return world.get_mut<player::Player>(e);
  return nullptr;
}

// Without a server resource nothing is sent and the caller is not told.
void send_skill(engine::World& world, std::uint16_t skill, std::uint16_t target) {
  if (const auto* server = world.get_resource<net::Server>()) net::send_skill_on_target(*server, skill, target);
}

}  // namespace

// Empty without Stats, which start_charge_by_mouse treats like too little mana.
std::optional<std::uint32_t> hero_mana(engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  if (!stats) return std::nullopt;
  return stats->mana;
}

std::string aim_text(const CastAim& aim) {
  switch (aim.kind) {
    case AimKind::Monster: return fmt::format("Monster({})", aim.index);
    case AimKind::Player: return fmt::format("Player({})", aim.index);
    case AimKind::Me: return "Me";
    case AimKind::Ground: return fmt::format("Ground({}, {})", aim.x, aim.y);
  }
  // Reached when the kind matches none of the cases.
  return "?";
}

// Each check comes before the first change, so a false result means no flag was set and no packet
// was sent. A missing hero, Skills or mana value refuses the charge, while a missing map or
// pointer resource merely skips its test.
bool start_charge_by_mouse(engine::World& world) {
  player::Player* p = hero(world);
  auto* skills = world.get_resource<Skills>();
  // Refusing while nova_charging is set keeps a repeated press from sending the start packet
  // again.
  if (!p || !skills || p->dead || skills->nova_charging) return false;
  if (const auto* over = world.get_resource<windows::PointerOverUi>(); over && over->value) return false;
  const auto* map = world.get_resource<world::TerrainMap>();
  if (map && combat::safe_tile_at(map->terrain.attributes, p->tile.first, p->tile.second)) return false;
  const auto* time = world.get_resource<engine::Time>();
  const double now = time ? time->elapsed_secs_f64 : 0.0;
  // After a teleport at 10.0 the charge is refused until 12.0, when it is allowed again.
  if (skills->teleport_at && *skills->teleport_at + 2.0 > now) return false;
  const auto mana = hero_mana(world);
  // Exactly 50 mana is enough. The amount is only checked here, not deducted.
  if (!mana || *mana < 50) return false;
  Skills& s = world.resource_mut<Skills>();
  s.nova_charging = true;
  s.nova_by_slot = false;
  // The start is sent as skill 58 on the hero itself; the release below sends skill 40 on the
  // chosen target.
  send_skill(world, 58, combat::kHeroIndex);
  ORV_LOG(info, kSeamLog, "skills: nova charging");
  return true;
}

// Does not look at nova_charging, so the caller decides when a charge is there to release. Skills
// must exist, as it is fetched without a null test.
void release_charge_by_mouse(engine::World& world, std::uint16_t target) {
  send_skill(world, 40, target);
  ORV_LOG(info, kSeamLog, "skills: nova let go at {}", target);
  Skills& s = world.resource_mut<Skills>();
  s.nova_charging = false;
  s.nova_by_slot = false;
  // The hold is set only if a hero is still found; the packet and the cleared flags do not depend
  // on it.
  if (player::Player* p = hero(world)) p->cast_hold = 0.5f;
}

// Clears the flags without sending a packet. If nova_charging stayed set, start_charge_by_mouse
// would refuse every later charge.
void drop_charge_on_death(engine::World& world) {
  Skills& s = world.resource_mut<Skills>();
  s.nova_charging = false;
  s.nova_by_slot = false;
  ORV_LOG(info, kSeamLog, "skills: nova dropped, we died");
}

}  // namespace orv::skills::input_seam
