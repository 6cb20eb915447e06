#pragma once
// The right button's skill input and the small decisions it is made of: which party card a buff
// goes to, which monster a touch direction points at, which player lies under the cursor, and
// when a waiting cast or the automatic attack ends.
#include "engine/core/entity.hpp"
#include "skills/casting/cursor_targeting.hpp"
#include "skills_core/skills.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace orv::skills {

// The system: pointer and touch input into cast requests, the waiting cast, the automatic attack
// and the charge's mouse half.
void mouse_skill_input(engine::World& world);

// ---- party cards

struct SeenPlayer {
  std::uint16_t index = 0;
  std::string name;
};

struct CardTarget {
  enum class Kind : std::uint8_t { Member, Own, OutOfSight, NoCard } kind = Kind::NoCard;
  std::uint16_t index = 0;  // the member's network index; 512 for the hero's own card
  bool operator==(const CardTarget&) const = default;
};

// The card's member among the living players in view (by name), the hero's own card, or none.
// A card past the end of the list counts as no card.
CardTarget party_card_target(std::optional<std::size_t> card, std::span<const std::string> member_names,
                             std::string_view hero_name, std::span<const SeenPlayer> players);

// ---- touch aim

struct AimCandidate {
  std::uint16_t index = 0;
  std::int32_t x = 0, y = 0;  // tile
};

// The candidate the direction points at within the reach (tiles): the smallest angle, and among
// those within 3 degrees of it the nearest; the first found on equal distance.
std::optional<std::uint16_t> touch_aim_pick(std::span<const AimCandidate> candidates, std::int32_t hero_x,
                                            std::int32_t hero_y, std::array<float, 2> direction, float reach);

// ---- the player under the cursor

// The living player character whose pick box the ray meets, nearest to the ray's origin (the
// lower network index on a tie); monsters, NPCs, quiet and harmless actors are passed over.
std::optional<engine::Entity> player_under_ray(std::span<const PickCandidate> actors, const MapAxesRay& ray,
                                               bool siege_war_on);

// ---- the waiting cast and the automatic attack

struct WaitFacts {
  bool left_click = false;  // a left press in the world this frame
  bool dead = false;
  std::optional<std::uint16_t> current_skill;
  double now = 0.0;
};

// Why a cast waiting for mana ends now, first match wins; none while it may still go.
std::optional<std::string_view> mana_wait_drop_reason(const ManaWait& wait, const WaitFacts& facts);

// Whether a right-click request on a monster keeps the skill going on it.
bool starts_auto_attack(bool option_on, std::uint16_t map, std::uint16_t skill);

}  // namespace orv::skills
