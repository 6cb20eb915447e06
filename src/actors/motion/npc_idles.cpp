// NPCs at rest: their idle actions change now and then, the Gilded Archer poses and speaks, and
// four NPC classes call out at random.
#include "actors/motion/frame_rules.hpp"
#include "actors/log_target.hpp"
#include "actors/motion/frame_systems.hpp"
#include "actors/names/speech.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace orv::actors {
namespace {

constexpr std::uint16_t kGildedArcher = 236;

struct NextAction {
  std::uint64_t action;
  float speed;
  bool hold;
};

// After the archer's action has run: mostly its stance again, now and then one of four poses.
NextAction archer_next(std::uint64_t ended, float u) {
  if (ended != 1 || u < 0.80f) return {1, 7.0f, true};
  if (u < 0.85f) return {191, 8.0f, false};
  if (u < 0.90f) return {193, 8.0f, false};
  if (u < 0.95f) return {205, 7.0f, false};
  return {199, 8.0f, false};
}

// Which idle action an NPC takes next, from one draw.
std::uint64_t idle_index(std::uint16_t class_number, float u) {
  switch (class_number) {
    case 231: return u < 0.03125f ? 1 : 0;
    case 251: return u < 0.75f ? 0 : 1 + static_cast<std::uint64_t>(std::floor(8.0f * u)) % 2;
    case 367: return 0;
    case 406: return u >= 0.8f ? 1 : 0;
    default: return static_cast<std::uint64_t>(std::floor(2.0f * u));
  }
}

// The text a calling NPC says, or nothing for the classes that never call.
std::optional<std::uint16_t> call_text(std::uint16_t class_number, std::uint16_t map) {
  switch (class_number) {
    case 241: return 1976;
    case 242: return 1975;
    case 253: return map == 30 ? std::nullopt : std::optional<std::uint16_t>(1974);
    case 257: return 1827;
    default: return std::nullopt;
  }
}

struct Line {
  engine::Entity speaker;
  std::uint16_t text;
};

}  // namespace

void idle_npcs(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  if (!map) return;
  const std::uint16_t map_no = map_number(map);
  std::int32_t& archer_text = world.local<std::int32_t>();
  std::vector<Line> lines;

  for (auto [entity, actor, model, place] : world.query<const Actor, assets::Animated, engine::Transform>()) {
    if (!actor.is_monster() || actor.dying) continue;
    const float span = static_cast<float>(key_span(model));

    if (actor.class_number == kGildedArcher) {
      if (!actor.path.empty()) continue;  // a walking archer is left alone
      if (map_no == 0) place.rotation = glm::quat(std::cos(glm::quarter_pi<float>()), 0.0f, 0.0f, std::sin(glm::quarter_pi<float>()));
      else if (map_no == 2) place.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
      if (model.frame < (model.looping ? span : span - 1.0f)) continue;
      const std::uint64_t ended = model.action;
      const NextAction next = archer_next(ended, effects::shared_rng_draw());
      restart_action(model, next.action, next.speed, next.hold);
      if (ended == 1 && (map_no == 0 || map_no == 2)) {
        if (archer_text == 0) archer_text = 904;
        if (next.action != 1) archer_text = effects::shared_rng_draw() < 0.5f ? 904 : 905;
        const std::uint16_t text = map_no == 0 ? 823 : static_cast<std::uint16_t>(archer_text);
        lines.push_back({entity, text});
        ORV_LOG(info, kLog, "actors: the Gilded Archer speaks on map {} (text {})", map_no, text);
      }
      continue;
    }

    if (actor.plain_monster || actor.player_look || model.action > 2 || !actor.path.empty()) continue;
    if (model.frame < span) continue;
    std::uint64_t i = idle_index(actor.class_number, effects::shared_rng_draw());
    const std::size_t actions = model.model ? model.model->actions.size() : 0;
    if (i >= actions) i = 0;
    restart_action(model, i, actor.idle.speed, true);
  }
  for (const Line& line : lines) world.write(NpcSay{item_info::game_text(line.text), line.speaker});
}

void npc_chatter(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const effects::Clock* clock = world.get_resource<effects::Clock>();
  if (!map || !clock) return;
  const std::uint16_t map_no = map_number(map);
  std::vector<Line> lines;
  // The clock counts a fraction of a second per frame; the bound only guards a clock gone wrong.
  const std::uint32_t ticks = std::min<std::uint32_t>(clock->ticks_due, 250);
  for (std::uint32_t t = 0; t < ticks; ++t) {
    for (auto [entity, actor] : world.query<const Actor>()) {
      if (!actor.is_monster() || actor.dying || actor.quiet) continue;
      const auto text = call_text(actor.class_number, map_no);
      if (!text) continue;
      if (effects::shared_rng_draw() < 0.5f) lines.push_back({entity, *text});
    }
  }
  for (const Line& line : lines) world.write(NpcSay{item_info::game_text(line.text), line.speaker});
}

}  // namespace orv::actors
