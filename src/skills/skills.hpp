#pragma once
// The skill table: a record per skill number with its name and figure. Casting, the skill bar and
// cooldowns join this module.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::skills {

struct SkillRecord {
  std::string name;
  std::uint16_t figure = 0;
};

// A raven order the skill bar leaves for the pet module, which takes it out when it reads it.
struct RavenOrder {
  std::uint8_t command = 0;
  bool has_target = false;
  std::uint16_t target = 0;
};

struct Skills {
  std::vector<SkillRecord> records;  // by skill number
  std::optional<RavenOrder> pending_raven;  // least form of the skill bar's pending-command slot
};

}  // namespace orv::skills
