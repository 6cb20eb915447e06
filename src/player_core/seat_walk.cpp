#include "engine/log/log.hpp"
#include "player_core/path_search.hpp"

namespace orv::player {

std::string_view seat_kind_name(SeatKind kind) {
  switch (kind) {
    case SeatKind::Sit: return "Sit";
    case SeatKind::Lean: return "Lean";
    case SeatKind::Heal: return "Heal";
    case SeatKind::Throne: return "Throne";
  }
  return "Sit";
}

void walk_to_seat(HeroControl& control, const PathHero& hero, WalkGrid grid, const SeatIntent& seat) {
  control.path.clear();
  control.goal.reset();
  control.pick_target.reset();
  control.attack_target.reset();
  control.talk_target.reset();
  control.seat_intent.reset();
  control.path = find_path_for_click(hero, grid, seat.tile.first, seat.tile.second);
  control.seat_intent = seat;
  ORV_LOG(info, "orv_client::player", "player: to the {} at [{}, {}]", seat_kind_name(seat.kind), seat.tile.first,
          seat.tile.second);
}

}  // namespace orv::player
