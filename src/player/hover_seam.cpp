// Least form: the combat hover and the ground items' hover are built beside the click handling;
// until they are connected nothing lies under the cursor.
#include "player/hero_seams.hpp"

namespace orv::player {

std::optional<ActorUnderCursor> actor_under_cursor(engine::World&) { return std::nullopt; }
std::optional<DropUnderCursor> drop_under_cursor(engine::World&) { return std::nullopt; }
std::optional<OperateSpot> operate_under_cursor(engine::World&) { return std::nullopt; }

}  // namespace orv::player

namespace orv::player {
// Least form: every actor of the monster kind counts as a monster.
bool actor_is_npc(const actors::Actor&) { return false; }
}  // namespace orv::player
