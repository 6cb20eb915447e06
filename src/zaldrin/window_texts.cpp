/*
 * Words and places the texts of the mix window from a recipe table and the evaluation of the box.
 * The main function collects coloured lines, wraps them to one width and gives them their y
 * afterwards, since the spacing depends on how many there are: a first block for title, rate and
 * cost, a second for the closest recipe's rules and the description. The ingredient wording it
 * uses is a function of its own, as are the noun for a machine group and that group's standing
 * notes. No state is kept between calls.
 */
#include "zaldrin/window_texts.hpp"

#include "canvas/text_metrics.hpp"
#include "item_info/game_text.hpp"
#include "items/item_names.hpp"
#include "windows/items/item_value.hpp"
#include "zaldrin/mix_flow.hpp"

#include <algorithm>
#include <cmath>

namespace orv::zaldrin {
namespace {

using item_info::game_text;
using item_info::game_text_fmt;
constexpr float kWrapWidth = 158.0f;

std::string kind_name(std::int32_t code, std::int32_t level) {
  items::Item item;
  // The code is group x 512 + index: 7181 gives group 14, index 13. The level is held to 0..15
  // because a rule's bound can be as high as 255.
  item.group = static_cast<std::uint8_t>(code / 512);
  item.index = static_cast<std::uint16_t>(code - 512 * (code / 512));
  item.level = static_cast<std::uint8_t>(std::clamp(level, 0, 15));
  return items::item_name(item);
}

// Kinds whose exact rule is shown without a "+level" suffix.
bool excluded_from_level(std::int32_t group, std::int32_t index) {
  if (group == 12) return index == 11;
  if (group == 13) {
    for (int i : {7, 10, 11, 14, 15, 19, 20, 31})
      if (index == i) return true;
  }
  if (group == 14) {
    for (int i : {7, 11, 21, 23, 24, 25, 26})
      if (index == i) return true;
  }
  return false;
}

// A line that has its text and colour but still waits for its y.
struct Pending {
  std::string text;
  std::uint32_t rgba;
  bool paragraph = false;
};

void add_wrapped(std::vector<Pending>& out, const std::string& text, std::uint32_t rgba, canvas::WrapFont font,
                 bool first_is_paragraph = false) {
  bool first = true;
  std::vector<std::string> pieces = canvas::wrap_text_balanced(text, font, kWrapWidth);
  if (pieces.empty()) pieces.emplace_back();  // a missing text keeps its place
  for (std::string& piece : pieces) {
    // Just the first piece carries the paragraph mark, so the extra space comes before the text
    // and not between its wrapped lines.
    out.push_back({std::move(piece), rgba, first && first_is_paragraph});
    first = false;
  }
}

float round_half_away(float v) { return std::round(v); }

}  // namespace

std::string mix_kind_noun(std::uint8_t group) {
  switch (group) {
    case 4: return game_text(1212);
    case 5:
    case 7: {
      std::string t = game_text(2066);
      while (!t.empty() && t.back() == '.') t.pop_back();
      return t;
    }
    case 6: return game_text(2062);
    default: return game_text(591);
  }
}

std::string mix_rule_text(const MixSource& r) {
  const std::int32_t group = r.code_min / 512, index = r.code_min - 512 * group;
  // Exact means a single item code, with level and option each either one value or fully open
  // (0..255). Any other rule is worded as a range below.
  const bool exact = r.code_min == r.code_max &&
                     (r.level_min == r.level_max || (r.level_min == 0 && r.level_max == 255)) &&
                     (r.option_min == r.option_max || (r.option_min == 0 && r.option_max == 255));
  std::string text;
  if (exact) {
    text = kind_name(r.code_min, r.level_min);
    items::Item kind;
    kind.group = static_cast<std::uint8_t>(group);
    kind.index = static_cast<std::uint16_t>(index);
    // A fully open level range starts at 0 and so gets no suffix; neither do kinds with a special
    // name or on the exclusion list.
    if (r.level_min > 0 && r.level_min == r.level_max && !items::special_item_name(kind, text) &&
        !excluded_from_level(group, index))
      text += " +" + std::to_string(r.level_min);
  } else {
    // The first match wins: the level 380 flag, then certain code spans, then the name of the
    // lowest code at level 0.
    if (r.flags & kFlagLevel380) text = game_text(2335);
    else if (r.code_min != 0) {
      // In groups and indices: from group 6 up to group 11 here, then indices 3..6 of group 12
      // (6147..6150), then its indices 0..2 (6144..6146).
      if (r.code_min >= 3072 && r.code_min <= 3583 && r.code_max >= 5632 && r.code_max <= 6143) text = game_text(2338);
      else if (r.code_min == 6147 && r.code_max == 6150) text = game_text(2348);
      else if (r.code_min == 6144 && r.code_max == 6146) text = game_text(2339);
      else if (r.code_min == r.code_max && ((index == 6 && (group == 2 || group == 4)) || (group == 5 && index == 7)))
        text = game_text(2340);
      else text = kind_name(r.code_min, 0);
    } else {
      // With an open lower end, the group of the upper end decides: 6143 / 512 is 11.
      const std::int32_t g = r.code_max / 512;
      if (g == 11 || g == 13) text = game_text(2336);
      else if (g == 5) text = game_text(2337);
      else text = kind_name(0, 0);
    }
    // Level 7..7 gives "+7", 4..6 gives "+4~6", 0..0 gives "+0"; 9..255 and 0..5 give one number
    // followed by text 2341 or 2342. The range 0..255 adds nothing.
    const std::int32_t a = r.level_min, b = r.level_max;
    if (a != 0 && a == b) text += " +" + std::to_string(a);
    else if (a != 0 && b == 255) text += " +" + std::to_string(a) + " " + game_text(2341);
    else if (a != 0) text += " +" + std::to_string(a) + "~" + std::to_string(b);
    else if (b == 0) text += " +0";
    else if (b != 255) text += " +" + std::to_string(b) + " " + game_text(2342);
    const std::int32_t c = r.option_min, d = r.option_max;
    const std::string o = game_text(2343);
    // Same scheme as the level, with the open range tested up front so that 0..0 still prints
    // "+0".
    if (!(c == 0 && d == 255)) {
      if (c == d) text += " " + o + "+" + std::to_string(c);
      else if (c != 0 && d != 255) text += " " + o + "+" + std::to_string(c) + "~" + std::to_string(d);
      else if (c != 0) text += " " + o + "+" + std::to_string(c) + " " + game_text(2341);
      else text += " " + o + "+" + std::to_string(d) + " " + game_text(2342);
    }
  }
  // Durability is shown when it is one fixed value; a range is left out.
  if (r.durability_min == r.durability_max) text += "(" + std::to_string(r.durability_min) + ")";
  const std::int32_t e = r.count_min, f = r.count_max;
  const std::string q = game_text(2345);
  if (e == 0 && f == 255) text += " (" + game_text(2344) + ")";
  else if (e == f) text += " " + std::to_string(e) + " " + q;
  else if (e != 0 && f == 255) text += " " + std::to_string(e) + " " + q + " " + game_text(2341);
  else if (e != 0) text += " " + std::to_string(e) + "~" + std::to_string(f) + " " + q;
  else text += " " + std::to_string(f) + " " + q + " " + game_text(2342);
  // Each prefix goes in front of the one before, so a rule with all three flags reads harmony,
  // ancient, excellent, then the item.
  if (r.flags & kFlagExcellent) text = game_text(620) + " " + text;
  if (r.flags & kFlagAncient) text = game_text(1089) + " " + text;
  if (r.flags & kFlagHarmony) text = game_text(1550) + " " + text;
  return text;
}

std::vector<MixLine> mix_window_lines(const MixTable& table, std::uint8_t group, const MixEval& eval, bool box_empty,
                                      std::uint32_t tax_percent, const std::string& noun, std::uint8_t bonus) {
  const auto bold = canvas::WrapFont::Bold;
  std::vector<Pending> one;
  // eval.recipe is used as an index just where found is set, and eval.closest just where
  // has_closest is set; both must then lie inside the table.
  if (eval.found)
    for (const std::string& line : recipe_title(table[eval.recipe], eval.first_code)) add_wrapped(one, line, kMixYellow, bold);
  else add_wrapped(one, group <= 2 ? game_text(601) : game_text_fmt(1213, {noun}), kMixRed, bold);
  // Group 6 shows no rate, and groups 5 and 7 show no cost.
  if (group != 6) {
    const std::string t = game_text_fmt(584, {noun, eval.rate});
    if (bonus != 0 && eval.found && table[eval.recipe].option_kind == 'F')
      add_wrapped(one, t + " + " + std::to_string(bonus) + "%", kMixYellow, bold);
    else add_wrapped(one, t, kMixLightBlue, bold);
  }
  if (group != 5 && group != 7) {
    const std::uint64_t total = mix_total_cost(eval.cost, tax_percent);
    const std::uint32_t n = eval.found && table[eval.recipe].cost_kind == 'C' ? 1636 : 1622;
    const std::string t = game_text_fmt(n, {windows::thousands_text(total), windows::thousands_text(eval.cost)});
    const std::size_t cut = t.find('(');
    // A cost line that is too wide is cut before its bracket, so the bracketed part starts a line
    // of its own instead of being split wherever the wrap falls.
    if (cut != std::string::npos && canvas::text_width(t, bold) > kWrapWidth) {
      add_wrapped(one, t.substr(0, cut), kMixLightBlue, bold);
      add_wrapped(one, t.substr(cut), kMixLightBlue, bold);
    } else {
      add_wrapped(one, t, kMixLightBlue, bold);
    }
  }
  std::vector<MixLine> out;
  const float n1 = static_cast<float>(one.size());
  const float gap = std::max(1.0f, (67.0f - 11.0f * n1) / (n1 + 1.0f));
  for (std::size_t i = 0; i < one.size(); ++i)
    out.push_back({std::move(one[i].text), one[i].rgba, round_half_away(41.0f + gap + static_cast<float>(i) * (gap + 11.0f))});

  std::vector<Pending> two;
  // When a recipe is found, a closest one gets no heading, but its rules are still listed.
  if (eval.has_closest && !eval.found) {
    add_wrapped(two, game_text_fmt(2334, {recipe_title_line(table[eval.closest])}), kMixLightGrey, bold);
  } else if (!eval.has_closest && box_empty) {
    add_wrapped(two, game_text(2346), kMixRed, bold);
  } else if (!eval.has_closest) {
    two.push_back({game_text_fmt(2334, {" "}), kMixRed});
    two.push_back({game_text(601), kMixRed});
  }
  if (eval.has_closest) {
    const MixRecipe& r = table[eval.closest];
    // Bounded by both lists, so a rule without a state is not shown.
    for (std::size_t i = 0; i < r.sources.size() && i < eval.states.size(); ++i) {
      const std::uint32_t colour = eval.states[i] == 0 ? kMixRed : eval.states[i] == 1 ? kMixLightBlue : kMixYellow;
      add_wrapped(two, mix_rule_text(r.sources[i]), colour, bold);
    }
  }
  const std::uint32_t* numbers = eval.found ? table[eval.recipe].desc_texts
                                 : eval.has_closest ? table[eval.closest].hint_texts
                                                    : nullptr;
  if (numbers) {
    std::string desc;
    for (int i = 0; i < 3; ++i) {
      // Zero marks an unused text number.
      if (numbers[i] == 0) continue;
      if (!desc.empty()) desc += ' ';
      desc += game_text(numbers[i]);
    }
    // Game texts may be blank, so the joined text is trimmed, and one of nothing but white space
    // adds no line.
    const auto first = desc.find_first_not_of(" \t\r\n");
    const auto last = desc.find_last_not_of(" \t\r\n");
    if (first != std::string::npos) add_wrapped(two, desc.substr(first, last - first + 1), kMixRed, bold, true);
  }
  const std::size_t n2 = two.size();
  std::size_t paragraphs = 0;
  // Starts at 1 because the first line has nothing above it to be set apart from.
  for (std::size_t i = 1; i < n2; ++i) paragraphs += two[i].paragraph ? 1 : 0;
  // The step is at most 15 and shrinks to fit 164. Twelve lines with one paragraph give floor(157
  // / 11) = 14, so the last y is 201 + 11 x 14 + 7 = 362, within 365. Fewer than two lines would
  // divide by zero or less.
  const float spacing = n2 < 2 ? 15.0f
                               : std::min(15.0f, std::floor((164.0f - 7.0f * static_cast<float>(paragraphs)) /
                                                            static_cast<float>(n2 - 1)));
  float y = 201.0f;
  for (std::size_t i = 0; i < n2; ++i) {
    if (i > 0) y += spacing + (two[i].paragraph ? 7.0f : 0.0f);
    out.push_back({std::move(two[i].text), two[i].rgba, y});
  }
  return out;
}

std::vector<std::pair<std::string, std::uint32_t>> mix_group_notes(std::uint8_t group, const std::string& noun) {
  std::vector<std::pair<std::string, std::uint32_t>> out;
  // Unlike add_wrapped, a text that wraps to no pieces leaves no empty line here.
  auto add = [&](const std::string& text, std::uint32_t rgba) {
    for (std::string& piece : canvas::wrap_text_balanced(text, canvas::WrapFont::Regular, kWrapWidth))
      out.emplace_back(std::move(piece), rgba);
  };
  // Groups other than 5, 6 and 7 have no notes and return an empty list.
  if (group == 5) {
    add(game_text(2220), kMixWhite);
    add(game_text(2221), kMixWhite);
    add(game_text_fmt(2084, {noun, game_text(2082)}), kMixWhite);
    add(game_text(2098), kMixWhite);
    add(game_text(2222), kMixPureRed);
  } else if (group == 6) {
    for (std::uint32_t n : {2102u, 2103u, 2104u, 2088u, 2100u, 2101u}) add(game_text(n), kMixWhite);
  } else if (group == 7) {
    for (std::uint32_t n : {2071u, 2095u, 2096u}) add(game_text(n), kMixWhite);
  }
  return out;
}

}  // namespace orv::zaldrin
