/*
 * Picks the monster the helper fights next and holds the tests that decide what may be hunted.
 * choose_target first decides whether the kept target stays, then tries a golden monster of ours,
 * the gather wave's monster, a harder-hitting attacker and, with nothing kept, a new target. Its
 * candidates come from hunting_circle and the attackers in Helper, filtered by huntable and, where
 * a walk matters, by the costlier reachable. Results are positions in TickView::actors and hold
 * for that view alone; what must last between ticks is stored in Helper by monster index.
 */
#include "helper/tick_view.hpp"

#include "engine/log/log.hpp"
#include "helper/notices.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::helper {
// Diagonals count as one step and a tile is adjacent to itself: (10,10) and (11,9) are adjacent,
// (10,10) and (12,10) are not.
bool adjacent(Tile a, Tile b) { return std::max(std::abs(a.first - b.first), std::abs(a.second - b.second)) <= 1; }

namespace {

std::string name_of(const MonsterView& m) { return m.name; }

}  // namespace

// Rounds up, so 1 life of 1000 gives 1 and not 0: zero comes out for zero life alone. The product
// is taken in 64 bits because life times 100 can overflow 32.
std::uint32_t life_percent(std::uint32_t life, std::uint32_t max_life) {
  // With no maximum known the life reads as full, which avoids the division by zero and keeps
  // low-life rules from firing.
  if (max_life == 0) return 100;
  return static_cast<std::uint32_t>((std::uint64_t{life} * 100 + max_life - 1) / max_life);
}

// A missing class number is not special. The ranges include both ends, so 76 and 83 match while 84
// does not.
bool is_golden_boss_or_event(std::optional<std::uint16_t> c) {
  if (!c) return false;
  const std::uint16_t k = *c;
  return k == 43 || k == 44 || k == 53 || k == 54 || k == 59 || k == 63 || (k >= 76 && k <= 83) ||
         (k >= 135 && k <= 137) || k == 275 || (k >= 700 && k <= 704) || k == 706;
}

// Without an owner class 700 alone counts; with one, 700 or 701 counts if the owner is the hero or
// a party member.
bool golden_ours(const MonsterView& m, const TickView& v) {
  if (!m.monster_class) return false;
  if (!m.owner) return *m.monster_class == 700;
  if (*m.monster_class != 700 && *m.monster_class != 701) return false;
  if (*m.owner == v.hero_name) return true;
  return std::find(v.party.begin(), v.party.end(), *m.owner) != v.party.end();
}

// The basic filter for targets: a living plain monster, not owned by outsiders, on permitted
// ground and not barred. It says nothing about distance or a way there; callers add those tests
// themselves.
bool huntable(const MonsterView& m, const TickView& v) {
  if (!m.monster) return false;
  // An owned monster is left alone unless its class is 700 or 701 and the owner is the hero or in
  // the party.
  if (m.owner) {
    if (!m.monster_class || (*m.monster_class != 700 && *m.monster_class != 701)) return false;
    if (*m.owner != v.hero_name && std::find(v.party.begin(), v.party.end(), *m.owner) == v.party.end()) return false;
  }
  if (m.dead) return false;
  const auto [x, y] = m.tile;
  if (x >= 0 && y >= 0 && x <= 255 && y <= 255) {
    // The grid is stored row by row, 256 tiles wide: tile (3,2) is entry 3 + 256 * 2 = 515. Bit 1
    // of the entry rules the monster out.
    const std::size_t i = static_cast<std::size_t>(x) + 256u * static_cast<std::size_t>(y);
    if (i < v.grid.attributes.size() && (v.grid.attributes[i] & 1) != 0) return false;
  }
  // A bar lasts until its time passes. The list may still hold expired entries, so the time is
  // compared here.
  for (const auto& [index, until] : v.stuck)
    if (index == m.index && until > v.now) return false;
  if (v.roam_mask) {
    // The mask has 256 x 256 cells, so a tile off the map must be refused before it is used as an
    // index.
    if (x < 0 || y < 0 || x > 255 || y > 255) return false;
    if ((*v.roam_mask)[static_cast<std::size_t>(x) + 256u * static_cast<std::size_t>(y)] == 0) return false;
  }
  return true;
}

// The adjacent case comes first because it needs no path search. Otherwise the path must end
// beside the monster, so one that stops short does not count.
bool reachable(const MonsterView& m, const TickView& v) {
  if (adjacent(m.tile, v.hero)) return true;
  const auto path = player::find_path_to_tile(v.path_hero, v.grid, m.tile.first, m.tile.second);
  return !path.empty() && adjacent(path.back(), m.tile);
}

// Reads the last life seen as a share of 250: a stored 75 gives 0.3. With nothing seen, or nothing
// for 30 s, the monster counts as unhurt, so old wounds do not attract the helper.
float life_share_of(const Helper& h, std::uint16_t index, float now) {
  const auto it = h.health_seen.find(index);
  if (it == h.health_seen.end() || now - it->second.second >= 30.0f) return 1.0f;
  return std::min(1.0f, static_cast<float>(it->second.first) / 250.0f);
}

// Average damage per second over a fixed 5 s window. One hit of 50 counts as 10/s even if the
// fight has just begun. Old hits are cleared out once a second at most, so their age is checked
// here too.
float damage_rate(const Helper& h, std::uint16_t index, float now) {
  double sum = 0.0;
  for (const Hit& hit : h.hits)
    if (hit.attacker == index && now - hit.time < 5.0f) sum += hit.damage;
  return static_cast<float>(sum / 5.0);
}

// Membership is measured from the centre but the order from the hero, nearest first. The stable
// sort keeps the view's order on equal distances, so the choice does not flicker between two
// equally near monsters.
std::vector<std::size_t> hunting_circle(const TickView& v) {
  std::vector<std::pair<std::size_t, std::int32_t>> with_dist;
  for (std::size_t i = 0; i < v.actors.size(); ++i) {
    const MonsterView& m = v.actors[i];
    if (!huntable(m, v) || tile_distance(m.tile, v.centre) > v.radius) continue;
    with_dist.emplace_back(i, tile_distance(m.tile, v.hero));
  }
  std::stable_sort(with_dist.begin(), with_dist.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<std::size_t> circle;
  circle.reserve(with_dist.size());
  for (const auto& [i, d] : with_dist) circle.push_back(i);
  return circle;
}

// Members are matched by name among the living players in view. On equal distance the first one
// found stays; with none in sight the result is empty.
std::optional<std::size_t> nearest_party_member(const TickView& v) {
  std::optional<std::size_t> best;
  std::int32_t best_dist = 0;
  for (std::size_t i = 0; i < v.actors.size(); ++i) {
    const MonsterView& a = v.actors[i];
    if (!a.player || a.dead || a.name == v.hero_name || std::find(v.party.begin(), v.party.end(), a.name) == v.party.end()) continue;
    const std::int32_t d = tile_distance(a.tile, v.hero);
    if (!best || d < best_dist) {
      best = i;
      best_dist = d;
    }
  }
  return best;
}

// Besides returning a target this fills counts for the skill choice, sets left_kept when the old
// target was dropped for one in reach, and updates own_target and target_since in Helper.
std::optional<std::size_t> choose_target(Helper& h, const TickView& v, std::optional<std::uint16_t> hero_target,
                                         TargetCounts& counts, bool& left_kept, std::optional<std::size_t> named) {
  left_kept = false;
  const float now = v.now;
  const bool low_life = life_percent(v.life, v.max_life) < 40;
  // The lists.
  const std::vector<std::size_t> circle = hunting_circle(v);
  counts.in_range = circle.size();
  counts.attacking = 0;
  // Attackers are counted anywhere in view, even outside the circle and without a path to them.
  for (const MonsterView& m : v.actors)
    if (h.attackers.contains(m.index) && huntable(m, v)) ++counts.attacking;
  // Helper remembers a monster's index because positions in v.actors can change with each new
  // view.
  const auto find = [&](std::uint16_t index) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < v.actors.size(); ++i)
      if (v.actors[i].index == index) return i;
    return std::nullopt;
  };
  const auto special = [&](std::size_t i) { return is_golden_boss_or_event(v.actors[i].monster_class); };
  // Wounded attackers weigh more: 20/s at full life scores 20 * 0.5 = 10, the same rate at 30%
  // life scores 20 * 1.2 = 24.
  const auto threat_of = [&](std::size_t i) {
    return damage_rate(h, v.actors[i].index, now) * (1.5f - life_share_of(h, v.actors[i].index, now));
  };
  // Threat list: huntable, reachable attackers, highest threat first.
  std::optional<std::vector<std::size_t>> threat_cache;
  // Built on first use and kept for the rest of the call, since each attacker may cost a path
  // search.
  const auto threats = [&]() -> const std::vector<std::size_t>& {
    if (threat_cache) return *threat_cache;
    threat_cache.emplace();
    for (std::size_t i = 0; i < v.actors.size(); ++i)
      if (h.attackers.contains(v.actors[i].index) && huntable(v.actors[i], v) && reachable(v.actors[i], v))
        threat_cache->push_back(i);
    std::stable_sort(threat_cache->begin(), threat_cache->end(), [&](std::size_t a, std::size_t b) {
      const float ta = threat_of(a), tb = threat_of(b);
      if (ta != tb) return ta > tb;
      return tile_distance(v.actors[a].tile, v.hero) < tile_distance(v.actors[b].tile, v.hero);
    });
    return *threat_cache;
  };

  // 5: in support the helper takes no target of its own; the kept one goes before its checks, so
  // none of them is logged.
  if (v.support) {
    h.own_target.reset();
    return std::nullopt;
  }
  // 6, 7: the kept target.
  std::optional<std::size_t> kept;
  if (h.own_target) {
    const auto i = find(*h.own_target);
    // Out of sight it counts as no kept target, and is forgotten so the raven is not sent after it.
    if (!i) h.own_target.reset();
    if (i) {
      const MonsterView& m = v.actors[*i];
      if (!huntable(m, v)) {
        // Fault mended: a target that can no longer be hunted is forgotten, so the raven is not
        // sent after it and a reused index does not inherit its time.
        h.own_target.reset();
      } else {
        const std::int32_t from_centre = tile_distance(m.tile, v.centre);
        const float share = life_share_of(h, m.index, now);
        const auto seen = h.health_seen.find(m.index);
        const bool fresh = seen != h.health_seen.end() && now - seen->second.second < 30.0f;
        // The kept target gets more room than a new one, so it is not dropped and retaken at the
        // edge. With radius 6 it stays up to 7 tiles from the centre, or 10 when below half life;
        // an attacker stays at any distance.
        bool stays = h.attackers.contains(m.index) || from_centre <= v.radius + 1 ||
                     (fresh && share < 0.5f && from_centre <= v.radius + 4);
        if (stays && named != *i && tile_distance(m.tile, v.hero) > v.reach && !golden_ours(m, v)) {
          for (std::size_t c : circle) {
            // The distance tests come before reachable, so a path is searched just for monsters
            // already in reach.
            if (c == *i || special(c) || tile_distance(v.actors[c].tile, v.hero) > v.reach || !reachable(v.actors[c], v))
              continue;
            ORV_LOG(info, kLog, "helper: left target {} ({}) {} tiles off: others in reach ({})", m.index, name_of(m),
                    tile_distance(m.tile, v.hero), v.reach);
            stays = false;
            // Tells the caller to stop the hero's swing and walk as well; clearing own_target
            // alone would leave the hero heading for the old monster.
            left_kept = true;
            break;
          }
        }
        if (stays) {
          kept = *i;
        } else {
          ORV_LOG(info, kLog, "helper: left target {} ({}): {} tiles from the centre, {:.0f}% life", m.index, name_of(m),
                  from_centre, share * 100.0f);
          h.own_target.reset();
        }
      }
    }
  }

  std::optional<std::size_t> chosen;
  bool switched = false;
  // 8: Golden Tarns of ours first.
  if (!low_life && (!kept || (!golden_ours(v.actors[*kept], v) && life_share_of(h, v.actors[*kept].index, now) >= 0.3f))) {
    // Skipped at low life, and when the kept target is below 30% life, so a nearly dead monster is
    // finished first. The circle runs nearest first, so the first reachable match wins.
    for (std::size_t c : circle) {
      if (!golden_ours(v.actors[c], v) || !reachable(v.actors[c], v)) continue;
      if (kept && c == *kept) break;
      ORV_LOG(info, kLog, "helper: Golden Tarn {} ({}) {} tiles off goes first{}", v.actors[c].index, v.actors[c].name,
              tile_distance(v.actors[c].tile, v.hero),
              kept ? fmt::format(", over {} ({})", v.actors[*kept].index, v.actors[*kept].name) : std::string());
      chosen = c;
      break;
    }
  }
  // The gather wave's monster.
  if (!chosen && named) chosen = named;
  // 9: a harder-hitting attacker.
  if (!chosen && kept) {
    chosen = kept;
    // Just the highest threat other than the kept target is weighed: the loop breaks after its
    // first real challenger.
    for (std::size_t c : threats()) {
      if (c == *kept) continue;
      const float held = now - h.target_since, rate = damage_rate(h, v.actors[*kept].index, now);
      const float share = life_share_of(h, v.actors[*kept].index, now), challenger = damage_rate(h, v.actors[c].index, now);
      // With the kept target at 10/s a challenger needs 20/s, and the kept one must have 30% life
      // or more. The test above zero matters because 0 >= 2 * 0 would pass. The 2 s of holding
      // stop the helper from flipping between two attackers.
      const bool condition = challenger >= 2.0f * rate && share >= 0.3f && challenger > 0.0f;
      const bool special_challenger = !special(*kept) && special(c);
      bool take = false;
      if (!special_challenger) {
        take = held >= 2.0f && condition;
      } else if (low_life && held >= 2.0f) {
        take = condition;
      } else if (held >= 2.0f && condition && h.kept_note != v.actors[c].index) {
        // Remembers whom the note was about, so it is logged once and not on each tick.
        h.kept_note = v.actors[c].index;
        ORV_LOG(info, kLog, "helper: keeps {} ({}), not switching to {} ({}): a golden, boss or event monster",
                v.actors[*kept].index, v.actors[*kept].name, v.actors[c].index, v.actors[c].name);
      }
      if (take) {
        ORV_LOG(info, kLog, "helper: switch {} -> {}: it hits us {:.1f}/s, the target {:.1f}/s", v.actors[*kept].index,
                v.actors[c].index, challenger, rate);
        chosen = c;
        switched = true;
      }
      break;
    }
  }
  // 10: a new target.
  if (!chosen && !kept) {
    struct Entry {
      std::size_t i;
      std::int32_t d;
      bool flagged;
    };
    std::vector<Entry> entries;
    const auto entry = [&](std::size_t i) {
      const std::int32_t d = tile_distance(v.actors[i].tile, v.hero);
      // A special monster is flagged to be taken late, unless the hero is already attacking it.
      return Entry{i, d, special(i) && hero_target != v.actors[i].index};
    };
    std::optional<std::size_t> wounded;
    std::int32_t best = 0;
    // Finds the nearest monster below 30% life, up to 4 tiles outside the circle. A candidate no
    // nearer than the best so far is skipped before its path is searched.
    for (std::size_t i = 0; i < v.actors.size(); ++i) {
      const MonsterView& m = v.actors[i];
      const auto seen = h.health_seen.find(m.index);
      if (seen == h.health_seen.end() || now - seen->second.second >= 30.0f || life_share_of(h, m.index, now) >= 0.3f)
        continue;
      if (!huntable(m, v) || tile_distance(m.tile, v.centre) > v.radius + 4) continue;
      const std::int32_t d = tile_distance(m.tile, v.hero);
      if (wounded && d >= best) continue;
      if (!reachable(m, v)) continue;
      wounded = i;
      best = d;
    }
    if (wounded) entries.push_back(entry(*wounded));
    for (std::size_t i : threats()) entries.push_back(entry(i));
    // The circle members, reachable ones only; searched lazily in order, so a crowd costs a few
    // path searches, not one per monster.
    std::size_t circle_at = 0;
    const auto next_circle = [&]() -> std::optional<Entry> {
      while (circle_at < circle.size()) {
        const std::size_t c = circle[circle_at++];
        if (reachable(v.actors[c], v)) return entry(c);
      }
      return std::nullopt;
    };
    // first_unflagged_entry over wounded, threats, then the circle.
    std::optional<Entry> first_any, first_in_reach, first_unflagged_in_reach, first_unflagged;
    // Keeps the first entry of each sort, so the order of the calls is the priority and an entry
    // met twice changes nothing.
    const auto consider = [&](const Entry& e) {
      if (!first_any) first_any = e;
      if (!e.flagged && !first_unflagged) first_unflagged = e;
      if (e.d <= v.reach) {
        if (!first_in_reach) first_in_reach = e;
        if (!e.flagged && !first_unflagged_in_reach) first_unflagged_in_reach = e;
      }
    };
    for (const Entry& e : entries) consider(e);
    // Stop scanning the circle once the answer can no longer change: an unflagged entry within
    // reach (or any entry within reach with low life) decides.
    const auto decided = [&] { return low_life ? first_in_reach.has_value() : first_unflagged_in_reach.has_value(); };
    while (!decided()) {
      const auto e = next_circle();
      if (!e) break;
      consider(*e);
      // Entries are nearest first: once one is beyond reach, later ones are too, and the first
      // unflagged of all only needs one.
      if (e->d > v.reach && first_unflagged && !first_in_reach) break;
    }
    // Being in reach outweighs being plain: with reach 1, a flagged monster at 1 tile is taken
    // before a plain one at 5. At low life the flag is ignored altogether.
    std::optional<Entry> pick;
    if (low_life) pick = first_in_reach ? first_in_reach : first_any;
    else if (first_unflagged_in_reach) pick = first_unflagged_in_reach;
    else if (first_in_reach) pick = first_in_reach;
    else pick = first_unflagged ? first_unflagged : first_any;
    if (pick) chosen = pick->i;
  }

  // 11: taking it.
  if (!chosen) return std::nullopt;
  // Having a target restarts the idle wait that comes before the walk home.
  h.idle_since.reset();
  const MonsterView& m = v.actors[*chosen];
  // The time is set on a change alone, so target_since tells how long the same target has been
  // held.
  if (h.own_target != m.index) {
    if (!switched) {
      const float rate = damage_rate(h, m.index, now);
      if (rate > 0.0f) {
        const auto since = h.attack_since.find(m.index);
        ORV_LOG(info, kLog, "helper: target {} ({}): hits us {:.0f}/s for {:.0f} s, {:.0f}% life", m.index, m.name, rate,
                since == h.attack_since.end() ? 0.0f : now - since->second, life_share_of(h, m.index, now) * 100.0f);
      } else {
        ORV_LOG(info, kLog, "helper: target {} ({}): nearest, {:.0f}% life", m.index, m.name,
                life_share_of(h, m.index, now) * 100.0f);
      }
    }
    h.target_since = now;
    h.own_target = m.index;
  }
  return chosen;
}

}  // namespace orv::helper
