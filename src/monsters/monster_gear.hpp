#pragma once
// What a monster holds, the bones that carry it, how fast each animation action plays, and the
// attack choice of the two bosses with attack variants.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::monsters {

// An item kind and level, as in the item record.
struct HeldItem {
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  std::uint8_t level = 0;
  friend bool operator==(const HeldItem&, const HeldItem&) = default;
};

struct HeldItems {
  std::optional<HeldItem> first;   // on the first hand bone
  std::optional<HeldItem> second;  // on the second hand bone (shields only here)
  bool item_glow = false;          // when clear, the held item's look has its glow switch off
  friend bool operator==(const HeldItems&, const HeldItems&) = default;
};

HeldItems monster_held_items(std::uint16_t class_number);

struct HandBones {
  std::uint32_t first = 33;
  std::uint32_t second = 42;
  friend bool operator==(const HandBones&, const HandBones&) = default;
};

// By the model's file name ("Monster/Monster01.bmd" and "Monster/monster01" alike); (33, 42),
// the player model's pair, for every model without its own.
HandBones monster_hand_bones(std::string_view model_path);

// Animation keys each action 0..6 advances per tick of 1/25 s.
using ActionSpeeds = std::array<float, 7>;

inline constexpr ActionSpeeds kDefaultActionSpeeds{0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.55f};

// By the model's file name, letters in any case; "monster" + a decimal number selects the
// numbered model's speeds ("Monster04.bmd", "monster4.bmd", "MONSTER004.BMD" alike).
ActionSpeeds monster_action_speeds(std::string_view model_path);

// The next attack action of classes 760 and 761 (nothing for other classes): one of their
// attack actions other than the current one, chosen by the fraction r (clamped to 0..0.999).
std::optional<std::uint32_t> monster_variant_pick(std::uint16_t class_number, std::uint32_t current_attack,
                                                  std::uint32_t action_count, float r);

}  // namespace orv::monsters
