/*
 * Turns the items in the mix box into a matched recipe with its rate and cost, and into a nearest
 * recipe with the state of each ingredient. Equal items are first merged into lines;
 * evaluate_mix_box then tries the group's recipes for an exact match, fills the formula variables
 * from the line values, runs the token parser, and scores the same recipes again for the nearest
 * one. Item values, definition levels and harmony costs come in through EvalLookups, and no box
 * data is kept between calls.
 */
#include "zaldrin/box_eval.hpp"

#include "item_info/set_options.hpp"
#include "items/item_def.hpp"
#include "windows/items/item_value.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::zaldrin {
namespace {

// Packs group and index into one number: group 14 index 53 is 7221. harmony_cost gets the group
// back by dividing by 512, which holds while the index stays below 512.
constexpr std::int32_t code_of(std::int32_t group, std::int32_t index) { return group * 512 + index; }
constexpr std::int32_t kCharmCode = code_of(14, 53);
constexpr std::int32_t kChaosJewelCode = code_of(12, 15);

bool is_jewel_code(std::int32_t code) {
  switch (code) {
    case code_of(12, 15): case code_of(12, 30): case code_of(12, 31):
    case code_of(14, 13): case code_of(14, 14): case code_of(14, 16): case code_of(14, 22):
    case code_of(14, 31): case code_of(14, 42):
      return true;
    default: return false;
  }
}

bool is_operator(std::int32_t op) { return op >= 1 && op <= 4; }

// Recursive descent over the tokens: expression adds terms, term multiplies factors, and factor
// reads a number, a variable or a bracket. All of them move the one cursor pos. The tokens and
// variables are only referred to, so they must outlive the parser.
struct Parser {
  std::span<const RateToken> t;
  const RateVars& vars;
  std::size_t pos = 0;

  bool at_end() const { return pos >= t.size(); }

  float variable(std::int32_t op) const {
    switch (op) {
      case 32: return vars.max_rate;
      case 33: return vars.all;
      case 34: return vars.first_wings;
      case 35: return vars.excellent;
      case 36: return vars.gear;
      case 37: return vars.ancient;
      case 38: return vars.first_level;
      case 39: return vars.not_jewels;
      case 64: return vars.luck;
      default: return 0.0f;
    }
  }

  // A missing close bracket is tolerated: the cursor moves only if one is there.
  void skip_close() {
    if (!at_end() && t[pos].op == 6) ++pos;
  }

  // Reads a token without a bounds check, so callers test at_end first. It consumes at least one
  // token, which keeps the loops in term and expression moving forward.
  float factor() {
    const RateToken tok = t[pos++];
    switch (tok.op) {
      case 0: return tok.value;
      case 5: {
        const float v = expression();
        skip_close();
        return v;
      }
      case 7: {
        if (!at_end()) ++pos;  // its open bracket
        const float v = expression();
        skip_close();
        // Truncates toward zero, so a bracket worth 3.5 gives 3 and one worth -3.5 gives -3.
        return std::trunc(v);
      }
      default: return variable(tok.op);
    }
  }

  // Works left to right, so 12 / 4 * 2 gives 6. A plus, minus or close bracket ends the term and
  // is left unread for expression. A division by zero is not stopped here; rate_to_int copes with
  // the infinity or NaN.
  float term() {
    float value = factor();
    while (!at_end()) {
      const std::int32_t op = t[pos].op;
      if (op == 3 || op == 4) {
        ++pos;
        // An operator at the very end has no right side and is dropped; the value so far stands.
        if (at_end()) break;
        const float f = factor();
        value = op == 3 ? value * f : value / f;
      } else if (op == 1 || op == 2 || op == 6) {
        break;
      } else {
        value = factor();  // two factors without an operator: the later one stands
      }
    }
    return value;
  }

  // Stops in front of a close bracket without consuming it, since factor skips it. At the
  // outermost level a surplus close bracket therefore ends the whole evaluation.
  float expression() {
    float sum = 0.0f;
    bool first = true;
    while (!at_end() && t[pos].op != 6) {
      std::int32_t sign = 1;
      if (t[pos].op == 1 || t[pos].op == 2) {
        sign = t[pos].op == 2 ? -1 : 1;
        ++pos;
        if (at_end() || t[pos].op == 6) break;
      } else if (!first && is_operator(t[pos].op)) {
        ++pos;  // a stray times or divide between terms
        continue;
      }
      const float v = term();
      if (first && sign == 1) sum = v;
      else sum += sign > 0 ? v : -v;
      first = false;
    }
    return sum;
  }
};

// Adds in 64 bits and clamps, because a formula value already saturated by rate_to_int would
// overflow when the bonus is added.
std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
  const std::int64_t s = std::int64_t{a} + b;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(s, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A few kinds have a fixed value here that overrides the lookup; the rest use value_of, or count 0
// when none is set.
std::int64_t special_value(const items::Item& item, const EvalLookups& lookups) {
  const std::int32_t code = code_of(item.group, item.index);
  switch (code) {
    case code_of(14, 13): return 100'000;
    case code_of(14, 14): return 70'000;
    case code_of(14, 16): return 0;
    case code_of(14, 22): return 450'000;
    case code_of(12, 15): return 40'000;
    default: return lookups.value_of ? lookups.value_of(item) : 0;
  }
}

bool never_excellent(const items::Item& item) {
  if (item.group == 13 && item.index == 30) return true;
  if (item.group != 12) return false;
  const auto i = item.index;
  return i <= 6 || (i >= 36 && i <= 43) || i == 49 || i == 50;
}

// Only the low six excellent bits count, and not for the kinds never_excellent names. An unknown
// definition level of -1 stays below 380 and sets nothing.
std::int32_t item_flags(const items::Item& item, const EvalLookups& lookups) {
  std::int32_t flags = 0;
  if ((item.excellent & 0x3F) != 0 && !never_excellent(item)) flags |= kFlagExcellent;
  if (lookups.def_level && lookups.def_level(item.group, item.index) >= 380) flags |= kFlagLevel380;
  if (item.ancient_set != 0) flags |= kFlagAncient;
  if (item.harmony_kind != 0) flags |= kFlagHarmony;
  return flags;
}

bool in(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

// All ranges are inclusive. Each required flag must be on the line, but further flags do no harm:
// required 1 accepts a line with 3, while required 3 rejects a line with 1. Counts are left to the
// callers.
bool fits_ranges(const MixSource& s, const MixBoxLine& l) {
  const std::uint32_t required = s.flags & 0x1F;
  return in(l.code, s.code_min, s.code_max) && in(l.level, s.level_min, s.level_max) &&
         in(l.durability, s.durability_min, s.durability_max) && in(l.option_value, s.option_min, s.option_max) &&
         (required & ~static_cast<std::uint32_t>(l.flags)) == 0;
}

struct ExactMatch {
  bool ok = false;
  std::int32_t first_code = 0, first_level = 0;
};

// Rules take lines greedily in recipe order, and only whole lines. With count_max 5 and two
// fitting lines of 3, the first is taken and the second would make 6, so it is left for a later
// rule. The remaining counts are reset at the start, so the same lines can be tried against each
// candidate.
ExactMatch match_exact(const MixRecipe& r, std::vector<MixBoxLine>& lines) {
  ExactMatch m;
  for (MixBoxLine& l : lines) l.remaining = l.count;
  for (std::size_t i = 0; i < r.sources.size(); ++i) {
    const MixSource& s = r.sources[i];
    std::int64_t taken = 0;
    bool matched = false;
    for (MixBoxLine& l : lines) {
      if (!fits_ranges(s, l) || l.remaining <= 0 || s.count_max < taken + l.remaining) continue;
      taken += l.remaining;
      l.remaining = 0;
      matched = true;
      // If the first rule takes several lines, the last one taken supplies the code and level.
      if (i == 0) {
        m.first_code = l.code;
        m.first_level = l.level;
      }
    }
    if ((!matched && s.count_min > 0) || taken < s.count_min) return {};
  }
  // An item no rule has taken spoils the match, so the box must hold nothing beyond the recipe.
  for (const MixBoxLine& l : lines) {
    if (l.remaining > 0) return {};
  }
  m.ok = true;
  return m;
}

// The first line alone decides the cost. Its group picks the starting row and its one-based
// harmony kind the offset: group 7 with kind 3 reads row 20 + 3 - 1 = 22. Levels above 13 read as
// 13, and a missing row costs 0.
std::uint64_t harmony_cost(std::span<const MixBoxLine> lines, const EvalLookups& lookups) {
  if (lines.empty() || !lookups.harmony_cost) return 0;
  const MixBoxLine& first = lines.front();
  const std::int32_t group = first.code / 512;
  std::size_t base = 0;
  if (group <= 4) base = 0;
  else if (group == 5) base = 10;
  else if (group <= 11) base = 20;
  else return 0;
  if (first.harmony_kind == 0) return 0;
  const std::int64_t v = lookups.harmony_cost(base + first.harmony_kind - 1, std::min<std::uint8_t>(first.harmony_level, 13));
  return v > 0 ? static_cast<std::uint64_t>(v) : 0;
}

std::int64_t value_of_item(const items::Item& item) { return windows::item_value(item, windows::ValueMode::Full); }

std::int32_t def_level_of(std::uint8_t group, std::uint16_t index) {
  const auto def = items::item_def(group, index);
  return def ? def->level : -1;
}

std::int64_t harmony_table_cost(std::size_t row, std::uint8_t level) {
  const auto& table = item_info::harmony_option_table();
  if (row >= table.size() || !table[row] || level >= table[row]->values.size()) return -1;
  return table[row]->values[level];
}

}  // namespace

FormulaValue eval_rate_formula(std::span<const RateToken> tokens, std::size_t at, const RateVars& vars) {
  Parser p{tokens, vars, std::min(at, tokens.size())};
  const float v = p.expression();
  return {v, p.pos};
}

std::int32_t rate_to_int(float value) {
  // The range tests must come before the cast, since converting NaN or an out-of-range float to an
  // integer is undefined.
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (value < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

const EvalLookups& default_lookups() {
  static const EvalLookups lookups{value_of_item, def_level_of, harmony_table_cost};
  return lookups;
}

std::vector<MixBoxLine> mix_box_lines(std::span<const items::Item> items, const EvalLookups& lookups) {
  std::vector<MixBoxLine> lines;
  for (const items::Item& item : items) {
    MixBoxLine n;
    n.code = code_of(item.group, item.index);
    n.level = item.level;
    n.option_value = item.option * (item.group == 6 ? 5 : 4);
    n.durability = item.durability;
    n.flags = item_flags(item, lookups);
    n.stack_counted = item.group == 14 && (item.index == 3 || item.index == 38 || item.index == 39);
    n.value = special_value(item, lookups);
    // For stack-counted kinds the durability is the number of pieces, so stacks of 3 and 4 merge
    // into one line with count 7.
    n.count = n.stack_counted ? item.durability : 1;
    auto same = std::find_if(lines.begin(), lines.end(), [&](const MixBoxLine& l) {
      return l.code == n.code && l.level == n.level && l.option_value == n.option_value && l.flags == n.flags &&
             (l.stack_counted || l.durability == n.durability);
    });
    if (same != lines.end()) {
      same->value += n.value;
      same->count += n.count;
      continue;
    }
    // Set after the merge test, so a merged line keeps the harmony and luck of the item that
    // started it.
    n.harmony_kind = item.harmony_kind;
    n.harmony_level = item.harmony_level;
    n.luck = item.luck;
    n.is_gear = item.group < 12;
    n.is_first_wings = item.group == 12 && (item.index <= 2 || item.index == 41);
    lines.push_back(n);
  }
  return lines;
}

MixEval evaluate_mix_box(const MixTable& table, std::uint8_t group, std::span<const items::Item> items,
                         std::int32_t rate_bonus, const EvalLookups& lookups) {
  MixEval out;
  const std::vector<std::size_t> candidates = recipes_of_group(table, group);
  std::vector<MixBoxLine> lines = mix_box_lines(items, lookups);

  // The first exact match in candidate order wins.
  for (std::size_t c : candidates) {
    const ExactMatch m = match_exact(table[c], lines);
    if (!m.ok) continue;
    out.found = true;
    out.recipe = c;
    out.first_code = m.first_code;
    out.first_level = m.first_level;
    break;
  }

  if (out.found) {
    const MixRecipe& r = table[out.recipe];
    RateVars vars;
    vars.max_rate = static_cast<float>(r.max_rate);
    vars.first_level = static_cast<float>(out.first_level);
    std::int64_t all = 0, wings = 0, exc = 0, gear = 0, anc = 0, plain = 0;
    // The sums overlap on purpose of the formula variables: an excellent item of group 0 counts in
    // all, excellent, gear and not_jewels. Luck is a flat 25 however many lines have it.
    for (const MixBoxLine& l : lines) {
      all += l.value;
      if (l.is_first_wings) wings += l.value;
      if (l.flags & kFlagExcellent) exc += l.value;
      if (l.is_gear) gear += l.value;
      if (l.flags & kFlagAncient) anc += l.value;
      if (!is_jewel_code(l.code)) plain += l.value;
      if (l.luck) vars.luck = 25.0f;
    }
    vars.all = static_cast<float>(all);
    vars.first_wings = static_cast<float>(wings);
    vars.excellent = static_cast<float>(exc);
    vars.gear = static_cast<float>(gear);
    vars.ancient = static_cast<float>(anc);
    vars.not_jewels = static_cast<float>(plain);
    const std::int32_t formula = rate_to_int(eval_rate_formula(r.tokens, 0, vars).value);
    // The bonus is added before the caps, so formula 85 with bonus 10 and max_rate 90 gives 90.
    out.rate = std::min({saturating_add(formula, rate_bonus), r.max_rate, 100});
    switch (r.cost_kind) {
      // Kind B charges per percent of the final rate, bonus included: rate 60 at pelk 1000 costs
      // 60000. The rate is raised to 0 before the cast, as a negative one would wrap to a huge
      // unsigned number.
      case 'B': out.cost = static_cast<std::uint64_t>(std::max(out.rate, 0)) * r.pelk; break;
      case 'D': out.cost = harmony_cost(lines, lookups); break;
      default: out.cost = r.pelk; break;
    }
  }

  // The recipe the box is closest to, for the window.
  std::vector<std::int64_t> best_need;
  std::int64_t best_score = 0;
  // Unlike match_exact, this pass does not demand minimum counts, so a half-filled box can still
  // point to a recipe.
  for (std::size_t c : candidates) {
    const MixRecipe& r = table[c];
    std::vector<std::int64_t> need(r.sources.size());
    std::vector<std::int64_t> remaining(lines.size());
    for (std::size_t i = 0; i < need.size(); ++i) need[i] = r.sources[i].count_max;
    for (std::size_t l = 0; l < lines.size(); ++l) remaining[l] = lines[l].count;
    std::int64_t score = 0;
    for (std::size_t i = 0; i < r.sources.size(); ++i) {
      const MixSource& s = r.sources[i];
      for (std::size_t l = 0; l < lines.size(); ++l) {
        if (!fits_ranges(s, lines[l]) || remaining[l] <= 0) continue;
        const bool whole = s.count_max >= remaining[l];
        // A line taken whole by the first rule weighs 10 and by the second 5, so the leading
        // ingredients decide. The kChaosJewelCode kind adds just 1 wherever it fits.
        if (lines[l].code == kChaosJewelCode) score += 1;
        else if (i < 2 && whole) score += i == 0 ? 10 : 5;
        else score += whole ? 3 : 1;
        // Both numbers may fall below zero, which means satisfied or used up. With count_max 10, a
        // line of 4 leaves need 6 and remaining -6; a line of 12 leaves 2 over.
        if (need[i] > 0) {
          need[i] -= remaining[l];
          remaining[l] -= s.count_max;
        }
      }
    }
    if (std::any_of(remaining.begin(), remaining.end(), [](std::int64_t v) { return v > 0; })) continue;
    // A score of 1, such as a lone kChaosJewelCode line, is too little to tell several recipes
    // apart.
    if (score == 1 && candidates.size() != 1) score = 0;
    if (score <= 0) continue;
    // On equal scores the earlier recipe stays, unless the later one is the exact match.
    if (!out.has_closest || score > best_score || (score == best_score && out.found && c == out.recipe)) {
      out.has_closest = true;
      out.closest = c;
      best_score = score;
      best_need = std::move(need);
    }
  }
  // An empty box scores 0 everywhere, so a group with a single recipe is filled in here to show
  // its ingredients.
  if (lines.empty() && candidates.size() == 1) {
    out.has_closest = true;
    out.closest = candidates.front();
    best_need.clear();
    for (const MixSource& s : table[out.closest].sources) best_need.push_back(s.count_max);
  }

  if (out.has_closest) {
    const MixRecipe& r = table[out.closest];
    for (std::size_t i = 0; i < r.sources.size(); ++i) {
      const MixSource& s = r.sources[i];
      std::uint8_t state = 0;
      if (lines.empty()) state = s.count_min == 0 ? 1 : 0;
      else if (best_need[i] <= 0) state = 2;
      else if (best_need[i] >= s.count_max) state = s.count_min == 0 ? 1 : 0;
      else state = s.count_min < 2 ? 2 : 1;
      out.states.push_back(state);
    }
  }
  return out;
}

MixEval evaluate_mix_box_with_charm(const MixTable& table, std::uint8_t group, std::span<const items::Item> items,
                                    const EvalLookups& lookups) {
  const auto is_charm = [](const items::Item& i) { return code_of(i.group, i.index) == kCharmCode; };
  if (std::any_of(items.begin(), items.end(), is_charm)) {
    std::vector<items::Item> rest;
    std::copy_if(items.begin(), items.end(), std::back_inserter(rest), [&](const items::Item& i) { return !is_charm(i); });
    // The charm is taken out first because it would otherwise be a leftover line and spoil the
    // match. If the rest makes no recipe of a listed kind, the box is evaluated again with the
    // charm as an ordinary item.
    MixEval e = evaluate_mix_box(table, group, rest, 10, lookups);
    if (e.found) {
      switch (table[e.recipe].kind) {
        case 1: case 3: case 4: case 7: case 11: case 22: case 23: case 24: case 38: case 39: return e;
        default: break;
      }
    }
  }
  return evaluate_mix_box(table, group, items, 0, lookups);
}

// For cost 250 at 3 percent: 250 + 2 * 3 + 50 * 3 / 100 = 257.
std::uint64_t mix_total_cost(std::uint64_t cost, std::uint32_t tax_percent) {
  // Split so the product cannot wrap: (100q + r) * t / 100 = q * t + r * t / 100.
  return cost + (cost / 100) * tax_percent + (cost % 100) * tax_percent / 100;
}

}  // namespace orv::zaldrin
