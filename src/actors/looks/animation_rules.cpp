/*
 * Chooses the action number and playing speed with which characters and monsters stand, walk, run,
 * attack and cast, from class, gear, mount, map and the peaceful flag. For movement a mount
 * decides first, then wings, then the weapons in hand. motion_set_on_map lays map exceptions over
 * motion_set_for_gear, and monster_motion_set reuses the gear rules for monsters drawn with the
 * player model. Casting picks an action first and then asks action_speed how fast it plays. The
 * one piece of shared state is the replaceable two-handed rule.
 */
#include "actors/looks/animation_rules.hpp"

#include "actors/looks/monster_looks.hpp"
#include "actors/motion/frame_rules.hpp"
#include "items/item_def.hpp"
#include "monsters/monster_gear.hpp"

#include <algorithm>
#include <array>
#include <atomic>

namespace orv::actors {
namespace {

std::atomic<TwoHandedRule> g_two_handed{nullptr};

bool in(std::uint64_t v, std::uint64_t lo, std::uint64_t hi) { return v >= lo && v <= hi; }

bool war_map(std::uint16_t map) { return map == 7 || map == 36 || in(map, 24, 29); }


MotionSet mounted_set(Mount mount, std::int32_t class_number, const GearLook& gear) {
  const GearSlot& r = gear[kRightHand];
  const GearSlot& l = gear[kLeftHand];
  MotionSet set;
  switch (mount) {
    case Mount::ZavuRizer:
      set.idle = {78, kJustAbove7_5};
      set.walk = set.run = {79, 8.25f};
      break;
    case Mount::Selkirra:
    case Mount::Pothrak: {
      const std::uint64_t extra = l.present() ? 1 : 0;
      // A filled left hand adds one to both actions: alone it gives idle 14 and walk 37, with the
      // right hand filled too 15 and 38.
      set.idle = {(r.present() ? 14u : 13u) + extra, 7.0f};
      set.walk = set.run = {(r.present() ? 37u : 36u) + extra, 8.5f};
      break;
    }
    case Mount::Stormwolf: {
      // k is 0 for empty hands, 1 for both full, 2 for right only and 3 for left only. It drives
      // the idle, while walk and run use s, which bows and crossbows override. Class 4 with two
      // swords has k 1: idle 123, walk 127, run 115.
      const std::uint64_t k = !r.present() && !l.present() ? 0 : r.present() && l.present() ? 1 : r.present() ? 2 : 3;
      std::uint64_t s = 0, base = 0;
      if (is_bow(l)) {
        s = 3;
        base = 118;
      } else {
        s = is_crossbow(r) ? 2 : k;
        base = is_crossbow(r) ? 118 : class_number == 4 ? 114 : class_number == 3 ? 118 : 110;
      }
      set.idle = {122 + k, 10.0f};
      set.walk = {126 + s, 11.25f};
      set.run = {base + s, 17.75f};
      break;
    }
    case Mount::None: break;
  }
  return set;
}

float speed_factor(std::uint16_t v) {
  if (in(v, 509, 549)) return 0.0026f;
  if (in(v, 550, 750)) return 0.0017f;
  return 0.004f;
}

float magic_band(std::uint16_t m) {
  struct Band {
    std::uint16_t lo, hi;
    float factor;
  };
  constexpr Band kBands[] = {
      {455, 479, 0.00247f},   {509, 549, 0.002f},     {605, 636, 0.0019f},   {637, 668, 0.0018f},
      {669, 688, 0.0017f},    {855, 1040, 0.00163f},  {1041, 1104, 0.00155f}, {1301, 1500, 0.00175f},
      {1501, 1524, 0.0015f},  {1525, 1800, 0.00145f}, {1801, 1999, 0.0013f}, {2000, 2167, 0.00125f},
      {2168, 2354, 0.00115f}, {2855, 3010, 0.0009f},
  };
  // Values in the gaps between bands, such as 480 to 508, fall through to 0.002, and those above
  // 3010 to 0.00081.
  for (const Band& b : kBands)
    if (in(m, b.lo, b.hi)) return b.factor;
  return m <= 3010 ? 0.002f : 0.00081f;
}

}  // namespace

bool is_sword_axe_mace(const GearSlot& s) { return s.present() && s.group <= 2; }
bool is_spear(const GearSlot& s) { return s.present() && s.group == 3; }
// Group 4 holds bows, crossbows and ammunition, told apart by index: 7 and 15 belong to
// is_ammunition and must stay out of the bow and crossbow ranges.
bool is_bow(const GearSlot& s) {
  return s.present() && s.group == 4 && (s.index <= 6 || s.index == 17 || in(s.index, 20, 24));
}
bool is_crossbow(const GearSlot& s) {
  return s.present() && s.group == 4 && (in(s.index, 8, 14) || s.index == 16 || s.index == 18 || s.index == 19);
}
bool is_ammunition(const GearSlot& s) { return s.present() && s.group == 4 && (s.index == 7 || s.index == 15); }
bool is_staff(const GearSlot& s) { return s.present() && s.group == 5; }
bool is_two_handed(const GearSlot& s) {
  if (!s.present()) return false;
  // An installed rule replaces the item table completely; null brings the table back. The rule is
  // loaded once into a local, so a change from another thread cannot turn it null between the test
  // and the call. An item missing from the table counts as one-handed.
  if (const TwoHandedRule rule = g_two_handed.load()) return rule(s.group, s.index);
  const auto def = items::item_def(s.group, s.index);
  return def && def->two_handed;
}

void set_two_handed_rule(TwoHandedRule rule) { g_two_handed.store(rule); }

Mount mount_of(const GearLook& gear, bool peaceful) {
  const GearSlot& p = gear[kPet];
  if (peaceful || !p.present() || p.group != 13) return Mount::None;
  switch (p.index) {
    case 2: return Mount::Selkirra;
    case 3: return Mount::Pothrak;
    case 4: return Mount::ZavuRizer;
    case 37: return Mount::Stormwolf;
    default: return Mount::None;
  }
}

// The number b chooses among alternative swings on foot; the same b gives the same action, and
// mounted attacks ignore it. The first matching test wins, so their order matters.
std::uint64_t attack_action_for_gear(std::int32_t class_number, const GearLook& gear, bool peaceful,
                                     std::uint32_t b) {
  const GearSlot& r = gear[kRightHand];
  const GearSlot& l = gear[kLeftHand];
  const bool wings = gear[kWings].present();
  switch (mount_of(gear, peaceful)) {
    case Mount::Selkirra:
    case Mount::Pothrak:
      if (is_spear(r)) return r.index < 5 ? 56 : 57;
      // A bow sits in the left hand, so it is tested before the check for an empty right hand,
      // which would treat the rider as unarmed.
      if (is_bow(l)) return 58;
      if (!r.present()) return 54;
      if (is_crossbow(r)) return 59;
      return is_two_handed(r) ? 55 : 54;
    case Mount::ZavuRizer: return 84;
    case Mount::Stormwolf:
      if (class_number == 5) return 93;
      if (is_spear(r) && r.index < 5) return 99;
      if (is_bow(l)) return 101;
      if (!r.present()) return l.present() ? 100 : 90;
      if (is_crossbow(r)) return 98;
      if (l.present()) return 96;
      return 100;
    case Mount::None: break;
  }
  if (!r.present() && !l.present()) return 38;
  if (!r.present() && is_sword_axe_mace(l)) return 41 + b % 2;
  if (is_sword_axe_mace(r)) {
    const bool two = is_two_handed(r);
    if (!two && is_sword_axe_mace(l)) {
      // Actions 39 and 40 are also the swings of a lone right-hand weapon, 41 and 42 those of a
      // lone left-hand one. The table alternates between the hands: b = 5 gives 41.
      constexpr std::array<std::uint64_t, 4> kPair{39, 41, 40, 42};
      return kPair[b % 4];
    }
    if (!two) return 39 + b % 2;
    if (r.group == 0 && (r.index == 21 || r.index == 23 || r.index == 25 || r.index == 31)) return 145;
    return 43 + b % 3;
  }
  // Reached when the right hand holds something outside groups 0 to 2, such as a staff: the left
  // weapon then does the swinging.
  if (r.present() && is_sword_axe_mace(l)) return 41 + b % 2;
  if (is_staff(r)) return is_two_handed(r) ? 148 + b % 2 : 39 + b % 2;
  if (is_spear(r)) return (r.index == 1 || r.index == 2) ? 46 : 47 + b % 3;
  if (is_bow(l)) return wings ? 52 : 50;
  if (is_crossbow(r)) return wings ? 53 : 51;
  return 38;
}

MotionSet motion_set_for_gear(std::int32_t class_number, const GearLook& gear, bool peaceful, bool plain) {
  const GearSlot& r = gear[kRightHand];
  const GearSlot& l = gear[kLeftHand];
  const ActionPair attack{attack_action_for_gear(class_number, gear, peaceful, 0), 6.25f};
  if (const Mount mount = mount_of(gear, peaceful); mount != Mount::None) {
    MotionSet set = mounted_set(mount, class_number, gear);
    set.attack = attack;
    return set;
  }
  MotionSet set;
  set.attack = attack;
  if (!peaceful && gear[kWings].present()) {
    set.idle = {11, 7.0f};
    set.walk = set.run = {34, 8.5f};
    if (r.present() && r.group == 4) {
      // Crossbows in the right hand shift the winged set by one, to 12 and 35. Index 17 counts as
      // a bow in is_bow and keeps 11 and 34.
      if (in(r.index, 8, 14)) {
        set.idle.action = 12;
        set.walk.action = set.run.action = 35;
      } else if (in(r.index, 16, 19)) {
        constexpr std::array<std::uint64_t, 4> kWalk{35, 34, 35, 35};
        set.walk.action = set.run.action = kWalk[r.index - 16];
        set.idle.action = r.index == 17 ? 11 : 12;
      }
    }
    return set;
  }
  set.idle = {class_number == 3 ? 2u : 1u, 7.0f};
  set.walk = {class_number == 3 ? 16u : 15u, 8.25f};
  set.run = {25, 8.5f};
  // The bare stance stays for empty hands, for plain, and for a left hand that holds something
  // other than a bow while the right is empty. A bow alone passes, since it is held on the left.
  if ((!r.present() && !l.present()) || plain || (!r.present() && !is_bow(l))) return set;
  const GearSlot& w = r.present() ? r : l;
  const bool two = is_two_handed(w);
  auto stance = [&](ActionPair idle, std::uint64_t walk, std::uint64_t run) {
    set.idle = idle;
    set.walk = {walk, 8.25f};
    set.run = {run, 8.5f};
  };
  // These four would also match the branch for groups 0 to 2, so they must be caught first.
  // attack_action_for_gear gives the same four action 145.
  if (w.group == 0 && two && (w.index == 21 || w.index == 23 || w.index == 25 || w.index == 31)) {
    set.idle = {142, 6.0f};
    set.walk = {143, kJustAbove7_5};
    set.run = {144, kJustAbove7_5};
  } else if (w.group <= 2) {
    if (!two) stance({4, 6.5f}, 17, is_sword_axe_mace(l) ? 27 : 26);
    else stance({5, 6.0f}, 18, 28);
  } else if (w.group == 3) {
    if (w.index == 1 || w.index == 2) stance({6, 6.0f}, w.index == 2 ? 20 : 19, 29);
    else stance(two ? ActionPair{7, 7.0f} : ActionPair{4, 6.5f}, 20, 29);
  } else if (w.group == 5) {
    if (two) stance({7, 7.0f}, 20, 29);
    else stance({4, 6.5f}, 17, 26);
  } else if (is_bow(l)) {
    // Tests the left hand and not w, because w is the right-hand item when ammunition is held
    // there.
    stance({8, 5.5f}, 21, 30);
  } else if (is_crossbow(r)) {
    stance({9, 5.5f}, 22, 31);
  }
  return set;
}

MotionSet motion_set_on_map(std::uint16_t map, std::int32_t class_number, const GearLook& gear, bool peaceful,
                            bool plain) {
  MotionSet set = motion_set_for_gear(class_number, gear, peaceful, plain);
  const GearSlot& r = gear[kRightHand];
  const Mount mount = mount_of(gear, peaceful);
  // Replaces idle, walk and run for an unmounted, wingless character and keeps the attack chosen
  // from the gear. Walk 24 and run 33 are the actions that weapons_on_back looks for on the same
  // maps.
  if (!peaceful && war_map(map) && !gear[kWings].present() && mount == Mount::None) {
    std::uint64_t idle = 11;
    if (r.present() && r.group == 4) {
      if (in(r.index, 8, 14)) idle = 12;
      else if (in(r.index, 16, 19)) idle = std::array<std::uint64_t, 4>{12, 11, 12, 12}[r.index - 16];
    }
    set.idle = {idle, 7.0f};
    set.walk = {24, 8.75f};
    set.run = {33, 8.75f};
    return set;
  }
  // On map 53 the gear's own set is kept. The early return skips nothing below, since the mount
  // case needs peaceful to be false.
  if (peaceful && !in(map, 18, 23) && gear[kLeftHand].is(13, 5)) {
    if (map != 53) {
      set.idle = {76, kJustAbove7_5};
      set.walk = set.run = {77, kJustAbove7_5};
    }
    return set;
  }
  if ((map == 8 || map == 10) && mount == Mount::Pothrak) {
    set.walk = set.run = set.idle;
  }
  return set;
}

MotionSet monster_motion_set(std::uint16_t class_number, std::string_view model_path) {
  MotionSet set;
  // Set first so that the early returns carry it; monsters with their own model replace it at the
  // end with action 6.
  set.die = {231, 11.0f};
  if (class_number == 236) {
    set.idle = {1, 7.0f};
    set.walk = set.run = {17, 9.5f};
    set.attack = {39, 12.0f};
    return set;
  }
  if (model_path == "Player/player.bmd") {
    if (const auto gear = monster_gear(class_number)) {
      // A monster on the player model moves as class 1 wearing its gear, neither peaceful nor
      // plain. Its run copies the walk instead of using the gear's run.
      const MotionSet worn = motion_set_for_gear(1, *gear, false, false);
      set.idle = worn.idle;
      set.walk = set.run = worn.walk;
      set.attack = worn.attack;
      return set;
    }
    set.idle = {4, 7.0f};
    set.walk = set.run = {17, 9.5f};
    set.attack = {39, 12.0f};
    return set;
  }
  const monsters::ActionSpeeds s = monsters::monster_action_speeds(model_path);
  set.idle = {0, 25.0f * s[0]};
  set.walk = set.run = {2, 25.0f * s[1]};
  set.attack = {3, 25.0f * s[2]};
  set.die = {6, 25.0f * s[3]};
  return set;
}

ActionPair monster_clip_for(std::uint16_t class_number, std::string_view model_path, std::string_view name) {
  if (name == "sit") return {7, 25.0f};
  const MotionSet set = monster_motion_set(class_number, model_path);
  if (name == "attack") return set.attack;
  if (name == "walk") return set.walk;
  return set.idle;
}

std::optional<float> action_speed(std::uint64_t action, std::uint16_t a, std::uint16_t m) {
  // c and e apply the same bands to a and m, while f uses magic_band. The result is 25 * (base +
  // term): action 38 with a = 100 has c = 0.4, so 25 * (0.6 + 0.4) = 25.
  const float c = static_cast<float>(a) * speed_factor(a);
  const float e = static_cast<float>(m) * speed_factor(m);
  const float f = static_cast<float>(m) * magic_band(m);
  auto one_of = [&](std::initializer_list<std::uint64_t> list) {
    return std::find(list.begin(), list.end(), action) != list.end();
  };
  float base = 0.0f, term = 0.0f;
  if (action == 38) base = 0.6f, term = c;
  else if (in(action, 39, 49) || one_of({54, 55, 56, 57, 71, 80, 84, 90, 93, 96, 99, 100, 145})) base = 0.25f, term = c;
  else if (in(action, 50, 53) || one_of({58, 59, 60, 61, 63, 68, 69, 70, 98, 101, 137})) base = 0.3f, term = c;
  else if (action == 62) base = 0.27f, term = c;
  else if (action == 64 || action == 65) base = 0.24f, term = c;
  else if (one_of({82, 92, 138})) base = 0.2f, term = c;
  else if (action == 136) base = 0.4f, term = c;
  else if (action == 72 || action == 154) base = 0.5f, term = f;
  else if (one_of({85, 95, 152})) base = 0.4f, term = f;
  else if (one_of({86, 151, 155})) base = 0.3f, term = f;
  else if (action == 97) base = 0.37f, term = f;
  else if (in(action, 146, 149)) base = 0.29f, term = f;
  else if (action == 153) base = 0.6f, term = f;
  else if (action == 150) base = 0.25f, term = e;
  else return std::nullopt;
  return 25.0f * (base + term);
}

ActionPair skill_cast_action(std::uint16_t skill, std::int32_t class_number, const GearLook& gear, bool peaceful,
                             std::uint16_t a, std::uint16_t m, std::uint16_t map, float (*draw)()) {
  const Mount mount = mount_of(gear, peaceful);
  const bool mounted = mount != Mount::None;
  const bool wolf = mount == Mount::Stormwolf;
  const bool zavu = mount == Mount::ZavuRizer;
  std::uint64_t action = 0;
  float factor = 0.0f;
  auto pick = [&](std::uint64_t act, float f) {
    action = act;
    factor = f;
  };
  auto others = [&] {
    if (!mounted) {
      // Default for a skill without its own entry. On foot, class 3 and skills 26 to 37 take 150;
      // the rest take 146 when draw() is below 0.5, and otherwise 147, also when no draw function
      // is given.
      if (class_number == 3 || in(skill, 26, 37)) pick(150, 0.25f);
      else pick(draw && draw() < 0.5f ? 146 : 147, 0.29f);
    } else if (wolf) {
      pick(97, 0.37f);
    } else {
      pick(155, 0.3f);
    }
  };
  const GearSlot& r = gear[kRightHand];
  const GearSlot& l = gear[kLeftHand];
  switch (skill) {
    case 6: pick(151, 0.3f); break;
    case 10: pick(154, 0.5f); break;
    case 12: pick(152, 0.4f); break;
    case 14: pick(153, 0.6f); break;
    case 40: pick(73, 0.3f); break;
    case 58: pick(72, 0.25f); break;
    default:
      // Catches skills 19 to 23 before their weapon actions below, because a Stormwolf rider plays
      // 97 for them.
      if (wolf && in(skill, 19, 23)) {
        pick(97, 0.37f);
        break;
      }
      switch (skill) {
        case 18: pick(186, 0.32f); break;
        case 19: pick(60, 0.3f); break;
        case 20: pick(61, 0.3f); break;
        case 21: pick(62, 0.27f); break;
        case 22: pick(63, 0.3f); break;
        case 23: pick(64, 0.24f); break;
        // b is fixed at 0, so these skills repeat the first swing for the gear.
        case 24: case 51: case 52: pick(attack_action_for_gear(class_number, gear, peaceful, 0), 0.3f); break;
        case 41: case 55: pick(65, 0.24f); break;
        case 42: pick(66, 0.38f); break;
        case 43: pick(71, 0.25f); break;
        case 47: wolf ? pick(99, 0.25f) : pick(70, 0.3f); break;
        case 48: pick(67, 0.34f); break;
        case 49: pick(map == 8 || map == 10 ? 69 : 68, 0.3f); break;
        case 56: pick(145, 0.25f); break;
        case 57: pick(136, 0.4f); break;
        case 60: case 61: case 66: case 74: case 78: pick(!mounted ? 80 : wolf ? 92 : 82, 0.25f); break;
        case 62: pick(87, 0.3f); break;
        case 63: pick(!mounted ? 81 : wolf ? 94 : 83, 0.3f); break;
        case 64: pick(!mounted ? 146 : zavu ? 86 : wolf ? 97 : 146, 0.3f); break;
        case 65: pick(!mounted ? 152 : zavu ? 85 : wolf ? 95 : 152, 0.4f); break;
        case 73: pick(138, 0.2f); break;
        case 76:
          if (!r.present()) pick(l.present() ? 105 : 102, 0.3f);
          else pick(l.present() ? 103 : 104, 0.3f);
          break;
        case 77:
          if (!mounted) pick(228, 0.32f);
          else others();
          break;
        default: others(); break;
      }
  }
  // The factor given to pick counts only when action_speed has no entry for the action: skill 18
  // plays 186 at 25 * 0.32 = 8, while the speed of skill 41's action 65 follows a.
  if (const auto own = action_speed(action, a, m)) return {action, *own};
  float offset = 0.0f;
  if (action == 136 || action == 137 || action == 138 || action == 145) {
    offset = action_speed(39, a, m).value_or(6.25f) - 6.25f;
  } else if (action == 85 || action == 86) {
    offset = action_speed(146, a, m).value_or(7.25f) - 7.25f;
  }
  return {action, 25.0f * factor + offset};
}

bool action_at_last_frame(const assets::Animated& model, bool held) {
  if (held) return false;
  // The key span counts one key less for an action the model's data marks as looping, whether or
  // not it is played looping now.
  return model.frame >= static_cast<float>(key_span(model)) - 1.0f;
}

std::uint32_t hand_reach(const GearLook& gear, bool long_reach_tier) {
  auto ranged = [](const GearSlot& s) { return s.present() && shooting_weapon(s.group, s.index); };
  if (ranged(gear[kRightHand]) || ranged(gear[kLeftHand])) return long_reach_tier ? 8 : 6;
  return 1;
}

float monster_placement(std::uint16_t c) {
  if (c == 216) return 200.0f;
  if (c == 242 || c == 259) return 140.0f;
  if (c == 408) return 240.0f;
  if (c == 450) return 170.0f;
  if (c == 567) return 145.0f;
  if (in(c, 205, 209)) return -10.0f;
  return 0.0f;
}

bool is_castle_map(std::uint16_t map) { return in(map, 18, 23) || map == 53; }
bool is_event_map(std::uint16_t map) { return in(map, 11, 17) || map == 52 || is_castle_map(map); }

bool weapons_on_back(bool safe, std::uint64_t action, std::uint16_t map) {
  // Event maps override every reason to carry the weapons on the back. Actions 187 to 218 take in
  // the gestures of gesture_for that do not loop, apart from 228.
  const bool war_walk = war_map(map) && (action == 24 || action == 33);
  return (safe || in(action, 187, 218) || war_walk) && !is_event_map(map);
}

GearLook castle_costume(const GearLook& gear, std::int32_t class_number) {
  GearLook costume = gear;
  // With wings and pet cleared, motion_set_for_gear takes neither its mounted nor its winged
  // branch. The left hand is emptied for all, then filled again for the classes that carry a pair.
  costume[kWings] = GearSlot{};
  costume[kPet] = GearSlot{};
  costume[kLeftHand] = GearSlot{};
  if (class_number == 3) {
    costume[kRightHand] = GearSlot{19, 4, 0, 0, 0};
  } else if (class_number == 1) {
    costume[kRightHand] = GearSlot{5, 5, 0, 0, 0};
  } else {
    costume[kRightHand] = GearSlot{16, 0, 0, 0, 0};
    costume[kLeftHand] = GearSlot{16, 0, 0, 0, 0};
  }
  return costume;
}

}  // namespace orv::actors
