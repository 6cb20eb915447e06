// The Rudav's motion beside its owner and its pick-up errands for the hero.
#include "founder_pet/founder_pet.hpp"

#include "engine/log/log.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace orv::founder_pet {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr float kReach = 8.0f;  // tiles from the hero

glm::vec3 beside(glm::vec3 centre, float angle) {
  return {centre.x + 50.0f * std::cos(angle), centre.y + 50.0f * std::sin(angle), centre.z};
}

float ground_distance(glm::vec3 a, float x, float y) { return std::hypot(a.x - x, a.y - y); }

// The differences in 64 bits: a hero tile saturated at the 32-bit range gives a far distance, not an overflow.
float tile_distance(std::pair<std::int32_t, std::int32_t> a, std::int32_t x, std::int32_t y) {
  return std::hypot(static_cast<float>(std::int64_t{a.first} - x), static_cast<float>(std::int64_t{a.second} - y));
}

const char* kind_text(std::uint8_t kind) { return kind == kPelk ? "pelk" : "an item"; }

// A drop with no record may be tried. One with a record needs at most 1 try so far and 12 s since
// the last: asked at 100 s, it may be asked again from 112 s, then not until its record is erased.
// Records are looked up by index alone here, so stale ones must be erased first.
bool try_allowed(const Rudav& rudav, std::uint16_t index, float now) {
  const auto it = rudav.requests.find(index);
  return it == rudav.requests.end() || (it->second.tries <= 1 && now - it->second.last_try >= 12.0f);
}

// Only target_kind says whether there is a target: the index, tile and spot keep their old values
// and mean nothing once it is kNoTarget. The state clock restarts, which gives kReturning its full
// time in move_rudav.
void drop_target(Rudav& rudav, float now) {
  rudav.target_kind = kNoTarget;
  rudav.target_entity = engine::Entity::null();
  if (rudav.state == kWalking || rudav.state == kAtDrop) rudav.state = kReturning;
  rudav.state_since = now;
}

// Both index and entity must match, so a new drop that reuses an index is not taken for the old
// one. The pointer leads into the span and lives no longer than its data.
const GroundDrop* find_lying(std::span<const GroundDrop> drops, std::uint16_t index, engine::Entity entity) {
  for (const GroundDrop& d : drops)
    if (d.index == index && d.entity == entity) return &d;
  return nullptr;
}

}  // namespace

bool founder_pet_wanted(const std::optional<items::Item>& pet_item) {
  if (pet_item && pet_item->group == kRudavGroup && pet_item->index == kRudavIndex) return true;
  const std::optional<std::string> value = shell::env_text("ORV_FOUNDER");
  return value && *value != "0";
}

std::uint8_t founder_look(const std::optional<std::string>& value) {
  if (!value) return 0;
  const std::string v = shell::ascii_lower(*value);
  if (v == "gold" || v == "b") return 1;
  if (v == "halo" || v == "c") return 2;
  return 0;
}

// Each state picks a point to head for, a speed and a turning limit; one shared step then turns
// and moves, and a speed of exactly 0 counts as arrival when the state is updated.
void move_rudav(Rudav& rudav, glm::vec3& pos, glm::vec3 owner, const RudavFrame& frame) {
  // A given angle wins over the clock, which makes one turn in 4 s: at 5000 ms the remainder is
  // 1000, a quarter turn. The remainder is taken in double so that a long run does not coarsen the
  // angle.
  const float a = frame.angle_deg ? *frame.angle_deg * std::numbers::pi_v<float> / 180.0f
                                  : kTau * static_cast<float>(std::fmod(frame.elapsed_ms, 4000.0)) / 4000.0f;
  const glm::vec3 place = beside(owner, a);
  pos.z = owner.z + 20.0f;
  // Past this distance it is set down beside the owner and its errand ends. The requests stay, so
  // tries already spent still count.
  if (ground_distance(pos, owner.x, owner.y) > 2700.0f) {
    pos.x = place.x;
    pos.y = place.y;
    rudav.target_kind = kNoTarget;
    rudav.target_entity = engine::Entity::null();
    rudav.state = kFollowing;
    rudav.state_since = frame.now;
    return;
  }
  float tx = place.x, ty = place.y, v = 0.0f, r = 0.1396f;
  const float d_place = ground_distance(pos, place.x, place.y);
  switch (rudav.state) {
    case kWalking: {
      const float b = kTau * static_cast<float>(std::fmod(frame.elapsed_ms, 2000.0)) / 2000.0f;
      tx = rudav.target_spot.first + 50.0f * std::cos(b);
      ty = rudav.target_spot.second + 50.0f * std::sin(b);
      const float d = ground_distance(pos, tx, ty);
      // The logarithm keeps the speed mild at long range: about 11.5 at 100 units, 17.3 at 1000.
      // Under 20 units it is a literal 0, which the exact comparison below relies on.
      v = d < 20.0f ? 0.0f : 2.5f * std::log(d);
      r = 0.3491f;
      break;
    }
    case kAtDrop:
      tx = rudav.target_spot.first;
      ty = rudav.target_spot.second;
      r = 0.1745f;
      break;
    case kReturning:
      v = d_place < 10.0f ? 0.0f : 2.5f * std::log(d_place);
      r = 0.3491f;
      break;
    default: v = d_place < 10.0f ? 0.0f : 2.3f * std::log(d_place); break;
  }
  const float dx = tx - pos.x, dy = ty - pos.y;
  // This close the direction swings too much to follow, so the heading is kept.
  if (std::hypot(dx, dy) >= 10.0f) {
    // Yaw 0 faces negative y, hence the swapped arguments; the step below uses the same
    // convention, so both must change together.
    float diff = std::atan2(dx, -dy) - rudav.yaw;
    // Brought within half a turn either way, so it takes the short way round: a difference of 350
    // degrees becomes -10.
    diff = std::remainder(diff, kTau);
    rudav.yaw += std::clamp(diff, -r * frame.f, r * frame.f);
  }
  pos.x += std::sin(rudav.yaw) * v * frame.f;
  pos.y += -std::cos(rudav.yaw) * v * frame.f;

  if (rudav.state == kWalking && v == 0.0f) {
    rudav.state = kAtDrop;
    rudav.state_since = frame.now;
    // Set back a second so that the one-second gap does not delay the first ask.
    rudav.last_request = frame.now - 1.0f;
  } else if (rudav.state == kReturning && (v == 0.0f || frame.now - rudav.state_since >= 3.0f)) {
    rudav.state = kFollowing;
    rudav.state_since = frame.now;
  }
}

// The order matters: records are cleaned before choosing, and giving up comes before asking, so a
// drop that has gone is not asked for. A returned index is already booked as a try.
std::optional<std::uint16_t> rudav_pick_ups(Rudav& rudav, std::span<const GroundDrop> drops, glm::vec3 pos,
                                            glm::vec3 owner, const RudavFrame& frame, LeftDrops& left) {
  const float now = frame.now;
  // Noted before the clean-up below, which erases the record of a vanished drop; the log lines for
  // a missing target depend on it.
  const bool asked_target = rudav.target_kind != kNoTarget && rudav.requests.contains(rudav.target_index);

  // Forgetting what no longer lies.
  std::size_t forgotten = 0;
  for (auto it = rudav.requests.begin(); it != rudav.requests.end();) {
    if (find_lying(drops, it->first, it->second.drop)) {
      ++it;
    } else {
      it = rudav.requests.erase(it);
      ++forgotten;
    }
  }
  if (forgotten > 0)
    ORV_LOG(info, "orv_client::founder_pet", "founder_pet: forgets {} drop(s) no longer lying, {} remembered", forgotten,
            rudav.requests.size());
  std::erase_if(left, [&](const auto& l) { return !find_lying(drops, l.first, l.second); });

  // Items the pick rule does not want are reported once and never chosen.
  for (const GroundDrop& d : drops) {
    if (d.pelk || d.ours || d.wanted || tile_distance(frame.hero_tile, d.tile_x, d.tile_y) > kReach) continue;
    const std::pair key{d.index, d.entity};
    if (std::find(left.begin(), left.end(), key) != left.end()) continue;
    left.push_back(key);
    ORV_LOG(info, "orv_client::founder_pet", "founder_pet: leaves item {} {} at [{}, {}] (not on the pickup list)", d.name,
            d.index, d.tile_x, d.tile_y);
  }

  // Choosing the nearest drop worth a try.
  if (frame.hero_alive && rudav.target_kind == kNoTarget) {
    const GroundDrop* best = nullptr;
    float best_distance = 0.0f;
    for (const GroundDrop& d : drops) {
      const float distance = tile_distance(frame.hero_tile, d.tile_x, d.tile_y);
      if (distance > kReach || d.ours || !(d.pelk || (d.fits && d.wanted)) || !try_allowed(rudav, d.index, now)) continue;
      // Equal distances go to pelk, then to the lower index, so the order of the span does not
      // matter. With pelk 3 by 4 tiles away and an item 5 tiles straight off, both are at 5 and
      // the pelk wins.
      const bool better = !best || distance < best_distance ||
                          (distance == best_distance && (d.pelk != best->pelk ? d.pelk : d.index < best->index));
      if (better) {
        best = &d;
        best_distance = distance;
      }
    }
    if (best) {
      rudav.target_entity = best->entity;
      rudav.target_tile = {best->tile_x, best->tile_y};
      rudav.target_spot = {best->x, best->y};
      rudav.target_index = best->index;
      rudav.target_kind = best->pelk ? kPelk : kItem;
      rudav.state = kWalking;
      rudav.state_since = now;
      ORV_LOG(info, "orv_client::founder_pet", "founder_pet: sees {} {} at [{}, {}] ({:.1f} tiles from us)",
              kind_text(rudav.target_kind), best->index, best->tile_x, best->tile_y, best_distance);
    }
  }

  // Giving up.
  if (rudav.target_kind != kNoTarget && (rudav.state == kWalking || rudav.state == kAtDrop)) {
    const GroundDrop* target = find_lying(drops, rudav.target_index, rudav.target_entity);
    const char* reason = nullptr;
    if (!target) {
      reason = "gone";
    } else if (rudav.hero && !frame.hero_alive) {
      reason = "its owner died";
    } else if (rudav.hero && tile_distance(frame.hero_tile, target->tile_x, target->tile_y) > kReach) {
      reason = "its owner walked out of reach";
    } else if (ground_distance(pos, owner.x, owner.y) > 1800.0f) {
      // This limit lies below the 2700 at which move_rudav ends the errand without a log line or a
      // record.
      reason = "too far from its owner";
    } else if (rudav.state == kAtDrop && now - rudav.state_since >= 3.0f) {
      // This wait is shorter than the 12 s between tries, so one visit makes at most one ask.
      reason = "no answer";
    } else if (rudav.state == kWalking && now - rudav.state_since > 5.0f) {
      reason = "never got there";
    }
    if (reason) {
      const std::uint8_t kind = rudav.target_kind;
      const std::uint16_t index = rudav.target_index;
      const auto tile = rudav.target_tile;
      // A drop given up before it was asked for is booked as one try; otherwise the next frame
      // could choose it again at once.
      if (target && !rudav.requests.contains(index)) rudav.requests[index] = RequestRecord{1, now, rudav.target_entity};
      drop_target(rudav, now);
      if (target) {
        ORV_LOG(info, "orv_client::founder_pet", "founder_pet: gives up on {} {} at [{}, {}] ({})", kind_text(kind), index,
                tile.first, tile.second, reason);
      } else if (asked_target) {
        ORV_LOG(info, "orv_client::founder_pet", "founder_pet: {} {} is gone, taken", kind_text(kind), index);
      } else {
        ORV_LOG(info, "orv_client::founder_pet", "founder_pet: {} {} was taken by someone", kind_text(kind), index);
      }
    }
  }

  // Asking, at most once a second.
  if (!frame.ask || rudav.state != kAtDrop || rudav.target_kind == kNoTarget) return std::nullopt;
  if (now - rudav.last_request < 1.0f || !try_allowed(rudav, rudav.target_index, now)) return std::nullopt;
  RequestRecord& record = rudav.requests[rudav.target_index];
  record.tries = static_cast<std::uint8_t>(record.tries + 1);
  record.last_try = now;
  record.drop = rudav.target_entity;
  rudav.last_request = now;
  ORV_LOG(info, "orv_client::founder_pet", "founder_pet: asks for {} {} (try {})", kind_text(rudav.target_kind),
          rudav.target_index, record.tries);
  return rudav.target_index;
}

}  // namespace orv::founder_pet
