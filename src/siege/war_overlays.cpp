// The siege field's overlays: the foe count in the log (and the sides the target rule reads) and
// the siege objects shown only while the battle runs.
#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/shading/textures.hpp"
#include "combat_core/pk_states.hpp"
#include "engine/ui/image_node.hpp"
#include "guild_core/guild.hpp"
#include "paths/folders.hpp"
#include "player_core/hero_control.hpp"
#include "siege_war/guild_lookups.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "siege/log_target.hpp"
#include "siege/war_systems.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "ui/components.hpp"
#include "ui/window_env.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace orv::siege_war {
namespace {

// Linear search, which suits the short buff lists it is given; an empty list holds nothing.
bool holds(std::span<const std::uint8_t> list, std::uint8_t b) { return std::ranges::find(list, b) != list.end(); }

// True only while a battle runs and the loaded map is the siege map. With no TerrainMap resource
// yet the answer is false, so callers treat a loading world as off the field.
bool on_siege_field(const engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  return world.resource<War>().battle != 0 && map && map->record.map == kSiegeMap;
}

constexpr std::uint16_t kLifeStone = 278;

// The width is a share of the parent bar, so the fill follows the bar's size by itself. Step 3
// gives 3 / 5 * 100 = 60 percent, and step 0 gives an empty bar.
engine::Node stone_fill_node(std::uint8_t step) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(0.0f);
  n.top = engine::Val::px(0.0f);
  n.height = engine::Val::percent(100.0f);
  n.width = engine::Val::percent(static_cast<float>(step) / 5.0f * 100.0f);
  return n;
}

// A black bar of opacity 0.6 with its red fill, hidden until placed.
engine::Entity stone_bar_bundle(engine::World& world, std::uint8_t step) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.display = engine::Display::None;
  const engine::Entity bar = world.spawn(n, StoneBar{}, engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 0.6f)},
                                         engine::FocusPolicy::Pass, engine::Pickable::ignore());
  // The fill is a child of the bar, which is how place_stone_bars finds it again to change its
  // width.
  world.spawn(stone_fill_node(step), engine::ChildOf{bar}, engine::BackgroundColor{engine::Color::linear_rgba(1, 0, 0, 1)},
              engine::FocusPolicy::Pass, engine::Pickable::ignore());
  return bar;
}

}  // namespace

// Keeps one bar entity per life stone in a map local to this system. Each call works out which
// stones want a bar, drops the bars of the others, then creates and moves the rest. The order
// matters: once the stale entries are gone, each bar left in the map belongs to a wanted stone.
void place_stone_bars(engine::World& world) {
  auto& bars = world.local<std::map<engine::Entity, engine::Entity>>();
  const War& war = world.resource<War>();
  std::map<engine::Entity, std::pair<std::uint8_t, glm::vec3>> wanted;
  // Steps arrive in War only through build packets, so with none recorded the actor scan is
  // skipped; bars left from before are still removed below.
  if (!war.builds.empty())
    for (auto [e, a, t] : world.query<const actors::Actor, const engine::GlobalTransform>()) {
      if (!a.is_monster() || a.class_number != kLifeStone || a.dying) continue;
      const auto it = war.builds.find(a.index);
      // Steps 0 to 4 show a bar, 80 percent full at the most. From step 5 on the stone is not
      // wanted, so its bar is despawned. A stone with no recorded step gets no bar.
      if (it != war.builds.end() && it->second <= 4) wanted[e] = {it->second, t.translation()};
    }
  for (auto it = bars.begin(); it != bars.end();) {
    if (wanted.contains(it->first)) {
      ++it;
      continue;
    }
    world.despawn(it->second);
    // erase returns the next iterator, so the loop must not advance again here.
    it = bars.erase(it);
  }
  const std::optional<engine::ActiveCamera3d> camera = engine::sole_active_camera_3d(world);
  const float s = ui::primary_canvas_fit(world).scale;
  for (const auto& [stone, want] : wanted) {
    const auto [step, at] = want;
    if (!bars.contains(stone)) bars[stone] = stone_bar_bundle(world, step);
    const engine::Entity bar = bars[stone];
    std::optional<glm::vec2> p;
    // The point lies 202 units above the stone's origin. Without a camera, or when the projection
    // gives no point, p stays empty and the bar is hidden but kept.
    if (camera) p = engine::world_to_viewport(camera->computed, camera->transform, at + glm::vec3(0, 202, 0));
    engine::Node next = *world.get<engine::Node>(bar);
    if (p) {
      // Half the width is taken off to centre the bar on the point. At scale 1.5 the bar is 75 px
      // wide and starts 37.5 px left of it.
      next.left = engine::Val::px(p->x - 25.0f * s);
      next.top = engine::Val::px(p->y);
      next.width = engine::Val::px(50.0f * s);
      next.height = engine::Val::px(2.0f * s);
      next.display = engine::Display::Flex;
    } else {
      next.display = engine::Display::None;
    }
    // The node is written only when it differs, so a bar that has not moved is not touched through
    // get_mut.
    if (!(next == *world.get<engine::Node>(bar))) *world.get_mut<engine::Node>(bar) = next;
    if (const auto* children = world.get<engine::Children>(bar))
      for (const engine::Entity fill : std::vector<engine::Entity>(children->entities)) {
        const engine::Node f = stone_fill_node(step);
        if (!(f == *world.get<engine::Node>(fill))) *world.get_mut<engine::Node>(fill) = f;
      }
  }
}

// Works like place_stone_bars, with one mark per player that has a siege side. Off the siege field
// nothing is wanted, so the clean-up loop removes each mark still held.
void place_side_marks(engine::World& world) {
  struct Entry {
    engine::Entity mark;
    std::uint8_t kind;
  };
  auto& marks = world.local<std::map<engine::Entity, Entry>>();
  std::map<engine::Entity, std::pair<std::uint8_t, glm::vec3>> wanted;
  if (on_siege_field(world)) {
    const auto* guild = world.get_resource<guild::Guild>();
    const auto* buffs = world.get_resource<effects::Buffs>();
    // Without a Guild resource nobody counts as a leader, and the plain marks are used.
    const auto leads = [&](std::uint16_t index) { return guild && leads_alliance(*guild, index); };
    for (auto [e, hero, t] : world.query<const player::Player, const engine::GlobalTransform>())
      if (const auto k = mark_kind(our_side(world), leads(kHeroIndex))) wanted[e] = {*k, t.translation()};
    for (auto [e, a, t] : world.query<const actors::Actor, const engine::GlobalTransform>()) {
      if (a.is_monster() || a.dying) continue;
      // Stays empty when the Buffs resource or the player's entry is absent; the side is then
      // worked out from an empty list.
      std::span<const std::uint8_t> list;
      if (buffs)
        if (const auto it = buffs->by_index.find(a.index); it != buffs->by_index.end()) list = it->second;
      if (const auto k = mark_kind(siege_side_of(list), leads(a.index))) wanted[e] = {*k, t.translation()};
    }
  }
  for (auto it = marks.begin(); it != marks.end();) {
    const auto w = wanted.find(it->first);
    // The kind is part of the test because a mark's picture is cut out once, at spawn. A player
    // who changes side or becomes leader loses the old mark here and gets a new one below.
    if (w != wanted.end() && w->second.first == it->second.kind) {
      ++it;
      continue;
    }
    world.despawn(it->second.mark);
    it = marks.erase(it);
  }
  if (wanted.empty()) return;
  const std::optional<engine::ActiveCamera3d> camera = engine::sole_active_camera_3d(world);
  for (const auto& [actor, want] : wanted) {
    const auto [kind, at] = want;
    if (!marks.contains(actor)) {
      auto ctx = assets::asset_context(world, "place_side_marks");
      // Nothing is recorded for this actor, so a later call tries again.
      if (!ctx) return;
      const auto texture = assets::load_texture(*ctx, paths::data_dir() / "Effect" / "FormationMark.OZT", false);
      if (!texture) continue;
      // The picture is a grid of three columns, each cell taking 0.33 of the width and height.
      // With a 100 by 100 texture, kind 5 falls in column 2 and row 1, so its cell starts at (66,
      // 33) and is 33 by 33.
      const float w = 0.33f * static_cast<float>(texture->width), h = 0.33f * static_cast<float>(texture->height);
      const glm::vec2 min{static_cast<float>(kind % 3) * w, static_cast<float>(kind / 3) * h};
      engine::Node n;
      n.position_type = engine::PositionType::Absolute;
      n.display = engine::Display::None;
      engine::ImageNode image;
      image.image = texture->image;
      image.rect = engine::ImageRect{min, min + glm::vec2(w, h)};
      const engine::Entity mark = world.spawn(n, image, Mark{}, engine::FocusPolicy::Pass, engine::Pickable::ignore());
      ORV_LOG(info, siege::kLog, "siege_war: side mark {} over {}", kind, actor);
      marks[actor] = {mark, kind};
    }
    const engine::Entity mark = marks[actor].mark;
    engine::Node next = *world.get<engine::Node>(mark);
    const glm::vec3 anchor = at + glm::vec3(0, 300, 0);
    std::optional<glm::vec2> p1, p2;
    if (camera) {
      p1 = engine::world_to_viewport(camera->computed, camera->transform, anchor);
      // The second point lies 64 units along the camera's own x axis. Its screen distance from the
      // first is the mark's size, so marks shrink as the player gets farther away.
      p2 = engine::world_to_viewport(camera->computed, camera->transform, anchor + 64.0f * glm::normalize(glm::vec3(camera->transform.matrix[0])));
    }
    // Both points are needed: one for the place, the other for the size. If either is lacking the
    // mark is hidden, not despawned.
    if (p1 && p2) {
      const float size = glm::distance(*p1, *p2);
      // Position and size are rounded to whole pixels, which also spares node writes for movements
      // too small to show.
      next.left = engine::Val::px(std::round(p1->x - size / 2.0f));
      next.top = engine::Val::px(std::round(p1->y - size / 2.0f));
      next.width = next.height = engine::Val::px(std::round(size));
      next.display = engine::Display::Flex;
    } else {
      next.display = engine::Display::None;
    }
    if (!(next == *world.get<engine::Node>(mark))) *world.get_mut<engine::Node>(mark) = next;
  }
}

// Sorts another player by buffs, seen from our side: 2 is no foe, 1 a foe in plain sight, 0 a
// cloaked foe. Side 1 looks for buff 14 on its own people, sides 2 to 4 accept 15, 16 or 17 as
// theirs. A player with no side buff is therefore a foe to both.
std::uint8_t foe_kind(std::uint8_t our, std::span<const std::uint8_t> buffs) {
  if (our == 1) {
    if (holds(buffs, 14)) return 2;
  } else if (our >= 2 && our <= 4) {
    if (holds(buffs, 15) || holds(buffs, 16) || holds(buffs, 17)) return 2;
  } else {
    // With our own side unset or out of range, nobody is a foe.
    return 2;
  }
  // Reached only after the own-side tests, so a cloaked ally still gives 2 and never 0.
  return holds(buffs, 18) ? 0 : 1;
}

// Gives the cell number that place_side_marks cuts from the picture. Sides 2 to 4 use 0 to 2, or 3
// to 5 for leaders; side 1 uses 6 or 7. Side 3 with a leader gives 3 - 2 + 3 = 4. Other sides get
// no mark.
std::optional<std::uint8_t> mark_kind(std::uint8_t side, bool leader) {
  const std::uint8_t f = leader ? 1 : 0;
  if (side == 1) return static_cast<std::uint8_t>(6 + f);
  if (side >= 2 && side <= 4) return static_cast<std::uint8_t>(side - 2 + 3 * f);
  return std::nullopt;
}

// Builds two tables from one scan: sides, shared through PkStates, and the foes with their cloak
// state, kept locally just to log changes.
void track_foes(engine::World& world) {
  using Foes = std::map<std::uint16_t, std::uint8_t>;
  Foes& kept = world.local<Foes>();
  Foes now;
  // The target rule's sides: every other player on the field, a foe (cloaked or not) or one of ours.
  std::unordered_map<std::uint16_t, bool> sides;
  const std::uint8_t our = our_side(world);
  // Off the field or without a side both tables stay empty, and that emptiness is still passed on
  // below, which clears the foes of the last battle.
  if (our != 0 && on_siege_field(world)) {
    const auto* buffs = world.get_resource<effects::Buffs>();
    for (auto [e, a] : world.query<const actors::Actor>()) {
      if (a.is_monster()) continue;
      std::span<const std::uint8_t> list;
      if (buffs)
        if (const auto it = buffs->by_index.find(a.index); it != buffs->by_index.end()) list = it->second;
      const std::uint8_t k = foe_kind(our, list);
      // Allies are entered too, as false, so the reader can tell a known ally from a player who is
      // not in the table.
      sides[a.index] = k != 2;
      if (k != 2) now[a.index] = k;
    }
  }
  // Compared before writing, so the shared table is replaced only when a side changed. This comes
  // before the early return below, which looks at the log's table alone.
  if (auto& pk = world.init_resource<combat::PkStates>(); pk.foes != sides) pk.foes = std::move(sides);
  if (now == kept) return;
  const auto count = [&](std::uint8_t k) { return std::ranges::count_if(now, [k](const auto& p) { return p.second == k; }); };
  ORV_LOG(info, siege::kLog, "siege_war: {} foes, {} cloaked (our side {})", count(1), count(0), our);
  // Moved last, because the counts in the log line read from now.
  kept = std::move(now);
}

// Sets the visibility of four monster classes by whether a battle runs, on whatever map is loaded.
// Objects that appear later are caught by the next call, since the wanted state is compared each
// time.
void show_siege_objects(engine::World& world) {
  const bool battle = world.resource<War>().battle != 0;
  const engine::Visibility wanted = battle ? engine::Visibility::Inherited : engine::Visibility::Hidden;
  // The entities are collected first and changed after the query, so no component is written while
  // it is being iterated.
  std::vector<engine::Entity> change;
  for (auto [e, a, v] : world.query<const actors::Actor, const engine::Visibility>()) {
    const std::uint16_t c = a.class_number;
    if (a.is_monster() && (c == 217 || c == 218 || c == 283 || c == 288) && v != wanted) change.push_back(e);
  }
  for (const engine::Entity e : change)
    if (auto* v = world.get_mut<engine::Visibility>(e)) *v = wanted;
}

}  // namespace orv::siege_war
