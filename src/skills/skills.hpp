#pragma once
// The skill table: a record per skill number with its name and figure. Casting, the skill bar and
// cooldowns join this module.
#include <cstdint>
#include <string>
#include <vector>

namespace orv::skills {

struct SkillRecord {
  std::string name;
  std::uint16_t figure = 0;
};

struct Skills {
  std::vector<SkillRecord> records;  // by skill number
};

}  // namespace orv::skills
