/*
 * Reads one worn slot of the hero or of another character's look and, if it holds the mount item,
 * returns the first candidate that fits in list order, not the nearest, with the variant taken
 * from the slot rather than the model.
 */
#include "effects/items/ridden_mount.hpp"

#include "actors/actor.hpp"
#include "player_core/hero_control.hpp"

#include <cmath>
#include <utility>

namespace orv::effects {

std::optional<MountFound> find_mount_model(const player::Player* hero, const actors::Actor* actor, glm::vec3 at,
                                           std::span<const MountCandidate> candidates) {
  constexpr std::uint8_t kMountGroup = 13;
  constexpr std::uint16_t kMountIndex = 37;
  constexpr std::uint32_t kMountModel = 58;
  std::optional<std::pair<bool, std::uint8_t>> slot;  // (holds the mount, variant)
  if (hero) {
    const player::WornSlot& s = hero->worn[8];
    slot = std::pair{s.holds(kMountGroup, kMountIndex), s.spare};
  } else if (actor && actors::look_present(actor->look)) {
    const actors::LookSlot& s = actor->look[8];
    slot = std::pair{!s.empty() && s.group == kMountGroup && s.index == kMountIndex, s.grade};
  }
  if (!slot || !slot->first) return std::nullopt;
  for (const MountCandidate& c : candidates) {
    if (c.visibility == 1 || c.model_number != kMountModel) continue;
    const float dx = c.transform.translation.x - at.x;
    const float dy = c.transform.translation.y - at.y;
    // Height is left out, so a model far above or below still counts. The limit is strict: offsets
    // of 30 and 40 make exactly 50 and fail.
    if (std::sqrt(dx * dx + dy * dy) < 50.0f) return MountFound{c.transform, c.entity, slot->second};
  }
  return std::nullopt;
}

}  // namespace orv::effects
