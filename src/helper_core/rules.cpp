/*
 * Settles what a Setup costs, who may start the helper, which settings exclude each other and
 * which skills a fight tick should try. The rules work on the Setup handed in and keep nothing
 * between calls; the pricing, level and skill rules only read it, while the rival and start switch
 * rules write to it. The window calls the price, rival and mode rules after a click, and the block
 * writer asks the area rule before it stores gather. The table of modes ties the kind numbers to
 * the fields, so its order is part of the contract with callers.
 */
#include "helper_core/rules.hpp"

#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "player_core/skill_kinds.hpp"
#include "shell/lists.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>

namespace orv::helper {

// The price and the stored gather bit both hang on this answer: gather with any other basic skill
// is neither charged for nor written to the block.
bool area_skill(std::uint16_t skill) {
  const player::UseKind kind = player::skill_use_kind(skill);
  return kind == player::UseKind::AroundUs || kind == player::UseKind::AtSpot;
}

// With combo, repair and a skill in slot 1, n is 3 and the base 175; roaming at size 2 makes m
// 400, so the price is 175 x 400 / 100 = 700.
std::uint32_t helper_price(const Setup& s) {
  const std::uint32_t n = static_cast<std::uint32_t>(s.combo) + s.pick_all + s.pick_named + s.repair + s.heal_party +
                          s.party_buff + s.auto_summon + (s.skills[1] != 0) + (s.skills[2] != 0);
  // Roam is asked first, so with both flags set its size alone decides the factor: 200 at size 1,
  // 1000 at size 5.
  const std::uint32_t m = s.roam ? 200u * s.roam_size : (s.gather && area_skill(s.skills[0])) ? 200u : 100u;
  return (100 + 25 * n) * m / 100;
}

// Widening the level first carries the whole product in 64 bits. Level 400 at price 100 costs
// 6400.
std::uint64_t minute_cost(std::uint16_t level, std::uint32_t price) {
  return std::uint64_t{level} * price * 1600 / 10000;
}

// Death is asked first, so a dead hero below the level gets the death text. Level 20 itself
// passes.
std::optional<std::string> helper_level_notice(std::uint16_t level, bool dead) {
  if (dead) return std::string(i18n::tr("helper.the_tarn_helper_can_t"));
  if (level < kMinLevel) return i18n::fill_placeholders(i18n::tr("helper.the_tarn_helper_can_be"), {{"MIN_LEVEL", kMinLevel}});
  return std::nullopt;
}

namespace {

struct Rival {
  const char* name;
  bool Setup::*mode;
};
// The index is the kind that switch_off_rivals takes; moving a row would switch the wrong field.
constexpr std::array<Rival, 4> kModes{{{"roam", &Setup::roam},
                                       {"return home", &Setup::home},
                                       {"follow party leader", &Setup::follow},
                                       {"gather", &Setup::gather}}};

}  // namespace

// Call it after the change: a setting that is off has no rivals to clear and gives no note. Roam
// just switched on over return home and gather gives "roam on, return home, gather off".
std::optional<std::string> switch_off_rivals(Setup& s, std::uint8_t kind, std::size_t slot) {
  std::vector<std::string> off;
  std::string name;
  if (kind <= 3) {
    if (!(s.*kModes[kind].mode)) return std::nullopt;
    name = kModes[kind].name;
    for (std::size_t i = 0; i < kModes.size(); ++i) {
      if (i == kind || !(s.*kModes[i].mode)) continue;
      s.*kModes[i].mode = false;
      off.emplace_back(kModes[i].name);
    }
  } else if (kind <= 5 && slot <= 2) {
    bool& mine = kind == 4 ? s.act_delay_on[slot] : s.act_cond_on[slot];
    bool& other = kind == 4 ? s.act_cond_on[slot] : s.act_delay_on[slot];
    if (!mine) return std::nullopt;
    name = kind == 4 ? "delay" : "condition";
    if (other) {
      other = false;
      off.emplace_back(kind == 4 ? "condition" : "delay");
    }
  } else {
    return std::nullopt;
  }
  if (off.empty()) return std::nullopt;
  return fmt::format("{} on, {} off", name, fmt::join(off, ", "));
}

std::vector<std::uint16_t> pick_act_skill(const Setup& s, std::uint32_t secs, std::size_t in_range, std::size_t attacking) {
  const auto condition = [&](std::size_t k) {
    const std::size_t count = s.act_cond_kind[k] == 0 ? in_range : attacking;
    // The stored count starts at two monsters: 0 asks for 2, 3 asks for 5.
    return s.act_cond_on[k] && count >= std::size_t{s.act_cond_count[k]} + 2;
  };
  const auto due = [&](std::size_t k) {
    // The zero test must stay ahead of the remainder, which would otherwise divide by zero.
    return s.act_delay_on[k] && s.act_delay_secs[k] != 0 && secs % s.act_delay_secs[k] == 0;
  };
  std::optional<std::uint16_t> act;
  // Slot 1 beats slot 2. With skills 5, 7 and 9, a delay of 10 on slot 1 and secs 20, the result
  // is 7, then 5.
  for (std::size_t k = 1; k <= 2 && !act; ++k) {
    if (s.skills[k] == 0) continue;
    // Second 0 divides by every delay, so it is excluded; a condition may still fire then.
    if ((secs != 0 && due(k)) || condition(k)) act = s.skills[k];
  }
  std::vector<std::uint16_t> out;
  if (act) out.push_back(*act);
  if (s.skills[0] != 0 && (!act || *act != s.skills[0])) out.push_back(s.skills[0]);
  return out;
}

bool apply_helper_acts_env(Setup& s) {
  const std::optional<std::string> acts = shell::env_text("ORV_HELPER_ACTS");
  bool raven_taken = false;
  if (acts) {
    std::size_t slot = 1;
    std::string_view rest = *acts;
    // "7:10,9" puts skill 7 in slot 1 every 10 seconds and skill 9 in slot 2 on its condition. An
    // entry that does not parse uses up no slot.
    while (slot <= 2) {
      const std::size_t comma = rest.find(',');
      // "skill:seconds" acts every so many seconds, a bare "skill" on its condition.
      if (const auto pair = shell::parse_number_pair(rest.substr(0, comma))) {
        const std::optional<std::uint16_t> secs = pair->second;
        s.skills[slot] = pair->first;
        s.act_delay_on[slot] = secs.has_value();
        s.act_cond_on[slot] = !secs.has_value();
        s.act_cond_kind[slot] = 0;
        s.act_cond_count[slot] = 0;
        if (secs) s.act_delay_secs[slot] = *secs;
        ++slot;
      }
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  if (const std::optional<std::string> raven = shell::env_text("ORV_HELPER_RAVEN")) {
    if (const auto order = shell::parse_unsigned<std::uint8_t>(*raven)) {
      s.raven = true;
      s.raven_order = std::min<std::uint8_t>(*order, 3);
      raven_taken = true;
    }
  }
  if (!acts && !raven_taken) return false;
  ORV_LOG(info, kLog, "helper: skills [{}] delay [{}] every [{}] cond [{}], raven {} order {} (ORV_HELPER_ACTS, ORV_HELPER_RAVEN)",
          fmt::join(s.skills, ", "), fmt::join(s.act_delay_on, ", "), fmt::join(s.act_delay_secs, ", "),
          fmt::join(s.act_cond_on, ", "), s.raven, s.raven_order);
  return true;
}

// Return home has no number of its own and shows as 0, like no mode at all.
std::uint8_t shown_mode(const Setup& s) { return s.follow ? 3 : s.roam ? 1 : s.gather ? 2 : 0; }

const char* mode_name(std::uint8_t mode) {
  switch (mode) {
    case 1: return "Roam";
    case 2: return "Gather";
    case 3: return "Follow";
    default: return "Stand";
  }
}

}  // namespace orv::helper
