/*
 * Runs the helper's turn about five times a second: it drinks, heals, buffs, repairs, picks up
 * drops, walks and fights for the hero. helper_tick gathers a fresh view of the world and run_tick
 * goes through numbered steps in order of urgency, where a step that acts often ends the tick.
 * Decisions are written into the hero's path, goal, pick and attack target or into the skill
 * request, while potions, repairs and nearby pick-ups go straight to the server. Helper carries
 * the state between ticks; positions and pointers into the view hold for one tick. Steps that move
 * home or drop the roam plan must update the view too, because later steps read it.
 */
#include "helper/tick.hpp"

#include "actors/actor.hpp"
#include "actors/looks/animation_rules.hpp"
#include "canvas/canvas.hpp"
#include "combat_core/pacing.hpp"
#include "drops/drops.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/time.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "founder_pet/founder_pet.hpp"
#include "helper/follow.hpp"
#include "helper/gather.hpp"
#include "helper/notices.hpp"
#include "helper/support.hpp"
#include "helper/tick_view.hpp"
#include "helper_core/mana_potion.hpp"
#include "helper_core/pick_rules.hpp"
#include "helper_core/rules.hpp"
#include "hud/targets/summons.hpp"
#include "hud_core/buff_clocks.hpp"
#include "i18n/text_table.hpp"
#include "inventory/bag_search.hpp"
#include "inventory/inventory.hpp"
#include "inventory/item_desc.hpp"
#include "inventory/potions.hpp"
#include "item_info/item_figures.hpp"
#include "items/item_names.hpp"
#include "menu/game_options.hpp"
#include "net/server.hpp"
#include "party_core/party.hpp"
#include "player/hero_access.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "player_core/pick_up_list.hpp"
#include "player_core/routines.hpp"
#include "player_core/skill_kinds.hpp"
#include "shell/content.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "item_info/skill_names.hpp"
#include "skills_core/skills.hpp"
#include "trade_core/state.hpp"
#include "windows/items/item_value.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace orv::helper {
namespace {

using player::Player;

// The tick's handles on the world.
struct Tick {
  // The references are borrowed for one call of helper_tick, so a Tick must not be stored.
  engine::World& world;
  Helper& h;
  const Setup& s;
  Player& hero;
  skills::Skills& skills;
  const canvas::Stats& stats;
  // Belongs to this tick and is changed on the way: following and roaming move its centre and its
  // mask after it was gathered.
  TickView v;
  bool following = false;  // after the leader this tick
  // A swing makes the hero busy, but a requested cast alone makes cast_waits true. Steps that may
  // interrupt a swing but not a cast test the latter.
  bool busy() const { return skills.request.has_value() || hero.attack_target.has_value(); }
  bool cast_waits() const { return skills.request.has_value(); }
};

// The drop the hero walks to pick up, for the log lines.
std::optional<std::uint16_t> pick_index(const Player& hero) {
  return hero.pick ? std::optional<std::uint16_t>(hero.pick->index) : std::nullopt;
}

// A number past the table or a record without a name counts as unknown. The cost checks then let
// the skill through, as there is no cost to compare.
const skills::SkillRecord* record_of(const skills::Skills& skills, std::uint16_t skill) {
  if (skill >= skills.records.size() || skills.records[skill].name.empty()) return nullptr;
  return &skills.records[skill];
}

bool greyed(const skills::Skills& skills, std::uint16_t skill) {
  return std::find(skills.greyed.begin(), skills.greyed.end(), skill) != skills.greyed.end();
}

// The held weapon's reach: 6 with a bow or crossbow (8 under content tier 12), else 1.
std::int32_t weapon_reach(const Player& hero) {
  for (std::size_t slot : {0u, 1u}) {
    const player::WornSlot& w = hero.worn[slot];
    if (w.present() && actors::shooting_weapon(w.group, w.index)) return shell::content_enabled(12) ? 8 : 6;
  }
  return 1;
}

std::optional<std::uint8_t> bag_slot(const inventory::Inventory& inv, std::initializer_list<inventory::ItemKind> kinds) {
  const inventory::BagFind f = inventory::find_bag_item(inv, std::span(kinds.begin(), kinds.size()), false, 0);
  return f.found ? std::optional(f.slot) : std::nullopt;
}

// The order matters: attack_step takes everything up to NoBolts as a matter of weapon or
// ammunition and the rest as a lack of power. A new reason must go on the right side of NoBolts.
enum class WaitReason : std::uint8_t { NoBow, NoArrows, NoBolts, OutOfMana, OutOfAg };
// The word goes into the log; wait_key gives the text key of the player's message for the same
// reason.
const char* wait_word(WaitReason r) {
  switch (r) {
    case WaitReason::NoBow: return "bow";
    case WaitReason::NoArrows: return "arrows";
    case WaitReason::NoBolts: return "bolts";
    case WaitReason::OutOfMana: return "mana";
    case WaitReason::OutOfAg: return "AG";
  }
  return "";
}
const char* wait_key(WaitReason r) {
  switch (r) {
    case WaitReason::NoBow: return "helper.no_bow";
    case WaitReason::NoArrows: return "helper.no_arrows";
    case WaitReason::NoBolts: return "helper.no_bolts";
    case WaitReason::OutOfMana: return "helper.out_of_mana_the_helper_waits";
    case WaitReason::OutOfAg: return "helper.out_of_ag_the_helper_waits";
  }
  return "";
}

// Gives the first thing in the way, weapon and ammunition before mana and AG. With a bow, no
// arrows and no mana the answer is NoArrows.
std::optional<WaitReason> skill_blocker(const Tick& t, std::uint16_t skill) {
  if (skill == 24 || skill == 51 || skill == 52) {
    // A bow is worn in slot 1 with its arrows in slot 0; a crossbow is worn in slot 0 with its
    // bolts in slot 1.
    const player::WornSlot& left = t.hero.worn[1];
    const player::WornSlot& right = t.hero.worn[0];
    const auto in = [](std::uint16_t i, std::initializer_list<std::uint16_t> l) { return std::find(l.begin(), l.end(), i) != l.end(); };
    const bool bow = left.present() && left.group == 4 && (left.index <= 6 || in(left.index, {17, 20, 21, 22, 23, 24}));
    const bool crossbow = right.present() && right.group == 4 && ((right.index >= 8 && right.index <= 14) || in(right.index, {16, 18, 19}));
    const auto* inv = t.world.get_resource<inventory::Inventory>();
    // Worn ammunition counts while it lasts; a spent quiver (durability 0) does not.
    const auto worn_ammo = [&](std::uint8_t slot, std::uint16_t index) {
      const items::Item* item = inv ? inventory::item_at(*inv, slot) : nullptr;
      return item && item->group == 4 && item->index == index && item->durability > 0;
    };
    if (bow) {
      // Ammunition in the bag is as good as worn ammunition. With no inventory to look in, it
      // counts as having none.
      if (!worn_ammo(0, 15) && !(inv && bag_slot(*inv, {{4, 15}}))) return WaitReason::NoArrows;
    } else if (crossbow) {
      if (!worn_ammo(1, 7) && !(inv && bag_slot(*inv, {{4, 7}}))) return WaitReason::NoBolts;
    } else {
      return WaitReason::NoBow;
    }
  }
  if (const auto* r = record_of(t.skills, skill)) {
    if (t.stats.mana < r->mana) return WaitReason::OutOfMana;
    if (t.stats.ag < r->ability) return WaitReason::OutOfAg;
  }
  return std::nullopt;
}

// An entry whose time has passed means ready, so old entries need not be removed.
bool cooling(const Tick& t, std::uint16_t skill) {
  const auto it = t.skills.cooldowns.find(skill);
  return it != t.skills.cooldowns.end() && it->second > t.v.now;
}

bool affordable(const Tick& t, std::uint16_t skill) {
  const auto* r = record_of(t.skills, skill);
  return !r || (t.stats.mana >= r->mana && t.stats.ag >= r->ability);
}

// The common test before a skill is requested. Skills 0, 40 and 58 are refused outright, whatever
// the settings list.
bool skill_castable(const Tick& t, std::uint16_t skill) {
  return skill != 0 && skill != 40 && skill != 58 && skill_learned(t.skills, skill) && !greyed(t.skills, skill) &&
         !cooling(t, skill) && affordable(t, skill) && !skill_blocker(t, skill);
}

// Sends nothing itself: it leaves a request for the skill code and replaces one already waiting.
// Both fields get the same aim, and from here on cast_waits is true.
void cast(Tick& t, std::uint16_t skill, skills::AimKind kind, std::uint16_t target) {
  const skills::CastAim aim{kind, target, 0, 0};
  t.skills.pending = skills::PendingCast{skill, aim};
  t.skills.request = aim;
}

void cancel_cast(Tick& t) { drop_cast(t.skills); }

std::deque<player::Tile> path_to(const Tick& t, Tile goal) {
  return player::find_path_to_tile(t.v.path_hero, t.v.grid, goal.first, goal.second);
}

void use_item(Tick& t, std::uint8_t slot) {
  if (const auto* server = t.world.get_resource<net::Server>()) net::send_use_item(*server, slot);
}

// ---- potions ----

void healing_potion(Tick& t) {
  const std::uint32_t life = life_percent(t.stats.life, t.stats.max_life);
  // The setting is in tenths: 5 means at 50% life or below. At 0 the potion waits for zero life,
  // since life_percent rounds up.
  if (life > 10u * t.s.heal_potion_at) return;
  auto* inv = t.world.get_resource<inventory::Inventory>();
  if (!inv) return;
  const auto slot = bag_slot(*inv, {{14, 3}, {14, 2}, {14, 1}, {14, 0}});
  if (!slot) return;
  auto& drinks = t.world.init_resource<inventory::Drinks>();
  // The drink must be accepted here before the server is asked, so ticks 0.2 s apart do not send a
  // request each.
  if (!inventory::try_drink_potion(drinks, *inv, *slot, t.stats, 0.5f)) return;
  ORV_LOG(info, kLog, "helper: healing potion, slot {}, life {}%", *slot, life);
  use_item(t, *slot);
}

// ---- the support steps ----

float buff_secs(const Tick& t, std::uint16_t skill) {
  // A minute stands in when the skill has no known effect or the effect no known length.
  const auto effect = effects::buff_of_skill(skill);
  if (!effect) return 60.0f;
  const auto d = hud::buff_duration_secs(*effect, skill, hud::Caster::Hero, t.stats.strength, t.stats.agility,
                                         t.stats.vitality, t.stats.energy);
  return d ? static_cast<float>(*d) : 60.0f;
}

// Tells whether mana should be saved up for Heal. With party buffs on, the EE way or skill 26 in
// the party list is enough, even with both heal switches off.
bool heal_wanted(const Setup& s) {
  const bool in_party_buffs = std::find(s.party_buffs.begin(), s.party_buffs.end(), 26) != s.party_buffs.end();
  if (s.party_buff) return s.party_ee || s.heal_self || s.heal_party || in_party_buffs;
  return s.heal_self || s.heal_party;
}

// The span points into the Party resource, so it is for use within the tick. No party gives an
// empty one.
std::span<const party::PartyMember> party_members(const Tick& t) {
  const auto* party = t.world.get_resource<party::Party>();
  return party ? std::span<const party::PartyMember>(party->members) : std::span<const party::PartyMember>{};
}

bool shows_buff(const Tick& t, std::uint16_t index, std::uint8_t effect) {
  const auto* buffs = t.world.get_resource<effects::Buffs>();
  return buffs && buffs->has(index, effect);
}

// A buff the helper gives the summon or a party member: on the target when the skill is a buff
// for self or ally, else on the hero; the log keeps it under the target either way.
void buff_other(Tick& t, std::uint16_t skill, std::uint16_t target) {
  t.hero.attack_target.reset();
  const bool on_target = player::skill_use_kind(skill) == player::UseKind::Buff && target != kHeroTarget;
  cast(t, skill, on_target ? skills::AimKind::Player : skills::AimKind::Me, on_target ? target : 0);
  // Written when the cast is asked for, not when it lands, so buff_due knows of it before the buff
  // shows on the target.
  t.h.buff_log[{skill, target}] = {t.v.now, buff_secs(t, skill)};
  t.h.last_buff_at = t.v.now;
  // Marks the waiting cast as a buff for someone else, the one kind that Heal may push aside.
  t.h.buff_waits = true;
}

// The summon's buffs, then the party's; true when one was cast.
bool buff_others(Tick& t, const hud::Summon* summon) {
  // Starts one cast at most, the summon's first. Further buffs wait for later ticks.
  const Setup& s = t.s;
  if (s.buff_summon && summon && !summon->entries.empty()) {
    const std::uint16_t id = summon->entries.front().id;
    for (std::uint16_t skill : summon_buff_candidates(s)) {
      // The effect is read without a check, so summon_buff_candidates must return just skills that
      // have one.
      if (!skill_castable(t, skill) || !buff_due(t.h, s, skill, id, shows_buff(t, id, *effects::buff_of_skill(skill)), t.v.now))
        continue;
      ORV_LOG(info, kLog, "helper: buff summon {} on {} (buff party {})", skill, id, s.party_buff);
      buff_other(t, skill, id);
      return true;
    }
  }
  if (!s.party_buff) return false;
  const std::vector<MemberInReach> reach = party_in_reach(t.v, party_members(t), s, t.h.home);
  // Skills are the outer loop: the first buff goes round the members in reach before the second
  // begins.
  for (std::uint16_t skill : s.party_buffs) {
    const auto effect = effects::buff_of_skill(skill);
    // Skill 26 is Heal, which support_steps handles by life and not by time.
    if (skill == 26 || !effect || !skill_castable(t, skill)) continue;
    for (const MemberInReach& m : reach) {
      if (!buff_due(t.h, s, skill, m.index, shows_buff(t, m.index, *effect), t.v.now)) continue;
      ORV_LOG(info, kLog, "helper: support {} on {} (life {}, {}, {} of the party in reach)", skill, m.index, m.share * 10,
              t.v.support ? "EE" : "AE", reach.size());
      buff_other(t, skill, m.index);
      return true;
    }
  }
  return false;
}

// True when a cast started (the tick ends).
bool support_steps(Tick& t) {
  // The order is by urgency: mana for Heal, Heal, buffs for others, the summon, then the hero's
  // own buffs. Drinking does not end the tick; a cast does.
  const Setup& s = t.s;
  const float now = t.v.now;
  // 1. Mana for Heal.
  if (heal_wanted(s) && skill_learned(t.skills, 26) && !greyed(t.skills, 26)) {
    const auto* r = record_of(t.skills, 26);
    auto* inv = t.world.get_resource<inventory::Inventory>();
    // Drinks when the mana does not cover a single Heal, whatever the mana potion setting says.
    if (r && t.stats.mana < r->mana && inv) {
      if (const auto slot = bag_slot(*inv, {{14, 6}, {14, 5}, {14, 4}})) {
        if (inventory::try_drink_potion(t.world.init_resource<inventory::Drinks>(), *inv, *slot, t.stats, 0.5f)) {
          ORV_LOG(info, kLog, "helper: mana potion, slot {}, for Heal", *slot);
          use_item(t, *slot);
        }
      }
    }
  }
  // 2. Heal.
  const bool party_heal = s.party_buff && std::find(s.party_buffs.begin(), s.party_buffs.end(), 26) != s.party_buffs.end();
  // Heal may go ahead when no cast waits or when the waiting one is a buff for someone else. It
  // does not break off an attack cast or an own buff.
  if ((!t.cast_waits() || t.h.buff_waits) && skill_castable(t, 26)) {
    // For 1 s after healing itself the hero counts as at full life. With a limit below 10 that
    // stops a second Heal being asked for on the next tick, before the first can show.
    const std::uint32_t life = now - t.h.last_heal_at > 1.0f ? life_percent(t.stats.life, t.stats.max_life) : 100;
    std::optional<MemberInReach> who;
    // The hero comes before the party, and the limit is in tenths: 6 means at 60% or below.
    // Members are looked at when the hero needs nothing.
    if ((s.heal_self || party_heal) && life <= 10u * s.heal_self_at) {
      who = MemberInReach{kHeroTarget, {}, 0};
    } else if (s.heal_party || party_heal) {
      // The member with the smallest share of life wins and the first one stays on a tie. The
      // shares are in tenths as well, hence the times 10 in the log.
      for (MemberInReach& m : party_in_reach(t.v, party_members(t), s, t.h.home))
        if (m.share <= s.heal_party_at && (!who || m.share < who->share)) who = std::move(m);
    }
    if (who) {
      // The buff's request and the hero's path are cleared first, so Heal does not start on top of
      // the old cast and walk.
      if (t.h.buff_waits) {
        ORV_LOG(info, kLog, "helper: the waiting buff gives way to Heal");
        cancel_cast(t);
        t.hero.path.clear();
      }
      t.hero.attack_target.reset();
      if (who->index == kHeroTarget) {
        ORV_LOG(info, kLog, "helper: heal {} on us at life {}%", 26, life);
        cast(t, 26, skills::AimKind::Me, 0);
        t.h.last_heal_at = now;
      } else {
        ORV_LOG(info, kLog, "helper: heal party {} ({}) at life {}%", who->name, who->index, who->share * 10);
        cast(t, 26, skills::AimKind::Player, who->index);
      }
      t.h.buff_waits = false;
      return true;
    }
  }
  // 3. Buffs on the summon and the party: in the AE way only while the hero does not fight.
  const auto* summon = t.world.get_resource<hud::Summon>();
  if (!t.cast_waits() && (t.v.support || !t.hero.attack_target) && buff_others(t, summon)) return true;
  // 4. The automatic summon and the own buffs, at most every 2 s.
  if (t.cast_waits() || now - t.h.last_buff_at <= 2.0f) return false;
  // No Summon resource counts as none out.
  const bool summon_out = summon && !summon->entries.empty();
  if (s.auto_summon && s.summon_skill != 0 && !summon_out && skill_castable(t, s.summon_skill) &&
      !player::tile_is_safe(t.v.grid, t.v.hero)) {
    ORV_LOG(info, kLog, "helper: auto summon {}, none out", s.summon_skill);
    cast(t, s.summon_skill, skills::AimKind::Me, 0);
    // Shares the 2 s pause with the buffs, so the summon has time to appear before it is asked for
    // again.
    t.h.last_buff_at = now;
    return true;
  }
  const auto* clock = t.world.get_resource<hud::BuffClock>();
  for (std::uint16_t skill : s.buffs) {
    const auto effect = effects::buff_of_skill(skill);
    if (skill == 26 || !effect || !skill_castable(t, skill)) continue;
    // A clock entry means the buff is running on the hero; no entry means it is missing and is
    // cast at once.
    const hud::ClockEntry* entry = nullptr;
    if (clock)
      if (const auto it = clock->clocks.find(*effect); it != clock->clocks.end()) entry = &it->second;
    const char* reason = nullptr;
    const auto logged = t.h.buff_log.find({skill, kHeroTarget});
    // Counts from the later of the clock's start and our own last cast. A recast that has not
    // reached the clock yet still delays the next one.
    float since = entry ? static_cast<float>(entry->start) : -1.0e9f;
    if (logged != t.h.buff_log.end()) since = std::max(since, logged->second.first);
    if (!entry) {
      reason = "missing";
    } else if (s.recast_before_out && entry->duration) {
      // With a start at 100 s and a duration of 60 s the recast is due from 157 s, when 3 s are
      // left. An entry without a duration is left until it disappears.
      if (since + static_cast<float>(*entry->duration) - now <= 3.0f) reason = "before it runs out";
    } else if (!s.recast_before_out && s.recast_every_secs > 0 && now - since >= s.recast_every_secs) {
      reason = "on the timer";
    }
    if (!reason) continue;
    ORV_LOG(info, kLog, "helper: recast {} on us ({}), life {}%", skill, reason, life_percent(t.stats.life, t.stats.max_life));
    t.hero.attack_target.reset();
    cast(t, skill, skills::AimKind::Me, 0);
    // buff_waits is not set here, so Heal lets this cast finish.
    t.h.buff_log[{skill, kHeroTarget}] = {now, buff_secs(t, skill)};
    t.h.last_buff_at = now;
    return true;
  }
  return false;
}

// ---- repair ----

// Worn gear at half its own full durability or less, each slot tried at most once a minute, and
// asked for only when the purse covers the repair.
void repair(Tick& t) {
  // Goes through all the worn slots in one tick, so several repairs can be asked for at once.
  const auto* inv = t.world.get_resource<inventory::Inventory>();
  if (!inv) return;
  for (std::uint8_t slot = 0; slot < 12; ++slot) {
    // Slot 8 holds the pet and is left out, as are the arrows and bolts worn in slots 0 and 1
    // below.
    if (slot == 8) continue;
    const items::Item* item = inventory::item_at(*inv, slot);
    if (!item) continue;
    if (slot == 0 && item->group == 4 && item->index == 15) continue;
    if (slot == 1 && item->group == 4 && item->index == 7) continue;
    if ((slot == 10 || slot == 11) && item->group == 13 && item->index == 20 && (item->level == 1 || item->level == 2)) continue;
    // A slot tried less than a minute ago is passed over, whether or not the repair was asked for.
    if (const auto it = t.h.repair_times.find(slot); it != t.h.repair_times.end() && t.v.now - it->second < 60.0f) continue;
    const std::uint32_t max = item_info::item_max_durability(*item);
    // A full durability of 60 means repair at 30, as 30 * 2 does not exceed 60, but not at 31.
    // Items without durability give 0 and are skipped.
    if (max == 0 || item->durability * 2u > max) continue;
    // Stamped before the purse is checked, so a repair that is too dear is logged once a minute,
    // not on each tick.
    t.h.repair_times[slot] = t.v.now;
    const std::int64_t cost = windows::repair_cost(*item, true);
    if (cost > static_cast<std::int64_t>(t.stats.pelk)) {
      ORV_LOG(info, kLog, "helper: slot {} needs repair, {} of {}, but {} pelk is more than the purse's {}", slot, item->durability,
              max, cost, t.stats.pelk);
      continue;
    }
    ORV_LOG(info, kLog, "helper: repairing slot {}, {} of {}, {} pelk", slot, item->durability, max, cost);
    if (const auto* server = t.world.get_resource<net::Server>()) net::send_packet(*server, {0xC1, 0x05, 0x34, slot, 0x01});
  }
}

// ---- drops ----

bool pressured(const Tick& t) {
  // Attackers stay on the list for about 5 s, so the shorter 3 s is measured here. One recent
  // attacker is no pressure unless life is below 40%.
  std::size_t recent = 0;
  for (const auto& [index, at] : t.h.attackers)
    if (t.v.now - at <= 3.0f) ++recent;
  return recent > 1 || life_percent(t.stats.life, t.stats.max_life) < 40;
}

bool drop_eligible(const Tick& t, const DropView& d) {
  if (d.ours) return false;
  if (const auto it = t.h.pick_tries.find(d.key); it != t.h.pick_tries.end()) {
    const auto [tries, at] = it->second;
    const float rest = t.v.now - at;
    // After the first and second try the drop rests for 2 s, after the third to seventh for 8 s.
    // From the eighth on neither case matches and it is given up.
    if (!((tries <= 2 && rest > 2.0f) || (tries >= 3 && tries <= 7 && rest > 8.0f))) return false;
  }
  if (tile_distance(d.tile, t.v.hero) > t.v.pick_radius) return false;
  // One tile of slack beyond the hunting circle, measured from the centre; the test above is from
  // the hero.
  if (tile_distance(d.tile, t.v.centre) > t.v.radius + 1) return false;
  return drop_wanted(t.s, d.item ? &*d.item : nullptr, d.named);
}

void update_drop_notes(Tick& t, bool pet_out) {
  // The notes are rebuilt from the drops now in view and compared with the last ones, so a line is
  // logged on a change of reason alone.
  std::map<std::uint64_t, std::pair<std::uint16_t, std::string>> notes;
  for (const DropView& d : t.v.drops) {
    const std::int32_t dist = tile_distance(d.tile, t.v.hero);
    const items::Item* item = d.item ? &*d.item : nullptr;
    const bool precious = drop_precious(t.s, pet_out, item, d.named);
    const auto tries = t.h.pick_tries.find(d.key);
    // The first reason that fits is the one logged, so the order matters: giving up after 8 tries
    // must be tested before the general wait for the server.
    std::string text;
    if (d.ours) text = "ours, left lying";
    else if (dist > t.v.pick_radius) text = "out of pick range";
    else if (!drop_wanted(t.s, item, d.named)) text = "not wanted by the settings";
    else if (tile_distance(d.tile, t.v.centre) > t.v.radius + 1) text = "outside the hunting circle";
    else if (pet_out && !precious && dist >= 4 && dist <= 8) text = "left to the Rudav, not worth a run";
    else if (pet_out && !precious && dist >= 9) text = "out of the Rudav's reach, not worth a run";
    else if (tries != t.h.pick_tries.end() && tries->second.first >= 8) text = "asked 8 times, given up";
    else if (tries != t.h.pick_tries.end() && !drop_eligible(t, d)) text = "asked, waiting for the server";
    else if (t.hero.pick && t.hero.pick->index == d.index) text = "walking to it";
    else if (t.busy() && dist >= 4) text = "wanted, the fight goes on";
    else text = "wanted, waiting its turn";
    const auto old = t.h.drop_notes.find(d.key);
    if (old == t.h.drop_notes.end() || old->second.second != text)
      ORV_LOG(info, kLog, "helper: drop {} at {} ({} from {}): {}{}", d.index, tile_text(d.tile), dist, tile_text(t.v.hero),
              text, pick_label(t.s, item, d.named));
    notes[d.key] = {d.index, std::move(text)};
  }
  // Tries are forgotten once a drop has left the view. Without this the map would grow for as long
  // as the helper runs.
  std::erase_if(t.h.pick_tries, [&](const auto& e) { return !notes.contains(e.first); });
  // The old notes must still be here to name the drops that are gone; they are replaced
  // afterwards.
  for (const auto& [key, note] : t.h.drop_notes)
    if (!notes.contains(key)) ORV_LOG(info, kLog, "helper: drop {} gone (last: {})", note.first, note.second);
  t.h.drop_notes = std::move(notes);
}

// Nearest eligible drop passing `keep`.
template <class F>
const DropView* nearest_drop(const Tick& t, F keep) {
  // The pointer leads into t.v.drops and is good for this tick. On equal distance the first drop
  // stays.
  const DropView* best = nullptr;
  std::int32_t best_d = 0;
  for (const DropView& d : t.v.drops) {
    if (!drop_eligible(t, d) || !keep(d)) continue;
    const std::int32_t dist = tile_distance(d.tile, t.v.hero);
    if (best && dist >= best_d) continue;
    best = &d;
    best_d = dist;
  }
  return best;
}

// The pick-up step; true when a drop was taken.
bool pick_up_step(Tick& t, const DropView* precious, bool pet_out) {
  // Three chances in order: a precious drop, even during a fight; one so near that no walk is
  // needed; and a farther one when the hero has nothing else to do.
  const bool pressure = pressured(t);
  const DropView* pick = nullptr;
  bool from_precious = false;
  // Under pressure even a precious drop must lie within 3 tiles, where it is picked up without
  // leaving the fight.
  if (precious && (!pressure || tile_distance(precious->tile, t.v.hero) <= 3)) {
    pick = precious;
    from_precious = true;
  }
  if (!pick) pick = nearest_drop(t, [&](const DropView& d) { return tile_distance(d.tile, t.v.hero) < 4; });
  // In gather states 1 and 2 the hero does not run off for an ordinary drop, which would break up
  // the wave.
  const bool gathering = t.h.gather_state.first == 1 || t.h.gather_state.first == 2;
  if (!pick && !t.busy() && !pressure && !gathering) {
    pick = nearest_drop(t, [&](const DropView& d) {
      // With the pet out, just precious drops are worth a run; near ones were already covered
      // above.
      return !pet_out || (d.item && drop_precious(t.s, true, &*d.item, d.named));
    });
  }
  if (!pick) return false;
  auto& tries = t.h.pick_tries[pick->key];
  // Counted when asked, not when the server answers, so a refused request uses up a try too.
  // drop_eligible reads both numbers.
  tries = {static_cast<std::uint8_t>(tries.first + 1), t.v.now};
  const std::int32_t dist = tile_distance(pick->tile, t.v.hero);
  // Closer than 4 tiles the server is asked at once and the fight goes on. From 4 tiles up the
  // hero has to walk, so cast and swing are dropped first.
  if (dist < 4) {
    ORV_LOG(info, kLog, "helper: picking up {} at {} from {} (try {}, without walking)", pick->index, tile_text(pick->tile),
            tile_text(t.v.hero), tries.first);
    player::note_pick_up_request(pick->index);
    if (const auto* server = t.world.get_resource<net::Server>()) net::send_pick_up(*server, pick->index);
  } else {
    ORV_LOG(info, kLog, "helper: picking up {} at {} (try {}{})", pick->index, tile_text(pick->tile), tries.first,
            from_precious ? ", precious: the fight waits" : "");
    cancel_cast(t);
    t.hero.attack_target.reset();
    t.hero.pick = player::GroundPick{pick->index, pick->tile};
  }
  return true;
}

// ---- movement ----

// A path that touches no safe tile.
bool clean(const Tick& t, const std::deque<player::Tile>& path) {
  // An empty path passes as well, so a caller that needs a real walk must check for that itself.
  return std::none_of(path.begin(), path.end(), [&](const player::Tile& p) { return player::tile_is_safe(t.v.grid, p); });
}

// Marks the open tiles that can be walked to from the centre in at most size steps, diagonals
// included. On open ground size 20 gives a square of 41 x 41, or 1681 tiles; walls cut off what
// lies behind them unless there is a way round.
std::optional<RoamPlan> flood_roam_area(const player::WalkGrid& grid, Tile centre, std::uint8_t size, std::uint16_t map) {
  auto mask = std::make_shared<std::vector<std::uint8_t>>(65536, 0);
  const auto attr = [&](std::int32_t x, std::int32_t y) -> std::uint8_t {
    const std::size_t i = static_cast<std::size_t>(x) + 256u * static_cast<std::size_t>(y);
    // A tile beyond the grid's data counts as open.
    return i < grid.attributes.size() ? grid.attributes[i] : 0;
  };
  std::deque<std::pair<Tile, std::uint8_t>> open;
  // The centre is marked whatever its attribute, since the flood must start somewhere. A centre
  // off the map gives an empty mask.
  if (centre.first >= 0 && centre.first <= 255 && centre.second >= 0 && centre.second <= 255) {
    (*mask)[static_cast<std::size_t>(centre.first) + 256u * static_cast<std::size_t>(centre.second)] = 1;
    open.push_back({centre, 0});
  }
  std::size_t count = open.size();
  while (!open.empty()) {
    const auto [tile, depth] = open.front();
    open.pop_front();
    // Tiles at the last step belong to the area but are not spread from.
    if (depth >= size) continue;
    for (std::int32_t dx = -1; dx <= 1; ++dx)
      for (std::int32_t dy = -1; dy <= 1; ++dy) {
        const std::int32_t x = tile.first + dx, y = tile.second + dy;
        if (x < 0 || y < 0 || x > 255 || y > 255) continue;
        auto& cell = (*mask)[static_cast<std::size_t>(x) + 256u * static_cast<std::size_t>(y)];
        if (cell || attr(x, y) != 0) continue;
        // Marked when queued, not when taken out, so no tile enters the queue twice. The queue
        // works in order of depth, so each tile is first met by its shortest way.
        cell = 1;
        ++count;
        open.push_back({{x, y}, static_cast<std::uint8_t>(depth + 1)});
      }
  }
  ORV_LOG(info, kLog, "helper: roam area {} tiles round {}, {} steps", count, tile_text(centre), size);
  return RoamPlan{std::move(mask), centre, size, map};
}

// The roam step: monsters first, then the rays, then the plan's centre.
void roam_step(Tick& t) {
  std::deque<player::Tile> found;
  // Distance from the centre plays no part here: a huntable monster outside the circle is a reason
  // to walk.
  std::vector<std::pair<std::int32_t, std::size_t>> near;
  for (std::size_t i = 0; i < t.v.actors.size(); ++i)
    if (huntable(t.v.actors[i], t.v)) near.emplace_back(tile_distance(t.v.actors[i].tile, t.v.hero), i);
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Five path searches at most, and the first path that crosses no safe tile is taken.
  for (std::size_t k = 0; k < near.size() && k < 5 && found.empty(); ++k) {
    auto p = path_to(t, t.v.actors[near[k].second].tile);
    if (!p.empty() && clean(t, p)) found = std::move(p);
  }
  if (found.empty()) {
    const RoamPlan* plan = t.h.roam_plan ? &*t.h.roam_plan : nullptr;
    // Without a plan both numbers fall back to 12. With a plan of size 20 they are 20 and 40.
    const std::int32_t h = plan ? plan->size : 12;
    const std::int32_t steps = plan ? 2 * h : 12;
    // The clock makes the seed: at 10.0 s it is 70, at 10.2 s it is 71. Successive tries therefore
    // do not repeat the same seed.
    const auto seed = static_cast<std::uint64_t>(7.0f * t.v.now);
    std::span<const std::uint8_t> allowed;
    // The span points into the plan's mask, so the plan must stay in place until the rays are
    // worked out.
    if (plan) allowed = *plan->mask;
    std::vector<player::OpenRun> rays =
        player::open_ground_reach(t.v.grid.attributes, allowed, plan != nullptr, t.v.hero.first, t.v.hero.second, seed, 0, 8, steps);
    std::erase_if(rays, [](const player::OpenRun& r) { return r.n == 0; });
    // The first ray that reaches h goes to the front as it is; just when there is none are they
    // sorted, largest first. Sorting each time would favour the same long direction.
    const auto full = std::find_if(rays.begin(), rays.end(), [&](const player::OpenRun& r) { return r.n >= h; });
    if (full != rays.end()) std::iter_swap(rays.begin(), full);
    else std::stable_sort(rays.begin(), rays.end(), [](const auto& a, const auto& b) { return a.n > b.n; });
    for (const player::OpenRun& r : rays) {
      if (r.n <= 2) continue;
      auto p = path_to(t, {r.x, r.y});
      if (!p.empty() && clean(t, p)) {
        found = std::move(p);
        break;
      }
    }
    // The last resort is back to the middle of the area. An empty path passes clean, but then
    // found stays empty and the step ends below.
    if (found.empty() && plan) {
      auto p = path_to(t, plan->centre);
      if (clean(t, p)) found = std::move(p);
    }
  }
  if (found.empty()) return;
  ORV_LOG(info, kLog, "helper: roaming to {} from {}", tile_text(found.back()), tile_text(t.v.hero));
  t.hero.path = std::move(found);
}

// A walk of the gather wave: the hero drops its fight and pick-up and walks the path.
void walk_to(Tick& t, std::deque<player::Tile> path) {
  // The path must not be empty, because its last tile becomes the goal; both callers check this
  // first.
  t.hero.attack_target.reset();
  t.hero.pick.reset();
  t.hero.goal = path.back();
  t.hero.path = std::move(path);
}

// Supporting a party in the EE way with home off: back toward the nearest member in sight once
// they are 5 tiles off; true when the tick ends.
bool support_walk(Tick& t) {
  if (!t.v.support || t.v.party.empty() || t.s.home || t.hero.attack_target) return false;
  const std::optional<std::size_t> member = nearest_party_member(t.v);
  if (!member) return false;
  const MonsterView& m = t.v.actors[*member];
  if (tile_distance(m.tile, t.v.hero) < 5) return false;
  // Already on the way: the tick ends, so nothing later in the fight turns the hero round.
  if (!t.hero.path.empty()) return true;
  t.hero.path = path_to(t, m.tile);
  ORV_LOG(info, kLog, "helper: support back to {} at {}", m.name, tile_text(m.tile));
  return true;
}

// Back home in Home mode; true when the tick ends.
bool home_walk(Tick& t, std::optional<std::size_t> own) {
  // Two phases: before the walk it waits until the hero has been away long enough, and once begun
  // it goes on until the hero is within 1 tile of home.
  if (!t.s.home || t.cast_waits() || t.following) return false;
  const std::int32_t away = tile_distance(t.v.hero, t.h.home);
  if (t.h.going_home) {
    if (away < 2) {
      t.h.going_home = false;
      t.h.away_secs = 0;
      // The old target is forgotten on arrival, so the hunt starts again from home and the combo
      // from its first skill.
      t.h.own_target.reset();
      t.h.combo_step = 0;
      return false;
    }
  } else {
    if (t.h.away_secs <= t.s.home_after_secs) return false;
    const bool fighting = own && tile_distance(t.v.actors[*own].tile, t.v.hero) <= t.v.reach;
    // A target in reach buys time, but not without end. With home_after_secs at 10 the walk starts
    // at 11 s away, or at 31 s while fighting.
    if (fighting && t.h.away_secs <= 3u * t.s.home_after_secs) return false;
  }
  if (t.hero.path.empty()) {
    ORV_LOG(info, kLog, "helper: back to {} from {}", tile_text(t.h.home), tile_text(t.v.hero));
    t.hero.attack_target.reset();
    t.hero.pick.reset();
    t.hero.path = path_to(t, t.h.home);
    // With no way home the hero's own tile becomes home. Otherwise each tick would search the same
    // hopeless path again.
    if (t.hero.path.empty()) t.h.home = t.v.hero;
    else t.hero.goal = t.hero.path.back();
  }
  t.h.going_home = true;
  return true;
}

// Nothing to fight: roam, or walk home. A party buffed in the EE way keeps the hero by the party
// (the support walk), so neither pulls it away from them.
void nothing_in_range(Tick& t) {
  // A cast aimed at a monster no longer wanted is dropped before any walk.
  cancel_cast(t);
  const bool by_the_party = t.v.support && !t.v.party.empty();
  if (t.s.roam && !t.following) {
    // A new roam path is sought after the last one is used up, so the hero does not change its
    // mind on each tick.
    if (t.hero.path.empty() && !by_the_party) roam_step(t);
    return;
  }
  // Following allows 2 tiles, a reach of 3 or more allows 3, and close combat 1. The last two
  // match the tolerance run_tick uses to count the seconds away.
  const std::int32_t tolerance = t.following ? 2 : t.v.reach >= 3 ? 3 : 1;
  if (tile_distance(t.v.hero, t.h.home) <= tolerance || !t.hero.path.empty() || by_the_party) return;
  if (!t.following) {
    // Waits 3 s without a target before going home, so a short gap between two monsters does not
    // pull the hero back. choose_target clears the time. Following skips the wait.
    if (!t.h.idle_since) t.h.idle_since = t.v.now;
    if (t.v.now - *t.h.idle_since < 3.0f) return;
  }
  ORV_LOG(info, kLog, "helper: nothing in range, home to {} from {}", tile_text(t.h.home), tile_text(t.v.hero));
  t.hero.path = path_to(t, t.h.home);
  // Beside the leader, not on their tile.
  if (t.following && !t.hero.path.empty() && t.hero.path.back() == t.h.home) t.hero.path.pop_back();
  if (t.hero.path.empty()) t.h.home = t.v.hero;
  else t.hero.goal = t.hero.path.back();
}

// ---- following the party leader ----

// The leader, the sight and the list, the follow state and its notices; true when the hero must
// walk after the leader.
bool follow_leader(Tick& t) {
  Helper& h = t.h;
  const float now = t.v.now;
  const auto* party = t.world.get_resource<party::Party>();
  // The first party member whose name is not the hero's counts as the leader, so the order of the
  // list decides.
  const party::PartyMember* leader = nullptr;
  if (party && party->members.size() >= 2)
    for (const party::PartyMember& m : party->members)
      if (m.name != t.v.hero_name) {
        leader = &m;
        break;
      }
  if (t.s.follow && !leader) {
    // Said once, then held back until there is someone to follow or following is switched off.
    if (!h.follow_warned) {
      h.follow_warned = true;
      ORV_LOG(info, kLog, "helper: follow party leader: no one to follow (no party), hunting at {}", tile_text(h.home));
      post(t.world, std::string(i18n::tr("helper.follow_needs_a_party_the")), kInfo);
    }
  } else {
    h.follow_warned = false;
  }
  std::optional<Tile> seen;
  bool seen_dead = false;
  if (leader)
    for (const MonsterView& a : t.v.actors)
      if (a.name == leader->name) {
        if (a.dead) seen_dead = true;
        else seen = a.tile;
        break;
      }
  // Tag 2 means not following, 1 the leader is in sight, 0 the leader is followed by the party
  // list.
  const bool following = h.follow_state.tag != 2;
  std::optional<Tile> known;
  if (seen) {
    h.list_wait.reset();
  } else if (following && leader) {
    // The list is asked for at most once a second while the leader is out of sight.
    if (now - h.list_asked_at > 1.0f) {
      if (const auto* server = t.world.get_resource<net::Server>()) net::send_packet(*server, {0xC1, 0x03, 0x42});
      h.list_asked_at = now;
      if (!h.list_wait) h.list_wait = now;
    }
    // For half a second after the first request the last known tile is used, as the list may still
    // be the old one. After that the list decides, and known stays empty if it puts the leader on
    // another map or at zero life.
    if (!h.list_wait || now - *h.list_wait < 0.5f) known = h.follow_state.known;
    else if (leader->map == t.v.grid.map && leader->life != 0) known = Tile{leader->x, leader->y};
  }
  // Called even when following is not wanted, because a follow already under way has to be ended
  // and reported.
  const FollowUpdate u = update_follow(
      {t.s.follow && leader != nullptr, seen, seen_dead, known, t.v.hero, h.home, t.v.radius + 1}, h.follow_state);
  const std::string name = leader ? leader->name : std::string();
  const auto tell = [&](std::string_view key) {
    post(t.world, i18n::fill_placeholders(i18n::tr(key), {{"name", name}}), kInfo);
  };
  if (u.started) {
    ORV_LOG(info, kLog, "helper: follow party leader on, {} at {}", name, tile_text(u.state.known));
    tell("helper.following_name");
  }
  switch (u.ended) {
    case FollowEnd::None: break;
    case FollowEnd::Teleported:
      // Reads the leader's tile directly, so this ending must come with a leader in sight.
      ORV_LOG(info, kLog, "helper: follow party leader off, {} teleported to {}", name, tile_text(*seen));
      tell("helper.name_teleported_away_the_helper");
      break;
    case FollowEnd::Died:
      ORV_LOG(info, kLog, "helper: follow party leader off, {} died, home stays {}", name, tile_text(h.home));
      tell("helper.name_died_the_helper_hunts");
      break;
    case FollowEnd::Gone:
      ORV_LOG(info, kLog, "helper: follow party leader off, {} gone (another map or dead by the party list), home stays {}",
              name, tile_text(h.home));
      tell("helper.name_left_the_map_the");
      break;
    case FollowEnd::NotWanted:
      ORV_LOG(info, kLog, "helper: follow party leader off, no party, home stays {}", tile_text(h.home));
      break;
  }
  // Needs the old state for the comparison, so it must come before the new one is stored.
  if (h.follow_state.tag == 1 && u.state.tag == 0)
    ORV_LOG(info, kLog, "helper: {} out of sight, following by the party list, at {}", name, tile_text(u.state.known));
  h.follow_state = u.state;
  t.following = u.state.tag != 2;
  if (!t.following) return false;
  // Home moves with the leader, which takes the hunting circle along. The walk home and the roam
  // area belong to the old place and are dropped.
  h.home = u.state.known;
  h.going_home = false;
  h.away_secs = 0;
  h.roam_plan.reset();
  t.v.roam_mask = nullptr;  // the view pointed into the plan
  // A supporter without home mode keeps the circle round the hero itself, as set in gather_view.
  if (!(t.v.support && !t.v.party.empty() && !t.s.home)) t.v.centre = h.home;
  return u.must_walk;
}

// The walk after the leader; true when the tick ends.
bool follow_walk(Tick& t) {
  const Tile leader = t.h.follow_state.known;
  // The path in use is kept while its goal is within 2 tiles of the leader, so a leader who moves
  // does not cause a new search on each tick.
  if (!t.hero.path.empty() && t.hero.goal && tile_distance(*t.hero.goal, leader) <= 2) return true;
  std::deque<player::Tile> path = path_to(t, leader);
  // Stops one tile short, so the hero does not try to stand on the leader.
  if (!path.empty() && path.back() == leader) path.pop_back();
  // Already beside the leader, or no way there: the rest of the tick may go on.
  if (path.empty()) return false;
  t.hero.attack_target.reset();
  t.hero.pick.reset();
  t.hero.path = std::move(path);
  // The goal is the leader's tile and not the end of the path, because the test above compares it
  // with where the leader is now.
  t.hero.goal = leader;
  ORV_LOG(info, kLog, "helper: following the leader to {} from {}", tile_text(leader), tile_text(t.v.hero));
  return true;
}

// ---- the fight ----

// `holding`: the gather wave holds its stack, so the hero only swings until it is full.
void attack_step(Tick& t, const MonsterView& target, const TargetCounts& counts, bool holding) {
  // 1. Greyed skills, once.
  for (std::uint16_t skill : t.s.skills) {
    if (skill == 0 || !skill_learned(t.skills, skill) || !greyed(t.skills, skill)) continue;
    if (std::find(t.h.told_not_ready.begin(), t.h.told_not_ready.end(), skill) != t.h.told_not_ready.end()) continue;
    // Each greyed skill is reported once; the list keeps it from filling the log.
    t.h.told_not_ready.push_back(skill);
    const auto* r = record_of(t.skills, skill);
    ORV_LOG(info, kLog, "{}", skill_not_ready_note(item_info::skill_name(skill), r ? r->level : 0, t.stats.level));
  }
  // 2. The list.
  std::vector<std::uint16_t> list;
  const bool combo = t.s.combo && t.s.skills[0] && t.s.skills[1] && t.s.skills[2];
  // A combo offers just the skill whose turn it is, with no other to fall back on, since the order
  // is what makes the combo.
  if (combo) list = {t.s.skills[t.h.combo_step % 3]};
  else list = pick_act_skill(t.s, t.h.secs, counts.in_range, counts.attacking);
  std::erase_if(list, [](std::uint16_t s) { return s == 40 || s == 58; });
  // With the list empty nothing can be cast or drunk for, and the step falls through to the plain
  // swing.
  if (holding) list.clear();
  // 3.
  if (t.cast_waits()) cancel_cast(t);
  // 4-6.
  std::optional<std::uint16_t> castable;
  for (std::uint16_t s : list)
    if (skill_castable(t, s)) {
      castable = s;
      break;
    }
  // Moves on when the skill is about to be requested. While it cools or lacks mana the combo waits
  // at the same step.
  if (combo && castable) t.h.combo_step = (t.h.combo_step + 1) % 3;
  // True when cooling down is all that keeps a skill back. It is used below to wait for the skill
  // and not start a swing.
  const bool soon = std::any_of(list.begin(), list.end(), [&](std::uint16_t s) {
    return skill_learned(t.skills, s) && !greyed(t.skills, s) && cooling(t, s) && affordable(t, s);
  });
  // The first listed skill that is learned and not greyed but lacks a weapon, ammunition or power;
  // the wait messages are about this one.
  std::optional<std::pair<std::uint16_t, WaitReason>> blocked;
  for (std::uint16_t s : list)
    if (skill_learned(t.skills, s) && !greyed(t.skills, s))
      if (const auto r = skill_blocker(t, s)) {
        blocked = std::pair{s, *r};
        break;
      }
  // Relies on the order of WaitReason. told_why is shared with the message about mana and AG
  // further down, so the player gets one of them and not both.
  if (blocked && blocked->second <= WaitReason::NoBolts && !t.h.told_why) {
    t.h.told_why = true;
    ORV_LOG(info, kLog, "helper: skill {} can't go: no {} (in hand or bag)", blocked->first, wait_word(blocked->second));
    post(t.world, std::string(i18n::tr(wait_key(blocked->second))), kWarning);
  }
  // 7. A mana potion for the skill.
  if (!list.empty())
    if (const auto* r = record_of(t.skills, list.front()); r && r->mana > t.stats.mana)
      if (auto* inv = t.world.get_resource<inventory::Inventory>())
        if (const auto slot = bag_slot(*inv, {{14, 6}, {14, 5}, {14, 4}}))
          if (inventory::try_drink_potion(t.world.init_resource<inventory::Drinks>(), *inv, *slot, t.stats, 0.5f)) {
            // What can be cast was settled above with the old mana, so this potion helps a later
            // tick.
            ORV_LOG(info, kLog, "helper: mana potion, slot {}, for {}", *slot, list.front());
            use_item(t, *slot);
          }
  const std::int32_t dist = tile_distance(target.tile, t.v.hero);
  // 8. Cast.
  if (castable) {
    if (t.h.waiting_for_power) {
      t.h.waiting_for_power = false;
      ORV_LOG(info, kLog, "helper: mana back, casting again");
    }
    // The swing is dropped first, so swing and cast do not both drive the hero.
    t.hero.attack_target.reset();
    cast(t, *castable, skills::AimKind::Monster, target.index);
    ORV_LOG(info, kLog, "helper: attacking {} ({}) at {} from {} ({} tiles) with Some({})", target.index, target.name,
            tile_text(target.tile), tile_text(t.v.hero), dist, *castable);
    return;
  }
  // 9. No castable skill.
  const bool power = blocked && (blocked->second == WaitReason::OutOfMana || blocked->second == WaitReason::OutOfAg);
  // Without swing_when_dry the hero stands and waits for mana or AG. A swing at this target is
  // called off, while one at another monster is left alone.
  if (power && !t.s.swing_when_dry) {
    if (t.hero.attack_target == target.index) t.hero.attack_target.reset();
    if (!t.h.waiting_for_power) {
      // Set once per wait, so the reason is logged one time; the next successful cast clears it
      // and logs that power is back.
      t.h.waiting_for_power = true;
      const auto* r = record_of(t.skills, blocked->first);
      ORV_LOG(info, kLog, "helper: out of {}, no basic attack (waiting for skill {}: mana {}/{} AG {}/{}, it costs mana {} AG {})",
              wait_word(blocked->second), blocked->first, t.stats.mana, t.stats.max_mana, t.stats.ag, t.stats.max_ag,
              r ? r->mana : 0, r ? r->ability : 0);
      if (!t.h.told_why) {
        t.h.told_why = true;
        post(t.world, std::string(i18n::tr(wait_key(blocked->second))), kWarning);
        ORV_LOG(info, kLog, "helper: said why it waits for {}", wait_word(blocked->second));
      }
    }
    return;
  }
  // A skill that is ready soon is worth waiting for, and a swing already running is not started
  // anew.
  if (soon || t.hero.attack_target) return;
  t.hero.attack_target = target.index;
  ORV_LOG(info, kLog, "helper: attacking {} ({}) at {} from {} ({} tiles) with None", target.index, target.name,
          tile_text(target.tile), tile_text(t.v.hero), dist);
}

// ---- gathering the view ----

TickView gather_view(engine::World& world, const Helper& h, const Setup& s, const Player& hero, const skills::Skills& skills,
                     const canvas::Stats& stats, float now) {
  // Copies what the steps need, so the rules in targets.cpp work on plain data. The barred
  // monsters are added by helper_tick afterwards.
  TickView v;
  v.now = now;
  v.hero = hero.tile;
  v.hero_name = stats.name;
  v.life = stats.life;
  v.max_life = stats.max_life;
  v.grid = player::walk_grid(world);
  v.path_hero = player::path_hero(hero);
  for (auto [e, a] : world.query<const actors::Actor>()) {
    MonsterView m;
    m.index = a.index;
    m.name = a.name;
    m.tile = a.tile;
    // NPCs come as monsters too: only the plain monsters the hero fights count.
    m.monster = actors::is_plain_monster(a);
    m.player = a.kind == actors::ActorKind::Player;
    // The class is given for plain monsters alone, so class rules such as golden_ours cannot match
    // an NPC or a player.
    if (m.monster) m.monster_class = a.class_number;
    m.owner = a.owner;
    m.dead = a.dying;
    v.actors.push_back(std::move(m));
  }
  const bool named_on = s.pick_named && !s.names.empty();
  for (auto [e, d] : world.query<const drops::Drop>()) {
    DropView dv;
    // The key identifies the drop's entity and is what tries and notes are kept under; the index
    // is what goes into pick-up requests.
    dv.key = e.bits();
    dv.item = d.item;
    dv.tile = {static_cast<std::int32_t>(d.tile_x), static_cast<std::int32_t>(d.tile_y)};
    dv.index = d.index;
    dv.ours = d.ours;
    // Item texts are built just when picking by name is on and names are set, as this happens for
    // each drop on each tick.
    if (named_on && d.item) dv.named = item_name_matches(s.names, item_texts(*d.item, inventory::item_title(*d.item)));
    v.drops.push_back(std::move(dv));
  }
  if (const auto* party = world.get_resource<party::Party>())
    for (const party::PartyMember& m : party->members) v.party.push_back(m.name);
  // A bare pointer into the plan: whoever replaces or clears roam_plan must set it again.
  if (h.roam_plan) v.roam_mask = h.roam_plan->mask.get();
  v.reach = weapon_reach(hero);
  // The first skill can lengthen the reach but not shorten it: a weapon reach of 6 and a skill
  // distance of 4 give 6.
  if (s.skills[0] != 0 && s.skills[0] < skills.records.size() && !skills.records[s.skills[0]].name.empty())
    v.reach = std::max<std::int32_t>(v.reach, static_cast<std::int32_t>(skills.records[s.skills[0]].distance));
  v.support = s.party_buff && s.party_ee;
  v.centre = h.home;
  v.radius = scaled_radius(s.hunt_range);
  // Supporting a party without home mode, the circle is 3 tiles round the hero and moves with it.
  if (v.support && !v.party.empty() && !s.home) {
    v.centre = hero.tile;
    v.radius = 3;
  }
  v.pick_radius = scaled_radius(s.pick_range);
  return v;
}

std::vector<std::pair<std::uint16_t, float>> stuck_list(const engine::World& world) {
  std::vector<std::pair<std::uint16_t, float>> out;
  if (const auto* stuck = world.get_resource<combat::Stuck>())
    for (const auto& [index, until] : stuck->barred) out.emplace_back(index, until);
  return out;
}

// ORV_HELPER_HOME: "secs x,y".
void home_hook(Tick& t) {
  const auto value = shell::env_text("ORV_HELPER_HOME");
  if (!value) return;
  const std::size_t space = value->find(' ');
  if (space == std::string::npos) return;
  const auto secs = shell::parse_float(std::string_view(*value).substr(0, space));
  // Tried again on each tick until the time has come: "30 120,85" moves home to tile (120,85) from
  // 30 s on.
  if (!secs || !std::isfinite(*secs) || t.v.now < *secs) return;  // "nan" or "inf" is no time
  // Set before the tile is read, so a badly written tile is given up after one try.
  t.h.home_env_done = true;
  const std::string_view tile = std::string_view(*value).substr(space + 1);
  const std::size_t comma = tile.find(',');
  if (comma == std::string_view::npos) return;
  const auto number = [](std::string_view s) -> std::optional<std::int32_t> {
    s = shell::trim(s);
    std::int32_t v = 0;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number: "12a" stops before its end and is refused, and so is an
    // empty text.
    if (s.empty() || err != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
  };
  const auto x = number(tile.substr(0, comma)), y = number(tile.substr(comma + 1));
  if (!x || !y) return;
  t.h.home = {*x, *y};
  // Both are measured from home, so the old values mean nothing after the move.
  t.h.away_secs = t.h.farthest = 0;
  ORV_LOG(info, kLog, "helper: home moved to {} from {} (ORV_HELPER_HOME)", tile_text(t.h.home), tile_text(t.v.hero));
}

void run_tick(Tick& t, float now) {
  Helper& h = t.h;
  const Setup& s = t.s;
  // 4. Death.
  if (t.hero.dead) {
    // The server is told before the local stop, as is done on a change of map below.
    send_stop_request(t.world);
    stop_helper(t.world, "died");
    return;
  }
  // 5. Potions.
  if (s.use_potion) {
    // Comes before the pause, so potions are still drunk while the helper is paused.
    healing_potion(t);
    drink_mana_potion(t.world, s.mana_potion_at, "helper:", 0.5f);
  }
  // 6. Pause.
  if (h.pause_until) {
    if (now < *h.pause_until) return;
    // When the time is up the helper still waits until the hero stands still and is off the safe
    // tiles.
    if (!t.hero.path.empty() || player::tile_is_safe(t.v.grid, t.v.hero)) return;
    const std::uint16_t map = t.v.grid.map;
    // The old home is kept in home mode on the same map alone; in all other cases the hunt goes on
    // from where the hero stands.
    if (!(s.home && map == h.home_map)) h.home = t.v.hero;
    h.pause_until.reset();
    // Needed before the next step: with the old map still noted, resuming on another map would
    // stop the helper at once.
    h.home_map = map;
    h.away_secs = 0;
    h.farthest = 0;
    h.own_target.reset();
    h.going_home = false;
    h.roam_plan.reset();
    t.v.roam_mask = nullptr;  // the view pointed into the plan
    ORV_LOG(info, kLog, "helper: resumed, home {} {}", h.home == t.v.hero ? "now" : "kept at", tile_text(h.home));
    t.v.centre = h.home;
  }
  // 7. Another map.
  if (t.v.grid.map != h.home_map) {
    send_stop_request(t.world);
    stop_helper(t.world, "another map");
    return;
  }
  // 8. A safe tile.
  if (player::tile_is_safe(t.v.grid, t.v.hero)) return;
  // 9.
  if (!h.home_env_done) home_hook(t);
  // 10. Once a second.
  h.sec_acc += 0.2f;
  const std::int32_t tolerance = t.v.reach >= 3 ? 3 : 1;
  if (h.sec_acc >= 1.0f) {
    h.sec_acc = 0.0f;
    ++h.secs;
    // Counts seconds away in a row; one check within the tolerance sets it back to 0. home_walk
    // waits for this number.
    h.away_secs = tile_distance(t.v.hero, h.home) > tolerance ? h.away_secs + 1 : 0;
    if (h.secs % 60 == 0) {
      ORV_LOG(info, kLog, "helper: walked {} times, {} tiles in the last minute, at {}", h.walks, h.tiles_walked,
              tile_text(t.v.hero));
      h.walks = h.tiles_walked = 0;
    }
    std::erase_if(h.attackers, [&](const auto& e) { return now - e.second > 5.0f; });
    // Must follow the line above, since it keeps the start times of just those attackers still
    // listed.
    std::erase_if(h.attack_since, [&](const auto& e) { return !h.attackers.contains(e.first); });
    while (!h.hits.empty() && now - h.hits.front().time > 5.0f) h.hits.pop_front();
    std::erase_if(h.health_seen, [&](const auto& e) { return now - e.second.second > 30.0f; });
    if (h.secs % 5 == 0) {
      std::string party;
      for (const std::string& name : t.v.party)
        for (const MonsterView& a : t.v.actors)
          if (!a.monster && a.name == name) {
            party += fmt::format("{}\"{} {}\"", party.empty() ? "" : ", ", name, tile_text(a.tile));
            break;
          }
      ORV_LOG(info, kLog, "helper: at {} busy {} target {} pickup {} away {} back {} party [{}]", tile_text(t.v.hero),
              t.cast_waits(), engine::debug_form(t.hero.attack_target), engine::debug_form(pick_index(t.hero)), h.away_secs,
              h.going_home, party);
    }
  }
  // 11.
  if (!t.cast_waits()) h.buff_waits = false;
  // 12. Walk counting.
  const bool walking = t.v.hero != h.last_tile || !t.hero.path.empty();
  // Counts the start of a walk, not each tick of it: the hero moves or has a path now and did
  // neither on the last tick.
  if (walking && !h.was_walking) {
    ++h.walks;
    std::size_t in_reach = 0;
    for (const MonsterView& m : t.v.actors)
      if (m.monster && !m.dead && (!m.owner || m.monster_class == 700 || m.monster_class == 701) &&
          tile_distance(m.tile, h.last_tile) <= t.v.reach)
        ++in_reach;
    ORV_LOG(info, kLog, "helper: walk from {}, {} in reach ({}), pickup {}, back {}", tile_text(h.last_tile), in_reach,
            t.v.reach, engine::debug_form(pick_index(t.hero)), h.going_home);
  }
  h.was_walking = walking;
  if (t.v.hero != h.last_tile) ++h.tiles_walked;
  h.last_tile = t.v.hero;
  // 13. Support.
  if (support_steps(t)) return;
  // 14. Repair.
  if (s.repair) repair(t);
  // 15. Trade.
  const auto* trade = t.world.get_resource<trade::Trade>();
  // An open request pauses the helper as well as an open trade. Support and repair have already
  // run, so a trade holds back drops, walking and fighting.
  const bool trading = trade && (trade->open || trade->request_pending);
  if (trading != h.trading) {
    h.trading = trading;
    ORV_LOG(info, kLog, "helper: {} trade", trading ? "paused for" : "resumes after");
  }
  if (trading) {
    t.hero.path.clear();
    t.hero.attack_target.reset();
    return;
  }
  // 16. Farthest.
  if (const auto d = static_cast<std::uint32_t>(tile_distance(t.v.hero, h.home)); d > h.farthest) {
    h.farthest = d;
    ORV_LOG(info, kLog, "helper: farthest {} from home {}", d, tile_text(h.home));
  }
  // 17. Follow and roam.
  const bool follow_walk_wanted = follow_leader(t);
  if (s.roam && !t.following) {
    // While roaming home goes along with the hero, so the circle is round the hero; the plan's own
    // centre and mask keep it inside the area.
    h.home = t.v.hero;
    t.v.centre = h.home;
    // Roam size 2 gives 20 steps. The result is held in 8 bits, so the setting must stay at 25 or
    // below.
    const std::uint8_t size = static_cast<std::uint8_t>(10 * s.roam_size);
    if (!h.roam_plan || h.roam_plan->map != h.home_map || h.roam_plan->size != size) {
      // On the same map a new size keeps the old centre, so changing the setting does not shift
      // the area to where the hero happens to be.
      const Tile centre = h.roam_plan && h.roam_plan->map == h.home_map ? h.roam_plan->centre : t.v.hero;
      h.roam_plan = flood_roam_area(t.v.grid, centre, size, h.home_map);
    }
    t.v.roam_mask = h.roam_plan->mask.get();
  } else {
    h.roam_plan.reset();
    t.v.roam_mask = nullptr;
  }
  // 18-21. Drops.
  const auto* bag = t.world.get_resource<inventory::Inventory>();
  const items::Item* pet = bag ? inventory::item_at(*bag, 8) : nullptr;
  const bool pet_out = founder_pet::founder_pet_wanted(pet ? std::optional<items::Item>(*pet) : std::nullopt);
  update_drop_notes(t, pet_out);
  const DropView* precious =
      nearest_drop(t, [&](const DropView& d) { return drop_precious(s, pet_out, d.item ? &*d.item : nullptr, d.named); });
  if (t.hero.pick) {
    const DropView* walked = nullptr;
    for (const DropView& d : t.v.drops)
      if (d.index == t.hero.pick->index) walked = &d;
    // By the intent's own tile: a drop that left view is still walked to, and under pressure that
    // walk stops as well.
    const player::GroundPick intent = *t.hero.pick;
    // A walk of more than 3 tiles is broken off under pressure so the hero can fight; within 3
    // tiles it is finished.
    if (tile_distance(intent.tile, t.v.hero) > 3 && pressured(t)) {
      ORV_LOG(info, kLog, "helper: under pressure, the walk to {} at {} stops", intent.index, tile_text(intent.tile));
      t.hero.pick.reset();
      t.hero.goal.reset();
      t.hero.path.clear();
    } else {
      const bool still_precious = walked && drop_precious(s, pet_out, walked->item ? &*walked->item : nullptr, walked->named);
      // The walk goes on, and the tick ends, if its drop is still precious or no precious one is
      // waiting. Otherwise the next step may turn to the precious drop.
      if (still_precious || !precious) return;
    }
  }
  if (pick_up_step(t, precious, pet_out)) return;
  // 22. After the leader.
  if (follow_walk_wanted && !t.cast_waits() && follow_walk(t)) return;
  // 23. Home.
  std::optional<std::size_t> own;
  // Unlike the search further down this wants a huntable target, because home_walk takes it as a
  // sign of a real fight.
  if (h.own_target)
    for (std::size_t i = 0; i < t.v.actors.size(); ++i)
      if (t.v.actors[i].index == *h.own_target && huntable(t.v.actors[i], t.v)) own = i;
  if (home_walk(t, own)) return;
  // 24. The hero's attack target leaves the circle.
  if (t.hero.attack_target)
    for (const MonsterView& m : t.v.actors)
      if (m.index == *t.hero.attack_target && tile_distance(m.tile, t.v.centre) > t.v.radius + 1) {
        ORV_LOG(info, kLog, "helper: {} left the circle at {}, given up", m.name, tile_text(m.tile));
        t.hero.attack_target.reset();
        t.hero.path.clear();
        break;
      }
  // 25. A cast waits: the walk-stop rule only.
  const bool gathering = s.gather && area_skill(s.skills[0]) && !t.v.support && !t.following;
  if (t.cast_waits()) {
    // The target need only be in sight: a walk toward one that died or was barred stops as well.
    std::optional<std::size_t> own_seen;
    if (h.own_target)
      for (std::size_t i = 0; i < t.v.actors.size() && !own_seen; ++i)
        if (t.v.actors[i].index == *h.own_target) own_seen = i;
    if (t.v.support || (s.gather && area_skill(s.skills[0])) || t.hero.path.empty() || !own_seen ||
        golden_ours(t.v.actors[*own_seen], t.v) || tile_distance(t.v.actors[*own_seen].tile, t.v.hero) <= t.v.reach)
      return;
    // Looks for a plain monster inside the circle and within reach; without one the hero keeps
    // walking to its target.
    const bool other = std::any_of(t.v.actors.begin(), t.v.actors.end(), [&](const MonsterView& m) {
      return m.index != *h.own_target && huntable(m, t.v) && !is_golden_boss_or_event(m.monster_class) &&
             tile_distance(m.tile, t.v.centre) <= t.v.radius && tile_distance(m.tile, t.v.hero) <= t.v.reach;
    });
    if (!other) return;
    ORV_LOG(info, kLog, "helper: the walk to {} ({}) {} tiles off stops: others in reach ({})", *h.own_target,
            t.v.actors[*own_seen].name, tile_distance(t.v.actors[*own_seen].tile, t.v.hero), t.v.reach);
    // The tick goes on from here to a new choice. The waiting cast is cancelled later, by
    // attack_step or, with no target, by nothing_in_range.
    t.hero.path.clear();
    t.hero.goal.reset();
    h.own_target.reset();
  }
  // 26. The fight: the support walk and the gather wave first.
  if (support_walk(t)) return;
  std::optional<std::size_t> named;
  if (gathering) {
    GatherOutcome wave = gather_wave(h, s, t.v, hunting_circle(t.v), !t.hero.path.empty());
    if (wave.action == 1) {
      // An empty walk means staying where the hero is; either way the wave has used this tick.
      if (!wave.walk.empty()) walk_to(t, std::move(wave.walk));
      return;
    }
    if (wave.action == 2) {
      // A new path home is made when this phase has just begun or the last path is used up, not on
      // each tick.
      if (tile_distance(t.v.hero, h.home) >= 2 && (wave.fresh || t.hero.path.empty())) {
        std::deque<player::Tile> home = path_to(t, h.home);
        if (home.empty()) h.home = t.v.hero;
        else walk_to(t, std::move(home));
      }
      return;
    }
    named = wave.named;
  } else if (h.gather_state.first != kGatherIdle) {
    // Leaving the gather mode puts its state back to idle, so a later wave does not start in the
    // middle of an old one.
    h.gather_state = {kGatherIdle, t.v.now};
    h.gather_action = 0xFF;
  }
  TargetCounts counts;
  bool left_kept = false;
  // Must be read before choose_target, which may change or clear own_target.
  const std::optional<std::uint16_t> was = h.own_target;
  const auto target = choose_target(h, t.v, t.hero.attack_target, counts, left_kept, named);
  // In support the helper fights nothing of its own: a swing at its old target stops too.
  if (t.v.support && was && t.hero.attack_target == was) t.hero.attack_target.reset();
  if (left_kept && was && t.hero.attack_target == was) {
    // The swing, goal and path all belong to the monster just left; with any of them in place the
    // hero would go on toward it.
    t.hero.attack_target.reset();
    t.hero.goal.reset();
    t.hero.path.clear();
  }
  if (!target) {
    nothing_in_range(t);
    return;
  }
  attack_step(t, t.v.actors[*target], counts, gathering && h.gather_state.first == kGatherHold);
}

}  // namespace

void drink_mana_potion(engine::World& world, std::uint8_t level, std::string_view prefix, float spacing) {
  const auto* stats = world.get_resource<canvas::Stats>();
  auto* inv = world.get_resource_mut<inventory::Inventory>();
  // Level 0 switches the potion off, and the test for a zero maximum guards the division below.
  if (!stats || !inv || level == 0 || stats->max_mana == 0) return;
  const std::uint64_t percent = (std::uint64_t{stats->mana} * 100 + stats->max_mana - 1) / stats->max_mana;
  if (percent > 10u * level) return;
  // Level 5 with 1000 mana aims at 501, the smallest amount that is above 50% once rounded up, so
  // a drink reaching it is not followed by another at once.
  const std::uint32_t target = static_cast<std::uint32_t>(std::uint64_t{stats->max_mana} * level / 10 + 1);
  const auto find = [&](std::uint8_t group, std::uint16_t index) { return bag_slot(*inv, {{group, index}}); };
  const auto slot = pick_mana_potion(find, target, ManaFigures{stats->mana, stats->max_mana, stats->level});
  if (!slot) return;
  if (!inventory::try_drink_potion(world.init_resource<inventory::Drinks>(), *inv, *slot, *stats, spacing)) return;
  const items::Item* item = inventory::item_at(*inv, *slot);
  ORV_LOG(info, kLog, "{} mana potion, slot {} ({}), mana {}%", prefix, *slot, item ? items::item_name(*item) : std::string{},
          percent);
  if (const auto* server = world.get_resource<net::Server>()) net::send_use_item(*server, *slot);
}

void auto_mana_potion(engine::World& world) {
  const Helper& helper = world.resource<Helper>();
  // While the helper is on it drinks mana potions in its own tick, so this one stays out of the
  // way and the two do not both drink.
  if (helper.on) return;
  const Player* hero = player::hero_state(world);
  if (hero && hero->dead) return;
  const auto* options = world.get_resource<menu::GameOptions>();
  if (!options || options->auto_mana_potion != 1) return;
  // The switch from the environment goes before the helper's own setting.
  const auto& env = shell::orv_mana_at();
  drink_mana_potion(world, env ? *env : world.resource<Setup>().mana_potion_at, "inventory: auto", 1.5f);
}

void helper_tick(engine::World& world) {
  Helper& h = world.resource_mut<Helper>();
  // Written only on a change, so the player's systems see the hand-over once.
  if (Player* driven = player::hero_state(world)) {
    // Worked out before the early returns below, so the hero is handed back when the helper stops
    // or pauses.
    const bool drives = h.on && !h.pause_until;
    if (driven->keep_out != drives) driven->keep_out = drives;
  }
  if (!h.on || h.window_pause) return;
  const auto* time = world.get_resource<engine::Time>();
  h.tick_acc += time ? time->delta_secs : 0.0f;
  if (h.tick_acc < 0.2f) return;
  // Set to zero, not lowered by 0.2: a slow frame of 0.5 s runs one tick and the rest is dropped,
  // so ticks do not pile up.
  h.tick_acc = 0.0f;
  Player* hero = player::hero_state(world);
  auto* skills = world.get_resource_mut<skills::Skills>();
  if (!hero || !skills) return;
  // Static because Tick keeps a reference to the stats, which must outlive this branch.
  static const canvas::Stats kNoStats{};
  const auto* stats_ptr = world.get_resource<canvas::Stats>();
  const canvas::Stats& stats = stats_ptr ? *stats_ptr : kNoStats;
  const Setup& setup = world.resource<Setup>();
  const float now = clock_now(world);
  const std::vector<std::pair<std::uint16_t, float>> stuck = stuck_list(world);
  Tick t{world, h, setup, *hero, *skills, stats, gather_view(world, h, setup, *hero, *skills, stats, now)};
  // Has to be in the view before run_tick, since huntable reads it to pass over barred monsters.
  t.v.stuck = stuck;
  run_tick(t, now);
}

}  // namespace orv::helper
