/*
 * Turns the hero's arrival on a gate tile into at most one teleport request or refusal notice per
 * visit. The visit is kept in a world-local GateVisit, which is cleared once the hero stands on a
 * tile without a gate. A newly entered gate passes the helper check, then the map's entry rules,
 * then the level check, and the first one that fails ends the attempt.
 */
#include "player/hero_gates.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "helper_core/helper.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "net/server.hpp"
#include "player/hero_seams.hpp"
#include "player_core/gates.hpp"
#include "player_core/path_areas.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>
#include <string>

namespace orv::player {

namespace {

void notice(engine::World& world, std::string text) {
  // Without a chat log the notice is dropped.
  if (auto* log = world.get_resource_mut<chat::ChatLog>())
    chat::post_notice(*log, std::move(text), engine::Color::linear_rgba(0.392f, 0.588f, 1.0f, 1.0f));
}

}  // namespace

void walk_into_gates(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  auto hero = world.single<const engine::Transform, const HeroLook>(engine::With<Player>{});
  const auto tile = hero_tile_now(world);
  if (map == nullptr || !hero || !tile) return;
  const glm::vec3 at = std::get<1>(*hero).translation;
  const HeroLook& look = std::get<2>(*hero);
  // 1: only once the hero has entered its tile's square.
  const float cx = (static_cast<float>(tile->first) + 0.5f) * 100.0f, cy = (static_cast<float>(tile->second) + 0.5f) * 100.0f;
  // Tile 10 has its centre at 1050, so x must lie within 1000 to 1100. Returning here leaves the
  // remembered gate as it was.
  if (!(std::fabs(at.x - cx) <= 50.0f && std::fabs(at.y - cy) <= 50.0f)) return;

  GateVisit& visit = world.local<GateVisit>();
  const auto hit = gate_at(map->record.map, tile->first, tile->second);
  if (!hit) {
    visit.gate.reset();
    return;
  }
  if (visit.gate == hit->gate) return;
  // Stored before the checks below, so a refused gate is not tried again, nor its notice repeated,
  // while the hero stays on it.
  visit.gate = hit->gate;

  if (const auto* helper = world.get_resource<helper::Helper>(); helper != nullptr && helper->on) {
    const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
    // A pause that still runs means the player is steering, so the gate goes on to the usual
    // checks.
    const bool paused = helper->pause_until && now < *helper->pause_until;
    if (!paused) {
      ORV_LOG(info, "orv_client::helper", "helper: gate {} ignored, the helper walks, not the player", hit->gate);
      notice(world, std::string(i18n::tr("player.turn_off_the_tarn_helper")));
      return;
    }
    ORV_LOG(info, "orv_client::helper", "helper: the player walks into gate {}, letting them through", hit->gate);
  }

  const std::uint16_t required = gate_required_level(hit->min_level, look.class_number);
  if (gate_entry_map(hit->gate)) {
    if (const auto refusal = map_entry_refusal_now(world, *gate_entry_map(hit->gate))) {
      notice(world, item_info::game_text(*refusal));
      return;
    }
  }
  const auto* stats = world.get_resource<canvas::Stats>();
  // With no stats the level counts as 0, which refuses a gate that requires a higher one.
  const std::uint16_t level = stats != nullptr ? stats->level : 0;
  if (level >= required) {
    if (const auto* server = world.get_resource<net::Server>()) net::send_teleport(*server, hit->gate, 0, 0);
    return;
  }
  const item_info::TextArg args[] = {required};
  notice(world, item_info::game_text_fmt(350, args));
}

}  // namespace orv::player
