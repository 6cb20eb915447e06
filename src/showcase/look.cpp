/*
 * Rolls a random outfit for a class from the item definitions. showcase_pose fills the armour
 * pieces, then the hands, then the wings; for each it gathers the items the CandidateRule allows,
 * picks one and rolls its level and excellent flag. The caller's random state runs through every
 * step, so adding, removing or reordering a draw changes the later results for the same seed.
 */
#include "showcase/look.hpp"

#include "items/item_def.hpp"
#include "items/item_models.hpp"
#include "shell/content.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace orv::showcase {
namespace {

using Candidate = std::pair<std::uint8_t, std::uint16_t>;  // group, index

std::vector<Candidate> candidates(CandidateRule rule, std::uint8_t cls, std::uint8_t group, std::uint16_t last) {
  std::vector<Candidate> out;
  for (std::uint16_t i = 0; i <= last; ++i) {
    if (rule(group, i, cls)) out.emplace_back(group, i);
  }
  return out;
}

// The list must not be empty: size() - 1 would wrap and the index would run past the end, so
// callers check first. With 3 entries a draw of 0.5 gives floor(1.5) = 1.
template <class T>
const T& pick(const std::vector<T>& list, std::uint32_t& state) {
  const float r = draw(state);
  const auto at = static_cast<std::size_t>(std::floor(static_cast<float>(list.size()) * r));
  return list[std::min(at, list.size() - 1)];
}

// Level then the excellent flag, one draw each.
LookSlot worn(std::uint8_t group, std::uint16_t index, std::uint32_t& state) {
  LookSlot slot;
  slot.group = group;
  slot.index = index;
  // A draw of 0.5 gives level 7; the highest draw, 0.9999, gives 13.
  slot.level = static_cast<std::uint8_t>(std::min(static_cast<int>(std::floor(14.0f * draw(state))), 13));
  slot.excellent = draw(state) < 0.2f ? 1 : 0;
  return slot;
}

bool crossbow(std::uint16_t i) { return (i >= 8 && i <= 14) || i == 16 || i == 18 || i == 19; }

}  // namespace

// The state must not be zero, because the shifts and xors would leave it zero and every draw would
// return 0.
float draw(std::uint32_t& x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return static_cast<float>(x % 10000) / 10000.0f;
}

bool item_candidate(std::uint8_t group, std::uint16_t index, std::uint8_t cls) {
  // Must come before the class lookup below, which indexes with cls - 1.
  if (cls < 1 || cls > 7) return false;
  if (!items::item_model_file(group, index)) return false;
  if (!shell::content_enabled(shell::item_content_tier(group, index))) return false;
  const auto def = items::item_def(group, index);
  return def && def->classes[cls - 1] != 0;
}

bool two_handed(std::uint8_t group, std::uint16_t index) {
  const auto def = items::item_def(group, index);
  return def && def->two_handed;
}

GearLook showcase_pose(std::uint8_t cls, std::uint32_t& state, CandidateRule rule) {
  GearLook look;

  std::optional<std::uint16_t> set;
  if (draw(state) < 0.33f) {
    const auto armours = candidates(rule, cls, 8, 63);
    // Only the index is kept: the pieces of a set share one index across groups 7 to 11.
    if (!armours.empty()) set = pick(armours, state).second;
  }
  constexpr std::pair<std::size_t, std::uint8_t> kPieces[] = {{2, 7}, {3, 8}, {4, 9}, {5, 10}, {6, 11}};
  for (const auto& [slot, group] : kPieces) {
    // Drawn even when a set was chosen, so both paths use up one number here.
    const float r = draw(state);
    if (set) {
      // A piece the rule refuses leaves its slot empty instead of being replaced from another set.
      if (rule(group, *set, cls)) look.slots[slot] = worn(group, *set, state);
      continue;
    }
    if (r < 0.2f) continue;
    const auto list = candidates(rule, cls, group, 63);
    if (list.empty()) continue;
    const Candidate c = pick(list, state);
    look.slots[slot] = worn(c.first, c.second, state);
  }

  std::vector<std::uint8_t> groups;
  if (cls == 1) {
    groups = {5};
  } else if (cls == 3 && draw(state) < 0.75f) {
    groups = {4};
  } else {
    groups = {0, 1, 2, 3, 4, 5};
  }
  std::vector<Candidate> weapons;
  for (std::uint8_t g : groups) {
    const auto list = candidates(rule, cls, g, 63);
    weapons.insert(weapons.end(), list.begin(), list.end());
  }
  if (!weapons.empty()) {
    const auto [g, i] = pick(weapons, state);
    const LookSlot right = worn(g, i, state);
    if (g == 4 && crossbow(i)) {
      look.slots[0] = right;
      look.slots[1] = worn(4, 7, state);
    } else if (g == 4) {
      look.slots[0] = right;
      look.slots[0].index = 15;  // arrows in the right hand, the bow in the left
      // The bow rolls its own level and flag, while the arrows keep the first roll.
      look.slots[1] = worn(4, i, state);
    } else {
      look.slots[0] = right;
      // A two-handed weapon stops the test early, so no shield draw is taken for it.
      if (!two_handed(g, i) && draw(state) < 0.5f) {
        const auto shields = candidates(rule, cls, 6, 63);
        if (!shields.empty()) {
          const Candidate s = pick(shields, state);
          look.slots[1] = worn(s.first, s.second, state);
        }
      }
    }
  }

  if (draw(state) < 0.45f) {
    std::vector<Candidate> wings = candidates(rule, cls, 12, 6);
    if (rule(13, 30, cls)) wings.emplace_back(13, 30);
    if (!wings.empty()) {
      const Candidate w = pick(wings, state);
      look.slots[7] = worn(w.first, w.second, state);
    }
  }
  return look;
}

}  // namespace orv::showcase
