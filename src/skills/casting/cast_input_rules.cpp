/*
 * Settles the small choices behind the pointer and touch input from plain values, without changing
 * the world. The card, touch and cursor functions turn an input into a target, and an empty result
 * means there is none. The other two say when a cast waiting for mana must be given up and whether
 * a right click goes on as an automatic attack.
 */
#include "skills/casting/cast_input.hpp"

#include "actors/actor.hpp"
#include "skills/casting/cast_rules.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::skills {

CardTarget party_card_target(std::optional<std::size_t> card, std::span<const std::string> member_names,
                             std::string_view hero_name, std::span<const SeenPlayer> players) {
  // Cards count from 0, so with three members card 3 already gives NoCard.
  if (!card || *card >= member_names.size()) return {};
  const std::string& name = member_names[*card];
  // The own card is settled before the search, so it works even when the hero is not in the player
  // list. An empty hero name matches no card.
  if (!hero_name.empty() && name == hero_name) return {CardTarget::Kind::Own, kHeroTarget};
  for (const SeenPlayer& p : players) {
    if (p.name == name) return {CardTarget::Kind::Member, p.index};
  }
  return {CardTarget::Kind::OutOfSight, 0};
}

std::optional<std::uint16_t> touch_aim_pick(std::span<const AimCandidate> candidates, std::int32_t hero_x,
                                            std::int32_t hero_y, std::array<float, 2> direction, float reach) {
  const float dir_len = std::hypot(direction[0], direction[1]);
  // The negated test also turns away NaN. A zero length would be divided by below.
  if (!(dir_len > 0.0f)) return std::nullopt;
  struct Scored {
    std::uint16_t index;
    float angle, distance;
  };
  std::vector<Scored> within;
  float smallest = std::numeric_limits<float>::infinity();
  for (const AimCandidate& c : candidates) {
    const float dx = static_cast<float>(c.x - hero_x), dy = static_cast<float>(c.y - hero_y);
    const float distance = std::hypot(dx, dy);
    // A candidate on the hero's own tile has no direction and would divide by zero; one exactly at
    // the reach still counts.
    if (distance > reach || distance <= 0.001f) continue;
    // Rounding can push the cosine slightly past 1 or -1, where acos gives NaN, so both ends are
    // clamped.
    const float cosine = std::min(1.0f, (dx * direction[0] + dy * direction[1]) / (distance * dir_len));
    const float angle = std::acos(std::max(-1.0f, cosine)) * 180.0f / 3.14159265f;
    within.push_back({c.index, angle, distance});
    smallest = std::min(smallest, angle);
  }
  std::optional<std::uint16_t> best;
  float best_distance = std::numeric_limits<float>::infinity();
  for (const Scored& s : within) {
    // This needs a second pass, since the smallest angle is known only after all are scored. With
    // angles 10, 12 and 14 at distances 5, 3 and 1 the limit is 13: the third drops out and the
    // second wins at distance 3.
    if (s.angle > smallest + 3.0f || s.distance >= best_distance) continue;
    best = s.index;
    best_distance = s.distance;
  }
  return best;
}

std::optional<engine::Entity> player_under_ray(std::span<const PickCandidate> actors, const MapAxesRay& ray,
                                               bool siege_war_on) {
  std::vector<PickCandidate> players;
  for (const PickCandidate& c : actors) {
    // Filtering before the pick keeps a monster in front from hiding a player behind it.
    if (c.actor && c.actor->kind == actors::ActorKind::Player) players.push_back(c);
  }
  const auto picked = pick_among(players, ray, siege_war_on);
  if (!picked) return std::nullopt;
  return picked->entity;
}

std::optional<std::string_view> mana_wait_drop_reason(const ManaWait& wait, const WaitFacts& facts) {
  if (facts.left_click) return "a click";
  if (facts.dead) return "we died";
  // This compares the selected skill of then and now, not the waiting skill, which may have come
  // from a pending cast.
  if (wait.current_skill != facts.current_skill) return "another skill picked";
  if (facts.now >= wait.deadline) return "no mana in time";
  return std::nullopt;
}

bool starts_auto_attack(bool option_on, std::uint16_t map, std::uint16_t skill) {
  if (!option_on) return false;
  if (map == 6 || (map >= 18 && map <= 23) || map == 53) return false;
  switch (skill) {
    case 40: case 48: case 51: case 58: case 63: case 64: return false;
    default: return !(skill >= 67 && skill <= 72);
  }
}

}  // namespace orv::skills
