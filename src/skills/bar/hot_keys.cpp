/*
 * Builds the key configuration packet, decides when it is due and remembers what went out.
 * Everything turns on comparing the live slots and main skill with sent_slots and sent_main_skill.
 * send_hot_keys updates those copies only after a successful send; otherwise save_hot_keys stores
 * the change with the hero's name. resume_unsent_hot_keys later lays that change over the live
 * state but leaves the sent copies alone, so the difference makes hot_keys_due ask for a send.
 */
#include "skills/bar/hot_keys.hpp"

#include "engine/log/log.hpp"
#include "net/server.hpp"
#include "skills/bar/bar_rules.hpp"
#include "skills/list/skill_list.hpp"
#include "skills/log_target.hpp"

#include <algorithm>

namespace orv::skills {
namespace {

constexpr std::uint8_t kMainMarker = 'M';

// High byte first: skill 300 (0x012C) goes out as 01 2C, and no skill as FF FF.
void push_key_skill(net::Packet& p, std::optional<std::uint16_t> skill) {
  const std::uint16_t v = skill.value_or(0xFFFF);
  p.push_back(static_cast<std::uint8_t>(v >> 8));
  p.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

bool hero_learned(const Skills& skills, std::uint16_t skill) {
  return std::any_of(skills.learned.begin(), skills.learned.end(), [&](const ListedSkill& e) { return e.skill == skill; });
}

// False as long as sent_slots is empty, even if nothing was changed.
bool matches_sent(const Skills& skills) {
  return skills.sent_slots && *skills.sent_slots == skills.hot_slots && skills.main_skill == skills.sent_main_skill;
}

}  // namespace

bool is_key_config_packet(std::span<const std::uint8_t> p) {
  // The size test comes first, so the indexed bytes exist. 24 bytes hold the four-byte header and
  // the ten two-byte slots.
  return p.size() >= 24 && p[0] == 0xC1 && p[2] == 0xF3 && p[3] == 0x30;
}

net::Packet key_config_packet(const Skills& skills, std::uint8_t auto_attack) {
  // Without a body from the server, the carried-over bits and bytes are zero.
  const std::array<std::uint8_t, 30> kept = skills.server_key_body.value_or(std::array<std::uint8_t, 30>{});
  net::Packet p{0xC1, static_cast<std::uint8_t>(kKeyConfigSize), 0xF3, 0x30};
  p.reserve(kKeyConfigSize);
  push_key_skill(p, skills.hot_slots[9]);
  for (std::size_t i = 0; i < 8; ++i) push_key_skill(p, skills.hot_slots[i]);
  push_key_skill(p, skills.hot_slots[8]);
  const std::uint8_t on = auto_attack == 1 ? 1 : 0;
  // Keeps the upper six bits and sets the lower two to 1 for on or 2 for off: a kept 0x87 becomes
  // 0x85 or 0x86.
  p.push_back(static_cast<std::uint8_t>((kept[20] & 0xFC) + 2 - on));
  // Bytes 21 to 29 pass through unchanged. The total is 4 + 20 + 1 + 9 + 1 + 2 = 37.
  p.insert(p.end(), kept.begin() + 21, kept.end());
  p.push_back(kMainMarker);
  push_key_skill(p, skills.main_skill);
  return p;
}

bool send_hot_keys(Skills& skills, const net::Server* server, std::uint8_t auto_attack) {
  net::Packet packet = key_config_packet(skills, auto_attack);
  std::array<std::uint8_t, 30> body{};
  // The body must be copied before the packet is moved into send_packet. It becomes
  // server_key_body, from which the next packet takes its carried-over bytes.
  std::copy_n(packet.begin() + 4, body.size(), body.begin());
  if (!server || !net::send_packet(*server, std::move(packet))) return false;
  skills.sent_slots = skills.hot_slots;
  skills.sent_main_skill = skills.main_skill;
  skills.server_key_body = body;
  skills.key_save_due.reset();
  ORV_LOG(info, kLog, "skills: key config saved {} main {}", hot_slots_text(skills.hot_slots),
          optional_skill_text(skills.main_skill));
  return true;
}

bool save_hot_keys(Skills& skills, UnsentHotKeys& unsent, const net::Server* server, std::uint8_t auto_attack) {
  if (send_hot_keys(skills, server, auto_attack)) {
    unsent.waiting.reset();
    return true;
  }
  // Dropped without a line, as every packet is while not logged in; the change waits.
  unsent.waiting = UnsentHotKeys::Change{unsent.hero, skills.hot_slots, skills.main_skill};
  return false;
}

bool hot_keys_due(Skills& skills, double now) {
  // Acts only when the current skill differs from the one last seen. Clearing the current skill
  // leaves the main skill as it is, and each further switch to a different skill restarts the
  // delay.
  if (skills.current_skill != skills.seen_current_skill) {
    skills.seen_current_skill = skills.current_skill;
    if (skills.current_skill && skills.main_skill != skills.current_skill) {
      skills.main_skill = skills.current_skill;
      skills.key_save_due = now + kMainSkillSaveDelay;
    }
  }
  if (!skills.sent_slots) return false;
  const bool slots_same = *skills.sent_slots == skills.hot_slots;
  if (skills.main_skill == skills.sent_main_skill) return !slots_same;
  // A main skill that differs with no due time set, as when a kept change is put back after a
  // reset, goes out at once.
  if (!skills.key_save_due) return true;
  // A slot change does not wait for the main skill's delay. With a skill switch at 10.0 the save
  // is due at 13.0, but a slot changed at 11.0 sends both at 11.0.
  return !(slots_same && now < *skills.key_save_due);
}

void hot_keys_save_step(Skills& skills, UnsentHotKeys& unsent, const net::Server* server, std::uint8_t auto_attack,
                        double now) {
  if (hot_keys_due(skills, now)) {
    save_hot_keys(skills, unsent, server, auto_attack);
  } else if (unsent.waiting && unsent.waiting->hero == unsent.hero && matches_sent(skills)) {
    unsent.waiting.reset();  // the keys were set back to what the server holds
  }
}

void resume_unsent_hot_keys(Skills& skills, UnsentHotKeys& unsent) {
  // A change kept for another hero stays waiting.
  if (!unsent.waiting || unsent.waiting->hero != unsent.hero) return;
  const UnsentHotKeys::Change& change = *unsent.waiting;
  skills.hot_slots = change.slots;
  if (change.main_skill) {
    skills.main_skill = change.main_skill;
    if (hero_learned(skills, *change.main_skill)) skills.current_skill = change.main_skill;
    // Marking the current skill as seen stops hot_keys_due from taking it for a new choice and
    // overwriting the main skill just restored, which matters when the hero has not learned that
    // skill.
    skills.seen_current_skill = skills.current_skill;
  }
  // Comes last because change refers into unsent.waiting. If the server already holds the same
  // keys, nothing is left to send.
  if (matches_sent(skills)) unsent.waiting.reset();
}

void reset_skill_state(Skills& skills) {
  // The records are moved out before the assignment, which would otherwise discard them.
  std::vector<SkillRecord> records = std::move(skills.records);  // the table's copy stays
  skills = Skills{};
  skills.records = std::move(records);
}

void leave_world_hot_keys(Skills& skills, UnsentHotKeys& unsent, const net::Server* server, std::uint8_t auto_attack) {
  // Must run before the reset, which wipes the slots to be saved. Without sent_slots there is
  // nothing to compare with, so nothing is sent.
  if (skills.sent_slots && !matches_sent(skills)) save_hot_keys(skills, unsent, server, auto_attack);
  reset_skill_state(skills);
}

}  // namespace orv::skills
