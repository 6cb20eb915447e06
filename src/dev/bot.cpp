/*
 * Plays the hero from switches, one decision per call. Potions come first, then a go-to spot is
 * worked out, and the mode picks between wandering, walking to the spot and hunting. Decisions
 * take effect by setting the hero's path, goal or attack target, or by asking for a cast; other
 * systems carry them out. World-local times space the decisions and the drinks.
 */
#include "dev/bot.hpp"

#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "dev_core/input_records.hpp"
#include "dev_core/acts_here.hpp"
#include "dev_core/switches.hpp"
#include "dev_core/tile_spec.hpp"
#include "dev/hero_place.hpp"
#include "dev/log_target.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "inventory/bag_search.hpp"
#include "inventory/potions.hpp"
#include "net/server.hpp"
#include "player/hero_access.hpp"
#include "player/records.hpp"
#include "player_core/path_search.hpp"
#include "skills/list/skill_list.hpp"
#include "skills_core/skills.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace orv::dev {
namespace {

using player::Tile;

struct BotState {
  float next_action = 0.0f;
  // Shared by healing and mana potions, so a drink of either kind delays both.
  float next_potion = 0.0f;
  bool struck = false;
};

// Converting a float outside the integer's range is undefined in C++, so the ends are clamped and
// NaN becomes 0.
std::int32_t saturate_i32(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::uint32_t whole_seconds(float now) {
  // Written as a negation so that NaN also gives 0.
  if (!(now > 0.0f)) return 0;
  if (now >= 4294967295.0f) return 4294967295u;
  return static_cast<std::uint32_t>(now);
}

std::int64_t distance(Tile a, Tile b) { return tile_distance(a.first, a.second, b.first, b.second); }

std::string tile_text(Tile t) { return "[" + std::to_string(t.first) + ", " + std::to_string(t.second) + "]"; }

// Drinks the first potion of `kinds` when the drink gate agrees; logs and sends the use.
bool drink(engine::World& world, std::span<const inventory::ItemKind> kinds, const char* key) {
  auto* inv = world.get_resource<inventory::Inventory>();
  auto* drinks = world.get_resource_mut<inventory::Drinks>();
  const auto* stats = world.get_resource<canvas::Stats>();
  if (!inv || !drinks || !stats) return false;
  const inventory::BagFind found = inventory::find_bag_item(*inv, kinds, false, 0);
  if (!found.found || !inventory::try_drink_potion(*drinks, *inv, found.slot, *stats, 0.5f)) return false;
  ORV_LOG(info, kLog, "bot: {}, slot {}", key, found.slot);
  if (const auto* server = world.get_resource<net::Server>()) net::send_use_item(*server, found.slot);
  return true;
}

std::deque<Tile> path_to(engine::World& world, Tile from, Tile to) {
  return player::path_between_tiles(from.first, from.second, to.first, to.second, player::walk_grid(world).attributes);
}

}  // namespace

// Cast mode ignores the distance. In the other modes the range is exclusive: with 12, a target 11
// tiles away passes and one at 12 does not.
bool accept_bot_target(std::int64_t d, bool flag, std::string_view mode, std::int64_t range) {
  return flag && (mode == "cast" || d < range);
}

void run_bot(engine::World& world) {
  const std::string mode = switch_text("ORV_BOT").value_or("");
  BotState& s = world.local<BotState>();
  if (mode.empty()) return;
  if (!acts_here(world, "ORV_BOT")) return;
  const HeroRef ref = find_hero(world);
  if (!ref.hero) return;
  player::Player& hero = *ref.hero;
  const float now = world.resource<engine::Time>().elapsed_secs;
  const canvas::Stats stats = world.get_resource<canvas::Stats>() ? world.resource<canvas::Stats>() : canvas::Stats{};
  // Below 40 percent, by 64-bit products that neither overflow nor round: 39 of 100 gives 390 <
  // 400 and is low, 40 of 100 is not.
  const bool life_low = static_cast<std::uint64_t>(stats.life) * 10 < static_cast<std::uint64_t>(stats.max_life) * 4;

  // 2. Healing potions, every frame.
  if (stats.max_life != 0 && life_low && now > s.next_potion) {
    static constexpr std::array<inventory::ItemKind, 4> kHeal{{{14, 3}, {14, 2}, {14, 1}, {14, 0}}};
    if (drink(world, kHeal, "Q")) s.next_potion = now + 1.0f;
  }
  // Healing stands above this gate so that it still works between decisions; everything below
  // waits for the next one.
  if (s.next_action > now) return;

  // 4. The status line and mana potions.
  if (whole_seconds(now) % 5 == 0)
    ORV_LOG(info, kLog, "bot at {} dead {} path {}", tile_text(hero.tile), hero.dead, hero.path.size());
  // Mana counts as low below 30 percent. A healing potion drunk earlier in this call has already
  // moved next_potion, so the two are never drunk together.
  if (!switch_set("ORV_BOT_NO_W") && stats.max_mana != 0 &&
      static_cast<std::uint64_t>(stats.mana) * 10 < static_cast<std::uint64_t>(stats.max_mana) * 3 && now > s.next_potion) {
    static constexpr std::array<inventory::ItemKind, 3> kMana{{{14, 6}, {14, 5}, {14, 4}}};
    if (drink(world, kMana, "W")) s.next_potion = now + 1.0f;
  }

  // 5. The go-to spot: the last due ORV_GOTO_AT entry, else ORV_GOTO.
  const std::uint16_t map = current_map(world);
  std::optional<TileSpot> spot;
  if (const auto timed = switch_text("ORV_GOTO_AT")) spot = timed_spot(*timed, map, now);
  if (!spot) spot = goto_from_env(map);
  const auto hold = env_i32("ORV_BOT_HOLD");
  const auto max = env_i32("ORV_BOT_MAX");
  // A cheap scatter value taken from the clock, the same for the same time. At 10 s it is 79190.
  const std::int32_t r = saturate_i32(now * 7919.0f);

  if (mode == "walk") {
    s.next_action = now + 2.5f;
    // Each axis moves by -6 to 6 tiles. For r = 79190 both remainders are 7, so the goal is one
    // tile further on x and y.
    const Tile goal{hero.tile.first + (r % 13 - 6), hero.tile.second + ((r / 13) % 13 - 6)};
    hero.goal = goal;
    hero.path = path_to(world, hero.tile, goal);
    if (auto* marker = world.get_resource_mut<player::MoveMarker>())
      *marker = {!hero.path.empty(), goal, hero.path.empty() ? Tile{0, 0} : hero.path.back()};
    return;
  }
  if (mode == "goto") {
    s.next_action = now + 1.0f;
    // Searches again only after the old path is used up, and stops once the hero stands on the
    // spot.
    if (spot && hero.path.empty() && hero.tile != *spot) {
      hero.goal = *spot;
      hero.path = path_to(world, hero.tile, *spot);
    }
    return;
  }
  // One strike per run: after it the bot only drinks and logs its status.
  if (mode == "strike" && s.struck) {
    s.next_action = now + 1.0f;
    return;
  }
  // An unknown mode ends here without setting next_action, so potions and the status line still
  // run on each call.
  if (mode != "fight" && mode != "cast" && mode != "strike") return;

  // 8. The fight step.
  s.next_action = now + 0.5f;
  auto* skills = world.get_resource_mut<skills::Skills>();
  // An attack or cast still in progress is left to finish; choosing again here would replace it.
  if (hero.attack_target || (skills && (skills->pending || skills->request)) || hero.dead) return;
  std::uint32_t close = 0;
  for (auto [e, actor] : world.query<const actors::Actor>())
    if (actor.is_monster() && !actor.dying && distance(actor.tile, hero.tile) < 4) ++close;
  // Retreat needs a limit, a spot, low life and a hero away from that spot. With ORV_BOT_MAX at 3,
  // the fourth monster closer than 4 tiles triggers it.
  if (max && spot && static_cast<std::int64_t>(*max) < close && life_low && hero.tile != *spot) {
    ORV_LOG(info, kLog, "bot: {} monsters close and life low, back to {}", close, tile_text(*spot));
    hero.attack_target.reset();
    hero.path = path_to(world, hero.tile, *spot);
    return;
  }
  const auto prey = switch_text("ORV_BOT_PREY");
  const player::WalkGrid grid = player::walk_grid(world);
  const actors::Actor* target = nullptr;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    // With ORV_BOT_PREY set the name alone decides, so an actor that is no monster can be chosen
    // too.
    if (prey ? actor.name != *prey : !actor.is_monster()) continue;
    if (actor.dying || player::tile_is_safe(grid, actor.tile)) continue;
    // Measured from the spot and not from the hero, so the hunt does not drift away from it.
    if (hold && spot && distance(actor.tile, *spot) > *hold) continue;
    const std::int64_t d = distance(actor.tile, hero.tile);
    // The strict comparison keeps the first of several equally near actors.
    if (d < best) best = d, target = &actor;
  }
  std::int64_t range = 12;
  bool flag = true;
  if (mode == "strike") {
    range = 3;
    // A strike also needs a spot with the hero less than 8 tiles from it; with no spot set, strike
    // mode never attacks.
    flag = spot && distance(hero.tile, *spot) < 8;
  }
  // Only the nearest candidate is judged. If it is refused the bot walks on as if none had been
  // found.
  if (target && !accept_bot_target(best, flag, mode, range)) target = nullptr;
  if (target) {
    if (mode == "cast") {
      if (player::tile_is_safe(grid, hero.tile)) {
        // On a safe tile the bot walks towards the target instead of casting. The path is kept
        // while it still ends within 2 tiles of the target, which saves a new search for each
        // small step the target takes.
        if (hero.path.empty() || distance(hero.path.back(), target->tile) > 2) hero.path = path_to(world, hero.tile, target->tile);
      } else if (skills) {
        skills::skill_env_override(*skills, target->index);
      }
      return;
    }
    // From now on the check at the top of the fight step returns early, until other code clears
    // the target.
    hero.attack_target = target->index;
    if (mode == "strike") {
      s.struck = true;
      set_bot_strike_time(now);
      ORV_LOG(info, kLog, "bot: strike {} ({}) at {}, from {}", target->index, target->name, tile_text(target->tile),
              tile_text(hero.tile));
    }
    return;
  }
  // With no target, a walk under way is finished before a new place is picked.
  if (!hero.path.empty()) return;
  Tile place = spot.value_or(Tile{205, 128});
  // Without ORV_BOT_HOLD, a hero within 3 tiles of the place roams up to 10 tiles from it on each
  // axis to find prey. With it, the bot heads for the place itself.
  if (!hold && distance(hero.tile, place) <= 3) place = {place.first + (r % 21 - 10), place.second + ((r / 21) % 21 - 10)};
  hero.path = path_to(world, hero.tile, place);
}

}  // namespace orv::dev
