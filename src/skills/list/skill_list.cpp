/*
 * Keeps the Skills state in step with the frame's network events. skill_list_sync gathers the
 * events, the map and the environment settings and hands them to sync_skill_list, which first
 * applies each event to server_list, the hot slots or the pending request. Only then, and only if
 * something relevant changed, does it derive learned from server_list, choose current_skill from
 * learned, and put remembered skills on free keys. That order matters, because each step reads
 * what the one before it wrote. skill_env_override stands apart: it changes the current skill from
 * the environment and then writes the cast request.
 */
#include "skills/list/skill_list.hpp"

#include "skills/bar/bar_rules.hpp"

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "player_core/skill_kinds.hpp"
#include "shell/content.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "skills/log_target.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <string>

namespace orv::skills {
namespace {

// Numbers shown on any map and with any content setting. A number missing both here and in
// siege_skill, such as 25, depends on content tier 3.
bool always_on(std::uint16_t s) {
  return (s >= 1 && s <= 24) || (s >= 26 && s <= 43) || s == 47 || s == 48 || s == 49 || s == 51 || s == 52 ||
         s == 55 || s == 56 || (s >= 60 && s <= 65) || (s >= 76 && s <= 78);
}

// These need either map 30 or content tier 4; skill_shown asks this only after always_on has said
// no.
bool siege_skill(std::uint16_t s) { return s == 44 || s == 45 || s == 46 || s == 57 || (s >= 67 && s <= 74); }

// The first matching rule decides, so 66 is refused before anything else is looked at. An empty
// gate counts as all content off: skill 44 then shows on map 30 and nowhere else.
bool skill_shown(std::uint16_t s, std::uint16_t map, const ContentGate& content) {
  if (s == 66) return false;
  if (always_on(s)) return true;
  const auto on = [&](std::uint8_t tier) { return content && content(tier); };
  if (siege_skill(s)) return map == 30 || on(4);
  return on(3);
}

bool learned_has(std::span<const ListedSkill> learned, std::uint16_t skill) {
  return std::any_of(learned.begin(), learned.end(), [&](const ListedSkill& e) { return e.skill == skill; });
}

// For log lines: a missing table, a number past its end and a blank name all give the word
// "skill", so callers may pass a null table.
std::string name_of(const SkillTable* table, std::uint16_t skill) {
  if (table && skill < table->records.size() && !table->records[skill].name.empty()) return table->records[skill].name;
  return "skill";
}

const char* use_kind_name(player::UseKind kind) {
  switch (kind) {
    case player::UseKind::Target: return "Target";
    case player::UseKind::Buff: return "Buff";
    case player::UseKind::Own: return "Own";
    case player::UseKind::AroundUs: return "AroundUs";
    case player::UseKind::AtSpot: return "AtSpot";
    case player::UseKind::Teleport: return "Teleport";
    case player::UseKind::Ally: return "Ally";
    case player::UseKind::Nova: return "Nova";
  }
  return "?";
}

// Writes index:skill pairs, for example [0:17, 1:4]. The opening bracket already makes the size 1,
// so a size above 1 means a pair has been written and a separator is due.
std::string list_text(std::span<const ListedSkill> list) {
  std::string out = "[";
  for (const ListedSkill& e : list) {
    if (out.size() > 1) out += ", ";
    out += std::to_string(e.index) + ":" + std::to_string(e.skill);
  }
  return out + "]";
}


std::string skill_text(std::optional<std::uint16_t> s) { return s ? std::to_string(*s) : std::string("none"); }

// Goes through the whole server list, including skills the learned list leaves out. 255 is logged
// as the use type when the table has no record for the number.
void log_rules(const Skills& skills, const SkillTable* table) {
  for (const ListedSkill& e : skills.server_list) {
    const bool has = table && e.skill < table->records.size();
    ORV_LOG(info, kLog, "skills: rule {} {} {} use type {}", e.skill, name_of(table, e.skill),
            use_kind_name(player::skill_use_kind(e.skill)), has ? table->records[e.skill].use_type : 255);
  }
}

// Adds a number once and keeps the order of first arrival, which is the order in which
// place_on_keys hands out free keys.
void remember(std::vector<std::uint16_t>& list, std::uint16_t skill) {
  if (std::find(list.begin(), list.end(), skill) == list.end()) list.push_back(skill);
}

// Fills only empty slots among the first five and never moves a skill already placed. With 60 in
// slot 0, slot 1 empty and 4 in slot 2, remembering 4 and 17 skips 4 and puts 17 in slot 1, logged
// as key 2. sent_slots is left as it was.
void place_on_keys(Skills& skills, std::span<const std::uint16_t> remembered, const SkillTable* table) {
  for (const std::uint16_t skill : remembered) {
    // The search covers the whole bar, so a skill sitting beyond the first five slots is not given
    // a second key.
    if (std::find(skills.hot_slots.begin(), skills.hot_slots.end(), skill) != skills.hot_slots.end()) continue;
    const auto free = std::find(skills.hot_slots.begin(), skills.hot_slots.begin() + 5, std::nullopt);
    if (free == skills.hot_slots.begin() + 5) return;  // the first five keys are full: left off the bar
    *free = skill;
    const auto key = static_cast<int>(free - skills.hot_slots.begin()) + 1;
    ORV_LOG(info, kLog, "skills: {} ({}) put on key {} (no key held it)", name_of(table, skill), skill, key);
  }
}

// The minimum of 24 bytes is what lets take_key_config read its last slot at bytes 22 and 23
// without a further check.
bool is_key_config(std::span<const std::uint8_t> p) {
  return p.size() >= 24 && p[0] == 0xC1 && p[2] == 0xF3 && p[3] == 0x30;
}

bool is_teleport_answer(std::span<const std::uint8_t> p) {
  return p.size() >= 9 && p[0] == 0xC3 && p[2] == 0x1C && p[3] == 0x0F;
}

// Reads two bytes, high byte first; the caller must make sure that at + 1 is inside the packet. 0
// and 0xFFFF both mean an empty slot. The bytes 00 42 give 66, which is stored as 60, since
// skill_shown keeps 66 out of the learned list.
std::optional<std::uint16_t> slot_value(std::span<const std::uint8_t> p, std::size_t at) {
  const auto v = static_cast<std::uint16_t>((p[at] << 8) | p[at + 1]);
  if (v == 0 || v == 0xFFFF) return std::nullopt;
  return v == 66 ? std::uint16_t{60} : v;
}

}  // namespace

// Keeps the server's order and indices, so the first learned skill, the last resort of
// choose_current_skill, is the first shown entry of the server list.
std::vector<ListedSkill> listed_skills(std::span<const ListedSkill> server_list, std::uint16_t map,
                                       const ContentGate& content) {
  std::vector<ListedSkill> out;
  for (const ListedSkill& e : server_list)
    if (skill_shown(e.skill, map, content)) out.push_back(e);
  return out;
}

// A learned main skill wins even over a current skill that is still learned. The result is empty
// only when nothing is learned.
std::optional<std::uint16_t> choose_current_skill(std::span<const ListedSkill> learned,
                                                  std::optional<std::uint16_t> main,
                                                  std::optional<std::uint16_t> current) {
  if (main && learned_has(learned, *main)) return main;
  if (current && learned_has(learned, *current)) return current;
  if (!learned.empty()) return learned.front().skill;
  return std::nullopt;
}

// One '+' is removed by hand because from_chars does not accept it. The whole text must be used
// up, so "12a", " 5" and "++5" give nothing, and "70000" parses as unsigned but fails the 65535
// limit. "0" is accepted as a number.
std::optional<std::uint16_t> parse_skill_number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (err != std::errc() || end != text.data() + text.size() || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// The packet does not hold the slots in bar order: slot 9 comes first at byte 4, slots 0 to 7
// follow from byte 6 to byte 21, and slot 8 is at byte 22. A packet of another kind is refused
// before any state is touched.
bool take_key_config(Skills& skills, std::span<const std::uint8_t> p) {
  if (!is_key_config(p)) return false;
  skills.hot_slots[9] = slot_value(p, 4);
  for (std::size_t i = 0; i < 8; ++i) skills.hot_slots[i] = slot_value(p, 6 + 2 * i);
  skills.hot_slots[8] = slot_value(p, 22);
  skills.sent_slots = skills.hot_slots;
  // Keeps the 30 bytes from byte 4 on as they came, before any slot conversion. A shorter packet
  // leaves zeros at the end: 24 bytes fill 20 and leave 10 at zero.
  std::array<std::uint8_t, 30> body{};
  std::copy_n(p.begin() + 4, std::min<std::size_t>(p.size() - 4, 30), body.begin());
  skills.server_key_body = body;
  std::optional<std::uint16_t> main;
  // The main skill is an optional tail right behind those 30 bytes (4 + 30 = 34), marked by 'M'.
  // Without the tail, or with 0xFFFF in it, an earlier main skill is cleared. Unlike in a slot, 0
  // is kept as a value here.
  if (p.size() >= 37 && p[34] == 'M') {
    const auto v = static_cast<std::uint16_t>((p[35] << 8) | p[36]);
    if (v != 0xFFFF) main = v;
  }
  skills.main_skill = main;
  skills.sent_main_skill = main;
  return true;
}

// Starts from an all-empty set and replaces the bar as a whole. "17,,+4" gives 17 in slot 0,
// nothing in slot 1, 4 in slot 2 and nothing after that; pieces beyond the last slot are ignored.
void apply_hotkeys(Skills& skills, std::string_view value) {
  HotSlots slots{};
  std::size_t slot = 0;
  while (slot < slots.size()) {
    const auto comma = value.find(',');
    const std::string_view piece = shell::trim(value.substr(0, comma));
    slots[slot++] = parse_skill_number(piece);
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  skills.hot_slots = slots;
  ORV_LOG(info, kLog, "skills: ORV_HOTKEYS {}", hot_slots_text(slots));
}

void sync_skill_list(Skills& skills, std::span<const net::NetEvent> events, const SyncInputs& in) {
  const SkillTable* table = in.table;
  bool changed = false;
  // Placement waits until all events are applied, because a key configuration later in the same
  // frame overwrites every slot and would wipe out an earlier placement.
  std::vector<std::uint16_t> remembered;
  for (const net::NetEvent& event : events) {
    if (const auto* list = std::get_if<net::SkillList>(&event)) {
      skills.server_list.clear();
      for (const net::SkillEntry& e : list->skills) skills.server_list.push_back({e.slot, e.skill});
      ORV_LOG(info, kLog, "skills: {}", list_text(skills.server_list));
      log_rules(skills, table);
      changed = true;
    } else if (const auto* added = std::get_if<net::SkillAdded>(&event)) {
      // An index holds one skill, so an addition at a used index replaces the old entry. Sorting
      // afterwards puts the new entry, appended at the end, in its place by index.
      std::erase_if(skills.server_list, [&](const ListedSkill& e) { return e.index == added->slot; });
      skills.server_list.push_back({added->slot, added->skill});
      std::stable_sort(skills.server_list.begin(), skills.server_list.end(),
                       [](const ListedSkill& a, const ListedSkill& b) { return a.index < b.index; });
      ORV_LOG(info, kLog, "skills: added {} ({}) at index {}", name_of(table, added->skill), added->skill, added->slot);
      // Remembered only once sent_slots holds a key configuration, as a later one would overwrite
      // the placement anyway. When ORV_HOTKEYS is set, the bar follows that text and no skill is
      // added to it here.
      if (!in.hotkeys && skills.sent_slots) remember(remembered, added->skill);
      log_rules(skills, table);
      changed = true;
    } else if (const auto* removed = std::get_if<net::SkillRemoved>(&event)) {
      const auto it = std::find_if(skills.server_list.begin(), skills.server_list.end(),
                                   [&](const ListedSkill& e) { return e.index == removed->slot; });
      if (it == skills.server_list.end()) {
        ORV_LOG(info, kLog, "skills: removed index {}, which held nothing", removed->slot);
      } else {
        // Logged before the erase, which makes the iterator invalid.
        ORV_LOG(info, kLog, "skills: removed {} ({}) from index {}", name_of(table, it->skill), it->skill, removed->slot);
        skills.server_list.erase(it);
      }
      log_rules(skills, table);
      changed = true;
    } else if (const auto* killed = std::get_if<net::Killed>(&event)) {
      // A kill message without a victim drops the pending cast request, as a respawn does. Neither
      // sets changed, so the list and the current skill stay as they are.
      if (!killed->victim) skills.request.reset();
    } else if (std::holds_alternative<net::Respawned>(event)) {
      skills.request.reset();
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      if (is_teleport_answer(raw->bytes)) {
        skills.teleport_at.reset();
      } else if (take_key_config(skills, raw->bytes)) {
        ORV_LOG(info, kLog, "skills: key config {} main {}", hot_slots_text(skills.hot_slots), skill_text(skills.main_skill));
        // An entirely empty configuration makes the server list, as it stands at this event, the
        // source for the keys; at most five skills find room. ORV_HOTKEYS takes precedence over
        // this.
        const bool all_empty = std::all_of(skills.hot_slots.begin(), skills.hot_slots.end(),
                                           [](const auto& s) { return !s.has_value(); });
        if (in.hotkeys) {
          apply_hotkeys(skills, *in.hotkeys);
        } else if (all_empty) {
          for (const ListedSkill& e : skills.server_list) remember(remembered, e.skill);
        }
        changed = true;
      }
    }
  }
  if (!changed) return;
  skills.learned = listed_skills(skills.server_list, in.map, in.content);
  const auto before = skills.current_skill;
  skills.current_skill = choose_current_skill(skills.learned, skills.main_skill, skills.current_skill);
  // ORV_SKILL is applied after the normal choice and so beats even the main skill, but only if the
  // number is in the freshly derived learned list.
  if (in.skill) {
    const auto chosen = parse_skill_number(*in.skill);
    if (chosen && learned_has(skills.learned, *chosen)) skills.current_skill = chosen;
  }
  skills.seen_current_skill = skills.current_skill;
  if (skills.current_skill != before || skills.main_skill)
    ORV_LOG(info, kLog, "skills: current {} (main {}) on map {}", skill_text(skills.current_skill),
            skill_text(skills.main_skill), in.map);
  // Every remembered skill goes on a key, also one the list does not show (66, content off).
  place_on_keys(skills, remembered, table);
}

void skill_list_sync(::engine::World& world) {
  std::vector<net::NetEvent> events;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) events.push_back(e);
  if (events.empty()) return;
  Skills* skills = world.get_resource_mut<Skills>();
  if (!skills) return;
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  SyncInputs in;
  // Without a terrain map the number is 0, so the skills tied to map 30 then depend on content
  // tier 4 alone.
  in.map = map ? map->record.map : 0;
  in.content = [](std::uint8_t tier) { return shell::content_enabled(tier); };
  in.hotkeys = shell::env_text("ORV_HOTKEYS");
  in.skill = shell::env_text("ORV_SKILL");
  in.table = world.get_resource<SkillTable>();
  sync_skill_list(*skills, events, in);
}

void skill_env_override(Skills& skills, std::uint16_t target) {
  if (const auto one = shell::env_text("ORV_SKILL")) {
    const auto chosen = parse_skill_number(*one);
    if (chosen && learned_has(skills.learned, *chosen)) skills.current_skill = chosen;
  }
  if (const auto many = shell::env_text("ORV_SKILLS")) {
    std::vector<std::uint16_t> list;
    std::string_view rest = *many;
    while (true) {
      const auto comma = rest.find(',');
      if (const auto n = parse_skill_number(rest.substr(0, comma))) list.push_back(*n);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (!list.empty()) {
      // The counter lives as long as the program and is shared by all calls. With the list 4,17
      // successive calls pick 4, 17, 4. Pieces that are not numbers were dropped before, and the
      // check for an empty list keeps the modulo from dividing by zero.
      static std::atomic<std::size_t> next{0};
      skills.current_skill = list[next.fetch_add(1) % list.size()];
    }
  }
  // Buffs and the hero's own skills go at the hero; everything else at the target.
  const bool on_us = skills.current_skill && (player::skill_use_kind(*skills.current_skill) == player::UseKind::Buff ||
                                              player::skill_use_kind(*skills.current_skill) == player::UseKind::Own);
  // Must come after both overrides, since the aim depends on the skill they leave current. With no
  // current skill the request aims at the target.
  skills.request = CastAim{on_us ? AimKind::Me : AimKind::Monster, target};
}

}  // namespace orv::skills
