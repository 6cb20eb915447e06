#pragma once
// The learned skills and the current skill, kept in step with the server's skill list messages,
// its key configuration and its teleport answer.
#include "net/events.hpp"
#include "skills/skill_table.hpp"
#include "skills_core/skills.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace orv::skills {

// The server list without skill 66 and without the skills whose content is off.
std::vector<ListedSkill> listed_skills(std::span<const ListedSkill> server_list, std::uint16_t map,
                                       const ContentGate& content);

// The main skill when learned, else the current one when still learned, else the first learned.
std::optional<std::uint16_t> choose_current_skill(std::span<const ListedSkill> learned,
                                                  std::optional<std::uint16_t> main,
                                                  std::optional<std::uint16_t> current);

// A decimal skill number with an optional leading '+', at most 65535; nothing otherwise.
std::optional<std::uint16_t> parse_skill_number(std::string_view text);

// Takes in the server's key configuration (C1 .. F3 30, at least 24 bytes); false for any other
// packet.
bool take_key_config(Skills& skills, std::span<const std::uint8_t> packet);

// ORV_HOTKEYS over the slots: comma pieces fill slots 0, 1, ...; a piece that is no skill number
// empties its slot, and so do the slots past the last piece.
void apply_hotkeys(Skills& skills, std::string_view value);

// What one frame's sync reads besides the messages.
struct SyncInputs {
  std::uint16_t map = 0;
  ContentGate content;
  std::optional<std::string> hotkeys;  // ORV_HOTKEYS
  std::optional<std::string> skill;    // ORV_SKILL
  const SkillTable* table = nullptr;
};

// One frame of the sync over the frame's messages, in order.
void sync_skill_list(Skills& skills, std::span<const net::NetEvent> events, const SyncInputs& in);

// The system: the frame's NetEvents, the map, ORV_HOTKEYS and ORV_SKILL.
void skill_list_sync(::engine::World& world);

// ORV_SKILL names a skill that becomes current when learned; ORV_SKILLS (comma list) makes its
// next number current on each call, learned or not. Then asks the cast: at the hero for a buff
// or an own skill, else at `target` (a network index).
void skill_env_override(Skills& skills, std::uint16_t target);

}  // namespace orv::skills
