/*
 * Runs one tick of a cycle that pulls monsters together and then casts on them. gather_wave sorts
 * the circle into a stack near the hero and loose monsters that can be walked to, picks a pull
 * target and reduces all of it to GatherFacts. next_gather_state turns those facts and the stored
 * state into the next state and an action, without touching the helper. gather_wave then stores
 * the result in the helper for the next tick and fills in the walk or the monster that the action
 * needs.
 */
#include "helper/gather.hpp"

#include "engine/log/log.hpp"
#include "helper/notices.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::helper {
namespace {

bool in_party(const TickView& v, const std::string& name) {
  return name == v.hero_name || std::find(v.party.begin(), v.party.end(), name) != v.party.end();
}

// The living players outside the party.
std::vector<Tile> strangers(const TickView& v) {
  std::vector<Tile> out;
  for (const MonsterView& a : v.actors)
    if (a.player && !a.dead && !in_party(v, a.name)) out.push_back(a.tile);
  return out;
}

bool near_any(Tile t, const std::vector<Tile>& others, std::int32_t within) {
  return std::any_of(others.begin(), others.end(), [&](Tile o) { return tile_distance(t, o) <= within; });
}

// The member with the most members within 2 tiles of it (itself included), then the nearest to
// the hero; of full ties the later one in the list.
std::optional<std::size_t> densest(const TickView& v, const std::vector<std::size_t>& members) {
  std::optional<std::size_t> best;
  std::size_t best_count = 0;
  std::int32_t best_dist = 0;
  for (std::size_t i : members) {
    const std::size_t count = static_cast<std::size_t>(std::count_if(members.begin(), members.end(), [&](std::size_t j) {
      return tile_distance(v.actors[i].tile, v.actors[j].tile) <= 2;
    }));
    const std::int32_t dist = tile_distance(v.actors[i].tile, v.hero);
    // Each member counts itself, so count is at least 1. With two members both counting 3 at
    // distances 5 and 4, the second wins on distance.
    if (!best || count > best_count || (count == best_count && dist <= best_dist)) {
      best = i;
      best_count = count;
      best_dist = dist;
    }
  }
  return best;
}

}  // namespace

// With 2 stacked, 5 loose and a setting of 6 the target is 6; with 1 and 1, or a setting of 0, it
// is 2.
std::size_t gather_stack_target(std::size_t stack, std::size_t loose, std::uint8_t setting) {
  const std::size_t t = std::min<std::size_t>(stack + loose, setting);
  return t < 3 ? 2 : t;
}

// since marks when a timed state began: entering Pull, Back or Hold sets it to now, and staying
// there keeps it, so the limits below run from the entry. Danger or a special monster drops the
// wave from any state.
GatherNext next_gather_state(std::int32_t state, float since, float now, const GatherFacts& f) {
  if (f.danger || f.special) return {kGatherIdle, since, 0};
  switch (state) {
    case kGatherPull:
      if (f.loose == 0 && !f.turned) return {kGatherIdle, since, 0};
      // A pull ends when a monster turns or after 12 seconds, whichever is first. Both lead home,
      // so a failed pull also passes through Back and Hold.
      if (f.turned || now - since > 12.0f) return {kGatherBack, now, 2};
      return {kGatherPull, since, static_cast<std::uint8_t>(f.walk_out_empty || f.near_pull ? 3 : 1)};
    case kGatherBack:
      if (f.at_home) return {kGatherHold, now, 3};
      if (now - since > 20.0f) return {kGatherIdle, since, 0};
      return {kGatherBack, since, 2};
    case kGatherHold:
      // Waiting ends with a full stack, low life or 8 seconds. Even then a cast needs at least 2
      // stacked; with fewer the choice goes back to the fight.
      if (f.stack < f.target && !f.low_life && now - since < 8.0f) return {kGatherHold, since, 3};
      return {kGatherIdle, since, static_cast<std::uint8_t>(f.stack >= 2 ? 4 : 0)};
    default:
      // Casting leaves the state at Idle, so it repeats each tick while the stack lasts. With 2
      // stacked, 3 loose and a target of 5 it pulls instead; with 2 stacked and 1 loose it casts
      // at once.
      if (f.stack <= 1) return f.loose >= 2 ? GatherNext{kGatherPull, now, 1} : GatherNext{kGatherIdle, since, 0};
      if (f.stack >= f.target || f.loose < 2) return {kGatherIdle, since, 4};
      return {kGatherPull, now, 1};
  }
}

GatherOutcome gather_wave(Helper& h, const Setup& s, const TickView& v, const std::vector<std::size_t>& circle,
                          bool hero_has_path) {
  const float now = v.now;
  const std::vector<Tile> others = strangers(v);
  // The candidates: no boss or event monster, none that stands nearer to a stranger than to us.
  std::vector<std::size_t> candidates, stack, loose;
  for (std::size_t i : circle) {
    const MonsterView& m = v.actors[i];
    if (is_golden_boss_or_event(m.monster_class)) continue;
    const std::int32_t to_us = tile_distance(m.tile, v.hero);
    // A monster equally far from a stranger and from the hero stays a candidate.
    if (std::any_of(others.begin(), others.end(), [&](Tile o) { return tile_distance(m.tile, o) < to_us; })) continue;
    candidates.push_back(i);
  }
  const auto inside = [&](const player::Tile& t) { return tile_distance(t, v.centre) <= v.radius; };
  // Indexed by actor, not by position in loose, so the pull target's path can be looked up
  // directly.
  std::vector<std::deque<player::Tile>> loose_paths(v.actors.size());
  for (std::size_t i : candidates) {
    const MonsterView& m = v.actors[i];
    if (tile_distance(m.tile, v.hero) <= 3) {
      stack.push_back(i);
      continue;
    }
    auto path = player::find_path_to_tile(v.path_hero, v.grid, m.tile.first, m.tile.second);
    // A loose monster counts only if the path ends next to it and no step leaves the hunting
    // circle; otherwise it is in neither list.
    if (path.empty() || !adjacent(path.back(), m.tile) || !std::all_of(path.begin(), path.end(), inside)) continue;
    loose_paths[i] = std::move(path);
    loose.push_back(i);
  }
  // The pull target and the walk out to it, ending at the first tile less than 4 tiles from it.
  const std::optional<std::size_t> pull = densest(v, loose);
  std::deque<player::Tile> walk;
  std::size_t near_pull_count = 0;
  if (pull) {
    const Tile at = v.actors[*pull].tile;
    for (const player::Tile& t : loose_paths[*pull]) {
      if (!inside(t)) break;
      walk.push_back(t);
      if (tile_distance(t, at) < 4) break;
    }
    near_pull_count = static_cast<std::size_t>(std::count_if(loose.begin(), loose.end(), [&](std::size_t j) {
      return tile_distance(v.actors[j].tile, at) <= 2;
    }));
  }
  GatherFacts f;
  f.stack = stack.size();
  f.loose = loose.size();
  // The target is set before a stranger near the walk can zero f.loose. With 2 stacked, 4 loose
  // and a setting of 5 it stays 5, and an idle wave then casts on the 2 because nothing is left to
  // pull.
  f.target = gather_stack_target(f.stack, f.loose, s.stack);
  // A walk out past a stranger is not made.
  if (std::any_of(walk.begin(), walk.end(), [&](const player::Tile& t) { return near_any(t, others, 3); })) f.loose = 0;

  // The turn scan, at most once a second.
  if (now - h.turn_scan_at >= 1.0f) {
    h.turn_scan_at = now;
    std::map<std::uint16_t, Tile> next;
    for (std::size_t i : circle) {
      const MonsterView& m = v.actors[i];
      // Both distances are taken to the hero's present tile, so the hero's own steps do not make a
      // standing monster look as if it came closer. A monster needs two scans before it can count.
      if (const auto it = h.tile_snapshot.find(m.index);
          it != h.tile_snapshot.end() && it->second != m.tile && tile_distance(m.tile, v.hero) < tile_distance(it->second, v.hero))
        h.turned_at = now;
      next[m.index] = m.tile;
    }
    // Replaced as a whole, so monsters that left the circle are forgotten.
    h.tile_snapshot = std::move(next);
  }
  // The scan runs once a second, so a turn is held for 2 seconds to stay visible between scans. An
  // attacker in the circle counts at once.
  f.turned = now - h.turned_at < 2.0f ||
             std::any_of(circle.begin(), circle.end(), [&](std::size_t i) { return h.attackers.contains(v.actors[i].index); });

  const std::uint32_t life = life_percent(v.life, v.max_life);
  f.danger = life < 40;
  // With heal_potion_at 5 this is 70 percent or less.
  f.low_life = life <= 10u * s.heal_potion_at + 20u;
  // Goes over the whole circle, because the candidates have already lost the bosses and event
  // monsters looked for here.
  for (std::size_t i : circle) {
    const MonsterView& m = v.actors[i];
    if (golden_ours(m, v) ||
        (is_golden_boss_or_event(m.monster_class) && (tile_distance(m.tile, v.hero) <= 3 || h.attack_since.contains(m.index))))
      f.special = true;
  }
  f.at_home = tile_distance(v.hero, h.home) < 2;
  f.walk_out_empty = walk.empty();
  f.near_pull = pull && tile_distance(v.hero, v.actors[*pull].tile) < 4;

  const auto [old_state, old_since] = h.gather_state;
  const GatherNext next = next_gather_state(old_state, old_since, now, f);
  GatherOutcome out;
  out.action = next.action;
  out.fresh = next.state != old_state;
  // Logs only on a change of state or action, so a repeated cast or a long walk does not write a
  // line each tick.
  if (next.state != old_state || next.action != h.gather_action) {
    if (next.state == kGatherPull && old_state != kGatherPull) {
      // Forgets turns seen before the pull; otherwise one from the last 2 seconds would send the
      // hero home on the next tick.
      h.turned_at = std::numeric_limits<float>::lowest();
      ORV_LOG(info, kLog, "helper: gather pull: {} loose in the circle, {} within 2 tiles of {}, walking out from {}", f.loose,
              near_pull_count, tile_text(pull ? v.actors[*pull].tile : v.hero), tile_text(v.hero));
    } else if (next.state == kGatherBack && old_state != kGatherBack) {
      ORV_LOG(info, kLog, "helper: gather back: {} on us ({}), walking home to {} from {}", f.stack,
              f.turned ? "one turned to us" : "none turned, given up", tile_text(h.home), tile_text(v.hero));
    } else if (next.state == kGatherHold && old_state != kGatherHold) {
      ORV_LOG(info, kLog, "helper: gather hold at home {}: stack {} of {}, up to {} s", tile_text(h.home), f.stack, f.target, 8);
    }
    if (next.action == 4) {
      ORV_LOG(info, kLog, "helper: gather stack {} of {} ({}): casting the area skill", f.stack, f.target,
              f.stack >= f.target ? "full" : "waited");
    } else if (next.state == kGatherIdle && next.action == 0 && old_state != kGatherIdle) {
      ORV_LOG(info, kLog, "helper: gather wave dropped, hunting as Stand does (danger {}, special {})", f.danger, f.special);
    }
  }
  h.gather_state = {next.state, next.since};
  h.gather_action = next.action;

  if (next.action == 1) {
    // A walk is handed out only when the hero has no path, so one under way is not replaced every
    // tick.
    if (!hero_has_path) out.walk = std::move(walk);
  } else if (next.action == 3) {
    // candidates keeps the circle's nearest-first order, so the first hit is the nearest. If none
    // is within 3 tiles, the first reachable one is named, and failing that none.
    for (std::size_t i : candidates)
      if (tile_distance(v.actors[i].tile, v.hero) <= 3) {
        out.named = i;
        break;
      }
    if (!out.named)
      for (std::size_t i : candidates)
        if (reachable(v.actors[i], v)) {
          out.named = i;
          break;
        }
  } else if (next.action == 4) {
    out.named = densest(v, stack);
  }
  return out;
}

}  // namespace orv::helper
