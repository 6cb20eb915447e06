#pragma once
// The small movement and map rules the hero, the actors and the skills share: walking speed by
// mount, wings and foot gear, the equipment that bars a move to two maps, the Arena's free ground,
// the echo-delay figures, the developer gear override and the vault-or-shop test.
#include "combat_core/targeting.hpp"
#include "player_core/hero_control.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>

namespace orv::player {

inline constexpr float kBaseSpeed = 300.0f;  // world units a second; a tile is 100

// A character's walking speed: 300 on a safe tile; else by mount, wings and foot gear, with the
// time walked without a stop.
float move_speed_for(std::uint8_t class_code, const GearSlots& gear, bool safe, bool map7, float walk_time);

// One equipped item as the map rule reads it.
struct EquippedItem {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t durability = 0;
};
struct EntryRefusal {
  bool refused = false;
  std::uint16_t text = 0;  // the game text to show when refused
};
// Whether the equipment (slot -> item) bars the move to map 7 or 10.
EntryRefusal map_entry_refusal(std::uint16_t map, const std::map<std::uint8_t, EquippedItem>& equipment);

// The Arena's free ground (combat_core).
using combat::arena_pen_rule;

struct EchoSummary {
  std::uint32_t median = 0, p95 = 0, stalls = 0;
  friend bool operator==(const EchoSummary&, const EchoSummary&) = default;
};
// The figures of the step-echo record's latencies (milliseconds, oldest first); none without any.
std::optional<EchoSummary> step_echo_summary(std::span<const float> latencies, std::uint32_t stalls);

// Applies ORV_WEAR ("slot:group,index[,level][,x];...") to the gear; the wings slot always ends
// empty when the switch is set.
void wear_override(GearSlots& gear);
void wear_override_from(GearSlots& gear, std::optional<std::string_view> value);

bool is_vault_or_shop(std::string_view kind);

// Whether the hero can fly: the wings, cape or flying mount that crosses the ice ring of map 82.
bool wears_cape(const GearSlots& gear);

}  // namespace orv::player
