/*
 * Decides which drops the helper picks up, says why in a short label, and lets environment
 * switches override the pick settings. Item names are compared in one normalised form: item_texts
 * prepares the item's side, item_name_matches the list's, and the result reaches drop_wanted as
 * `named`. drop_wanted tries the broad switches first and the gear rows last; drop_precious and
 * pick_label build on it, so a new pick rule has to be followed through all three.
 */
#include "helper_core/pick_rules.hpp"

#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "items/item_def.hpp"
#include "items/item_names.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/unicode.hpp"
#include "shell/utf8.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace orv::helper {
namespace {

constexpr std::array<const char*, 4> kRowKeys{"helper.weapons", "helper.armour_shields", "helper.wings",
                                              "helper.rings_pendants"};

// Without white space, then in lower case (full Unicode, as the chat search lowers).
std::string normalised(std::string_view text) {
  std::string kept;
  for (char32_t c : shell::to_chars(text)) {
    if (!shell::is_white_space(c)) shell::append_utf8(kept, c);
  }
  return shell::unicode_lower(kept);
}

bool in(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }

}  // namespace

bool is_jewel(const items::Item& item) {
  if (item.group == 12 && item.index == 15) return true;
  if (item.group != 14) return false;
  return item.index == 13 || item.index == 14 || item.index == 16 || item.index == 22 || item.index == 31;
}

// The row number indexes gear_rows and kRowKeys alike, so the three must keep the same order.
// Items 7 and 15 of group 4 are turned away first, since the group test after them would put them
// in row 0. Items without a row can still be picked by the other rules.
std::optional<std::size_t> gear_row_of(const items::Item& item) {
  const std::uint16_t i = item.index;
  if (item.group == 4 && (i == 7 || i == 15)) return std::nullopt;
  if (item.group <= 5) return 0;
  if (item.group <= 11) return 1;
  if (item.group == 12 && (in(i, 0, 6) || in(i, 36, 43) || i == 49 || i == 50)) return 2;
  if (item.group == 13 && i == 30) return 2;
  if (item.group == 13 && (in(i, 8, 10) || i == 12 || i == 13 || in(i, 20, 28) || in(i, 38, 42))) return 3;
  return std::nullopt;
}

// The third text is there only when the item has a definition, so readers must stop at `count`.
ItemTexts item_texts(const items::Item& item, std::string_view title) {
  ItemTexts t;
  t.texts[t.count++] = normalised(items::item_name_suffixes(item).text);
  t.texts[t.count++] = normalised(title);
  if (const auto def = items::item_def(item.group, item.index)) t.texts[t.count++] = normalised(def->name);
  return t;
}

bool item_name_matches(const std::vector<std::string>& names, const ItemTexts& texts) {
  for (const std::string& name : names) {
    const std::string n = normalised(name);
    // An empty string is found in every text, so a blank name would otherwise match every item.
    if (n.empty()) continue;
    // A part of a text is enough: the name "Red Ring" becomes "redring" and is found in "Red Ring
    // +3".
    for (std::size_t i = 0; i < texts.count; ++i)
      if (texts.texts[i].find(n) != std::string::npos) return true;
  }
  return false;
}

// A null item is a drop that is not an item, and pick_pelk alone decides on it once pick_all is
// off. This test must stay ahead of the rules that dereference the item.
bool drop_wanted(const Setup& s, const items::Item* item, bool named) {
  if (s.pick_all) return true;
  if (item == nullptr) return s.pick_pelk;
  const bool by_name = s.pick_named && named;
  if (s.pick_jewels && is_jewel(*item)) return true;
  if (s.pick_ancient && item->ancient_set != 0) return true;
  if (by_name || (s.pick_excellent && items::is_excellent(*item))) return true;
  const auto row = gear_row_of(*item);
  if (!row) return false;
  const GearRow& r = s.gear_rows[*row];
  // The row's flags demand a property and never forbid one: with least 9 and luck set, a +9 item
  // with luck passes whether or not it has skill, while a +8 one or one without luck fails.
  return r.on == 1 && item->level >= r.least && (r.skill != 1 || item->skill) && (r.luck != 1 || item->luck) &&
         (r.option != 1 || item->option != 0);
}

// Without the pet the pick settings play no part: a jewel is precious even with pick_jewels off.
// With the pet out the drop must also be wanted, and a match in the named list then counts as
// worth. A drop that is no item is never precious.
bool drop_precious(const Setup& s, bool pet_out, const items::Item* item, bool named) {
  if (item == nullptr) return false;
  const bool worth = is_jewel(*item) || items::is_excellent(*item) || item->ancient_set != 0;
  if (!pet_out) return worth;
  return drop_wanted(s, item, named) && (worth || (s.pick_named && named));
}

std::string pick_label(const Setup& s, const items::Item* item, bool named) {
  if (s.pick_all) return " [pick all]";
  if (item == nullptr) return s.pick_pelk ? " [pelk]" : "";
  if (s.pick_jewels && is_jewel(*item)) return " [jewel]";
  if (s.pick_ancient && item->ancient_set != 0) return " [ancient]";
  if (s.pick_excellent && items::is_excellent(*item)) return " [excellent]";
  if (s.pick_named && named) return " [named]";
  // The special rules have returned by now, and `named` is passed as false, so a true result here
  // can only come from the gear row. An unwanted drop gets an empty label.
  if (const auto row = gear_row_of(*item); row && drop_wanted(s, item, false))
    return fmt::format(" [row {}]", i18n::tr(kRowKeys[*row]));
  return "";
}

std::string gear_row_text(std::size_t row, const GearRow& r) {
  std::string out = fmt::format("{} +{}", i18n::tr(kRowKeys[row]), r.least);
  if (r.skill) out += " skill";
  if (r.luck) out += " luck";
  if (r.option) out += " option";
  return out;
}

std::string names_text(const std::vector<std::string>& names) {
  std::string out = "[";
  for (std::size_t i = 0; i < names.size(); ++i) out += fmt::format("{}\"{}\"", i ? ", " : "", names[i]);
  return out + "]";
}

std::string pick_summary(const Setup& s) {
  std::string rows;
  for (std::size_t r = 0; r < 4; ++r) {
    if (!s.gear_rows[r].on) continue;
    if (!rows.empty()) rows += ", ";
    rows += gear_row_text(r, s.gear_rows[r]);
  }
  return fmt::format("pick all {}, jewel {} ancient {} exc {} pelk {}, named {} {}, rows [{}]", s.pick_all, s.pick_jewels,
                     s.pick_ancient, s.pick_excellent, s.pick_pelk, s.pick_named, names_text(s.names), rows);
}

// The switches are applied in order over the settings given, and a later one wins: ORV_HELPER_ROWS
// clears all four rows, including what ORV_HELPER_LEAST has just set.
void apply_pick_env(Setup& s) {
  if (shell::env_text("ORV_HELPER_PICK_ALL")) {
    s.pick_all = true;
    ORV_LOG(info, kLog, "helper: pick all near items (ORV_HELPER_PICK_ALL)");
  }
  if (const auto least = shell::env_text("ORV_HELPER_LEAST")) {
    if (const auto n = shell::parse_unsigned<std::uint8_t>(*least)) {
      // Row 3 is left as it was; the first three are switched on with their skill, luck and option
      // demands dropped.
      for (std::size_t r = 0; r < 3; ++r) s.gear_rows[r] = {1, 0, 0, 0, std::min<std::uint8_t>(*n, 15)};
      ORV_LOG(info, kLog, "helper: gear rows least +{} (ORV_HELPER_LEAST), {}", s.gear_rows[0].least, pick_summary(s));
    }
  }
  if (const auto rows = shell::env_text("ORV_HELPER_ROWS")) {
    s.gear_rows = {};
    std::string_view rest = *rows;
    // Each entry reads name:level:flags, the last two being optional: "x:9:sl" sets least 9 with
    // skill and luck on the first row whose translated label starts with x.
    while (true) {
      const std::size_t comma = rest.find(',');
      const std::string_view entry = shell::trim(rest.substr(0, comma));
      const std::size_t c1 = entry.find(':');
      const std::string name = shell::ascii_lower(entry.substr(0, c1));
      std::optional<std::size_t> row;
      // An empty name is kept out because every label starts with it, which would make a stray
      // comma set row 0.
      for (std::size_t r = 0; r < 4 && !name.empty() && !row; ++r)
        if (shell::ascii_lower(i18n::tr(kRowKeys[r])).starts_with(name)) row = r;
      if (row) {
        GearRow g{1, 0, 0, 0, 0};
        if (c1 != std::string_view::npos) {
          const std::string_view after = entry.substr(c1 + 1);
          const std::size_t c2 = after.find(':');
          // A level that does not parse counts as 0, and 20 is cut to 15.
          g.least = std::min<std::uint8_t>(shell::parse_unsigned<std::uint8_t>(after.substr(0, c2)).value_or(0), 15);
          if (c2 != std::string_view::npos) {
            const std::string_view flags = after.substr(c2 + 1).substr(0, after.substr(c2 + 1).find(':'));
            g.skill = flags.find('s') != std::string_view::npos;
            g.luck = flags.find('l') != std::string_view::npos;
            g.option = flags.find('o') != std::string_view::npos;
          }
        }
        // Demands that do not apply to a row are dropped whatever the entry said: rows 1 and 2
        // lose skill, row 3 keeps only option.
        if (*row == 1 || *row == 2) g.skill = 0;
        if (*row == 3) g.skill = g.luck = g.least = 0;
        s.gear_rows[*row] = g;
      }
      // Leaving here, after the last entry is handled, is also what ends the loop: npos + 1 wraps
      // to 0, so the next line would remove nothing.
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    ORV_LOG(info, kLog, "helper: gear rows (ORV_HELPER_ROWS), {}", pick_summary(s));
  }
  if (const auto names = shell::env_text("ORV_HELPER_NAMES")) {
    s.pick_named = true;
    s.names.clear();
    std::string_view rest = *names;
    while (true) {
      const std::size_t comma = rest.find(',');
      const std::string_view entry = shell::trim(rest.substr(0, comma));
      // Blank entries are skipped and names past the twelfth dropped, in keeping with the number
      // that travels to the server.
      if (!entry.empty() && s.names.size() < 12) s.names.emplace_back(entry);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    ORV_LOG(info, kLog, "helper: named items on (ORV_HELPER_NAMES): {}", names_text(s.names));
  }
}

}  // namespace orv::helper
