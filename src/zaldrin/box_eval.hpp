#pragma once
// What the mix box amounts to before the server is asked: the exact recipe with its success rate
// and pelk cost, and the recipe the box seems to be building with the state of each ingredient.
// A pure function of the box items and the recipe table; the window and the mix button share it,
// so both show the same numbers.
#include "items/item.hpp"
#include "zaldrin/recipe_table.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace orv::zaldrin {

// The variables a rate formula may name.
struct RateVars {
  float max_rate = 0.0f;      // 32
  float all = 0.0f;           // 33
  float first_wings = 0.0f;   // 34
  float excellent = 0.0f;     // 35
  float gear = 0.0f;          // 36
  float ancient = 0.0f;       // 37
  float first_level = 0.0f;   // 38
  float not_jewels = 0.0f;    // 39
  float luck = 0.0f;          // 64
};

struct FormulaValue {
  float value = 0.0f;
  std::size_t end = 0;  // where the evaluation stopped
};

// Operations: 0 number, 1 plus, 2 minus, 3 times, 4 divide, 5 "(", 6 ")", 7 truncation toward
// zero of the bracket that follows, 32..39 and 64 variables; any other reads as 0. Usual
// precedence, left to right; a factor right after another replaces it.
FormulaValue eval_rate_formula(std::span<const RateToken> tokens, std::size_t at, const RateVars& vars);

// A formula value as a whole percent: truncated, NaN 0, saturated at the i32 range.
std::int32_t rate_to_int(float value);

// The box after merging equal items.
struct MixBoxLine {
  std::int64_t value = 0;
  std::int32_t code = 0, level = 0, option_value = 0, durability = 0, flags = 0, count = 0, remaining = 0;
  std::uint8_t harmony_kind = 0, harmony_level = 0;
  bool luck = false, is_gear = false, is_first_wings = false, stack_counted = false;
};

struct MixEval {
  bool found = false;
  std::size_t recipe = 0;
  bool has_closest = false;
  std::size_t closest = 0;
  std::vector<std::uint8_t> states;  // per rule of the closest: 0 missing, 1 optional or partly, 2 done
  std::int32_t first_code = 0, first_level = 0;
  std::int32_t rate = 0;   // at most 100; may be negative
  std::uint64_t cost = 0;  // pelk; never from a negative rate
};

// The lookups the evaluation needs, swappable in tests.
struct EvalLookups {
  std::int64_t (*value_of)(const items::Item&) = nullptr;          // the buying value
  std::int32_t (*def_level)(std::uint8_t group, std::uint16_t index) = nullptr;  // -1 unknown kind
  std::int64_t (*harmony_cost)(std::size_t row, std::uint8_t level) = nullptr;   // -1 no such row
};
// The running client's lookups: the item value rules, the item definitions and the harmony table.
const EvalLookups& default_lookups();

std::vector<MixBoxLine> mix_box_lines(std::span<const items::Item> items, const EvalLookups& lookups);

MixEval evaluate_mix_box(const MixTable& table, std::uint8_t group, std::span<const items::Item> items,
                         std::int32_t rate_bonus, const EvalLookups& lookups = default_lookups());

// With the charm (group 14 index 53) in the box, the box without it at +10 when that makes a
// recipe of a kind the charm helps; otherwise the whole box at +0.
MixEval evaluate_mix_box_with_charm(const MixTable& table, std::uint8_t group, std::span<const items::Item> items,
                                    const EvalLookups& lookups = default_lookups());

// Cost plus the zaldrin tax, rounded down; 64-bit so large costs neither wrap nor disagree between
// the button's check and the window's line.
std::uint64_t mix_total_cost(std::uint64_t cost, std::uint32_t tax_percent);

}  // namespace orv::zaldrin
