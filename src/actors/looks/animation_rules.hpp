#pragma once
// Which numbered actions a character or monster model plays and how fast: the attack swing by
// weapons and mount, the standing, walking and running set by gear and map, the cast action of
// each skill, the speed of an action from the attack and magic speeds, the monster sets, and
// whether an action has reached its last frame. Pure rules over their arguments.
#include "actors/looks/gear_look.hpp"
#include "assets/models/animated.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace orv::actors {

struct ActionPair {
  std::uint64_t action = 0;
  float speed = 0.0f;
  friend bool operator==(const ActionPair&, const ActionPair&) = default;
};

struct MotionSet {
  ActionPair idle, walk, run, attack;
  ActionPair die;  // the monster form only
  friend bool operator==(const MotionSet&, const MotionSet&) = default;
};

// The 32-bit float one step above 7.5 (bits 0x40F00001) some mounted and stance sets play at.
inline constexpr float kJustAbove7_5 = 7.5000005f;

enum class Mount : std::uint8_t { None, Selkirra, Pothrak, ZavuRizer, Stormwolf };
// The mount ridden: the pet slot holds group 13 index 2, 3, 4 or 37 and the rider is not peaceful.
Mount mount_of(const GearLook& gear, bool peaceful);

bool is_sword_axe_mace(const GearSlot& s);  // groups 0 to 2
bool is_spear(const GearSlot& s);           // group 3
bool is_bow(const GearSlot& s);             // group 4, index 0-6, 17, 20-24
bool is_crossbow(const GearSlot& s);        // group 4, index 8-14, 16, 18, 19
bool is_ammunition(const GearSlot& s);      // group 4, index 7 or 15
bool is_staff(const GearSlot& s);           // group 5
// The item definition's flag; a kind without a definition is one-handed.
bool is_two_handed(const GearSlot& s);
// Replaces the item definitions as the source of the two-handed flag (a table of a test or a
// tool); null goes back to the definitions.
using TwoHandedRule = bool (*)(std::uint8_t group, std::uint16_t index);
void set_two_handed_rule(TwoHandedRule rule);

std::uint64_t attack_action_for_gear(std::int32_t class_number, const GearLook& gear, bool peaceful,
                                     std::uint32_t counter);
MotionSet motion_set_for_gear(std::int32_t class_number, const GearLook& gear, bool peaceful, bool plain);
MotionSet motion_set_on_map(std::uint16_t map, std::int32_t class_number, const GearLook& gear, bool peaceful,
                            bool plain);
MotionSet monster_motion_set(std::uint16_t class_number, std::string_view model_path);
// "sit", "attack" and "walk"; anything else the idle pair.
ActionPair monster_clip_for(std::uint16_t class_number, std::string_view model_path, std::string_view name);

std::optional<float> action_speed(std::uint64_t action, std::uint16_t attack_speed, std::uint16_t magic_speed);

// `draw` gives the shared generator's next draw in [0, 1); asked only for the two-way pick of
// the plain cast (actions 146 and 147).
ActionPair skill_cast_action(std::uint16_t skill, std::int32_t class_number, const GearLook& gear, bool peaceful,
                             std::uint16_t attack_speed, std::uint16_t magic_speed, std::uint16_t map,
                             float (*draw)());

// False while a held pose plays; else whether the frame reached the action's last key (the key
// span's last, key_span).
bool action_at_last_frame(const assets::Animated& model, bool held);

// A weapon that shoots: a bow or crossbow of group 4 (its arrows, index 15, and bolts, index 7,
// are not weapons).
inline bool shooting_weapon(std::uint8_t group, std::uint16_t index) { return group == 4 && index != 7 && index != 15; }

// The reach of the hands' gear in tiles: 8 (6 while content tier 12 is off) for a bow or
// crossbow in either hand, else 1.
std::uint32_t hand_reach(const GearLook& gear, bool long_reach_tier);

// The height above the ground at which a monster of the class is made.
float monster_placement(std::uint16_t class_number);

// The Zaldrin Castle maps (18 to 23 and 53) and the event maps (those and 11 to 17, 52).
bool is_castle_map(std::uint16_t map);
bool is_event_map(std::uint16_t map);

// Whether weapons go on the back: (safe, a seated action 187-218, or the war maps' walk) and not
// an event map.
bool weapons_on_back(bool safe, std::uint64_t action, std::uint16_t map);

// The look a character wears on the castle maps: wings and pet emptied, the class's costume
// weapons in the hands, the body slots kept.
GearLook castle_costume(const GearLook& gear, std::int32_t class_number);

}  // namespace orv::actors
