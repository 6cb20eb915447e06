#pragma once
// The hero's worn items and the rules that turn them into its model: which mount is ridden on
// which map, when the hero looks like a monster, the Zaldrin Castle outfit, and whether the
// weapons are held or slung. The hero's own-model system keeps `HeroLook` current.
#include <array>
#include <cstdint>
#include <optional>

namespace orv::player {

struct WornItem {
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  std::uint8_t level = 0;
  std::uint8_t options = 0;
  bool is(std::uint8_t g, std::uint16_t i) const { return group == g && index == i; }
  friend bool operator==(const WornItem&, const WornItem&) = default;
};

// Right hand, left hand, helm, armour, pants, gloves, boots, wings, mount.
inline constexpr std::size_t kWornRight = 0, kWornLeft = 1, kWornWings = 7, kWornMount = 8;
using Worn = std::array<std::optional<WornItem>, 9>;

// On the hero's entity beside `Player`: what its model was last built from. The safe zone it was
// built for is the hero's own flag (`Player::in_safe_zone`).
struct HeroLook {
  Worn worn{};                  // the snapshot after the map's mount rule and the transformation
  std::int32_t class_number = 1;
  std::uint8_t class_step = 0;
  std::optional<std::uint16_t> monster;  // the monster the hero is shown as
  bool weapons_in_hand = false;
  std::optional<std::uint64_t> pose;     // the seat, lean or kneel action the hero holds
  bool built = false;                    // a model was built for the fields above
  bool mount_refusal_logged = false;
  bool castle_safe_logged = false;
};

bool is_castle_map(std::uint16_t map);  // Zaldrin Castle: 18..23 and 53
bool is_keep_map(std::uint16_t map);    // Skarvane Keep: 11..17 and 52
bool is_swim_map(std::uint16_t map);    // 7, 24..29, 36

// Whether the mount (a group 13 item) may not be ridden on the map.
bool mount_refused_on(const WornItem& mount, std::uint16_t map);

// The monster of a Shapeshift Ring (13/10) of level 0..5; none for any other item or level.
std::optional<std::uint16_t> ring_monster(const std::optional<WornItem>& ring);

// The server's transformation wins, then a ring in either ring slot.
std::optional<std::uint16_t> hero_transformation(std::optional<std::uint16_t> server_state,
                                                 const std::optional<WornItem>& ring1,
                                                 const std::optional<WornItem>& ring2);

// The hand slots replaced by the castle outfit of the class.
Worn castle_outfit(Worn worn, std::int32_t class_number);

// In the hands (true) or on the back, by the map, the safe zone and the playing action.
bool weapons_held(std::uint16_t map, bool in_safe_zone, std::uint64_t action);

float hero_model_scale(std::int32_t class_number);

// A transformed hero's parts follow its action. The slot: 5 for action 230, 6 for 231, 2 while
// walking or running, else 0 while the action loops and 3 when it does not.
std::uint8_t follow_slot(std::uint64_t hero_action, bool walking, bool looping);
struct FollowAction {
  std::uint64_t action = 0;
  float speed = 0.0f;
};
// The action of a part built from the player model for the slot.
FollowAction player_part_follow(std::uint8_t slot);

}  // namespace orv::player
