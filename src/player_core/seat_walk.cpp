/*
 * Starts the hero's walk to a clicked seat, and supplies the seat names and the hero's data that
 * the path search reads.
 */
#include "engine/log/log.hpp"
#include "player_core/hero_state.hpp"
#include "player_core/path_search.hpp"

namespace orv::player {

std::string_view seat_kind_name(SeatKind kind) {
  switch (kind) {
    case SeatKind::Sit: return "Sit";
    case SeatKind::Lean: return "Lean";
    case SeatKind::Heal: return "Heal";
    case SeatKind::Throne: return "Throne";
  }
  // Reached only by a value outside the four kinds.
  return "Sit";
}

PathHero path_hero(const Player& hero) {
  PathHero h;
  h.tile = hero.tile;
  // A pointer into the hero, not a copy: the result must not outlive the hero it was made from.
  h.blocked_tiles = &hero.avoided;
  h.wings = GearEntry{hero.worn[7].index, hero.worn[7].group, hero.worn[7].state};
  h.pet = GearEntry{hero.worn[8].index, hero.worn[8].group, hero.worn[8].state};
  return h;
}

// The old walk and intents go first; clearing after the assignments could wipe the new path and
// seat.
void walk_to_seat(Player& hero, WalkGrid grid, const OperateSpot& seat) {
  forget_walk_and_intents(hero);
  hero.path = find_path_for_click(path_hero(hero), grid, seat.tile.first, seat.tile.second);
  hero.operate = seat;
  ORV_LOG(info, "orv_client::player", "player: to the {} at [{}, {}]", seat_kind_name(seat.kind), seat.tile.first,
          seat.tile.second);
}

}  // namespace orv::player
