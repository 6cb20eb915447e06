/*
 * Hands take_seat a PosingHero copied from the hero and writes the tile, echo count and pose back
 * only when it succeeds. The model and transform are passed on directly, not as copies.
 */
#include "player/seat_arrival.hpp"

#include "audio_core/sfx.hpp"
#include "engine/core/world.hpp"
#include "net/server.hpp"
#include "player/hero_gestures.hpp"

#include <algorithm>
#include <cstdlib>

namespace orv::player {

bool arrive_at_operate_spot(engine::World& world, Player& hero, engine::Transform& transform, assets::Animated* model) {
  if (!hero.operate) return false;
  // The spot is taken out before the checks, so a refused arrival is not tried again on the next
  // frame.
  const OperateSpot spot = std::move(*hero.operate);
  hero.operate.reset();
  // The larger of the two axis distances, so a diagonal neighbour counts as 1 and is within reach.
  const int reach = std::max(std::abs(spot.tile.first - hero.tile.first), std::abs(spot.tile.second - hero.tile.second));
  if (reach > 1 || hero.dead || model == nullptr) return false;

  PosingHero posing;
  posing.tile = hero.tile;
  posing.step_echo_pending = hero.unechoed > 0;
  posing.class_number = hero.class_code;
  posing.pose = hero.pose;
  if (const WornSlot& mount = hero.worn[8]; mount.present()) posing.mount = WornItem{mount.group, mount.index, mount.level, mount.spare};
  posing.on_safe_tile = hero.in_safe_zone;
  SeatIntent intent;
  intent.kind = spot.kind;
  intent.tile = spot.tile;
  intent.has_angle = spot.angle.has_value();
  intent.angle = spot.angle.value_or(0.0f);
  const glm::vec3 place = spot.position.value_or(transform.translation);

  // Only guild and alliance masters sit on a throne; the spots under the pointer are seats and
  // lean spots, never thrones.
  if (!take_seat(world.get_resource<net::Server>(), posing, transform, *model, intent, place, false)) return false;
  hero.tile = posing.tile;
  // The count drops to zero only when take_seat has cleared the pending flag; otherwise the echo
  // watch keeps it.
  if (!posing.step_echo_pending) hero.unechoed = 0;
  if (posing.pose) hero.pose = static_cast<std::uint16_t>(*posing.pose);
  world.write(audio::Sfx{"Sound/pDropItem.wav"});
  return true;
}

}  // namespace orv::player
