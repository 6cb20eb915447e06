#pragma once
// The skills module's state: the skill table's records, the learned skills and the current skill,
// the bar's ten slots and the server's key configuration. Casting and the skill bar join this.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::skills {

// One skill number's row of the skill table.
struct SkillRecord {
  std::string name;
  std::uint16_t figure = 0;  // the skill's own damage, as the tooltip and the pet window read it
  std::uint32_t distance = 0;     // range in tiles
  std::uint32_t delay_ms = 0;     // cooldown after a cast (0 = none)
  std::uint32_t energy_base = 0;  // base of the energy requirement
  std::uint16_t level = 0;        // level factor of the energy requirement
  std::uint16_t damage = 0;       // same value as `figure`
  std::uint16_t mana = 0;
  std::uint16_t ability = 0;      // ability-gauge cost (0 = none)
  std::uint16_t command = 0;      // command requirement (0 = none)
  std::uint8_t use_type = 0;      // 1 and 3 mark a buff
};

// The skill table read once at start-up, indexed by skill number; read-only afterwards.
struct SkillTable {
  std::vector<SkillRecord> records;
};

// A raven order the skill bar leaves for the pet module, which takes it out when it reads it.
struct RavenOrder {
  std::uint8_t command = 0;
  bool has_target = false;
  std::uint16_t target = 0;
};

// One entry of the server's learned-skill list.
struct ListedSkill {
  std::uint8_t index = 0;  // the server's list index
  std::uint16_t skill = 0;
  bool operator==(const ListedSkill&) const = default;
};

// Least form of the cast flow's request: the skill asked for and its target, if any.
struct CastRequest {
  std::uint16_t skill = 0;
  std::optional<std::uint16_t> target;
};

using HotSlots = std::array<std::optional<std::uint16_t>, 10>;

struct Skills {
  std::vector<SkillRecord> records;  // by skill number; a copy of SkillTable for older readers
  std::optional<RavenOrder> pending_raven;  // least form of the skill bar's pending-command slot

  std::vector<ListedSkill> server_list;  // as the server sent it, in list-index order
  std::vector<ListedSkill> learned;      // the server list without the skills whose content is off
  std::optional<std::uint16_t> current_skill;
  std::optional<std::uint16_t> main_skill;       // from the key configuration
  std::optional<std::uint16_t> sent_main_skill;  // as last received from or sent to the server
  std::optional<std::uint16_t> seen_current_skill;
  HotSlots hot_slots{};                      // slot i belongs to digit key (i + 1) mod 10
  std::optional<HotSlots> sent_slots;        // none until the server's copy arrives
  std::optional<std::array<std::uint8_t, 30>> server_key_body;
  std::optional<CastRequest> request;
  std::optional<double> teleport_at;  // engine-clock time of the last Teleport cast
};

}  // namespace orv::skills
