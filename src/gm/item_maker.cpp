/*
 * Turns the item maker's acts into a plan for one item, and that plan into a chat command.
 * apply_item_act is the entry: it changes console.plan step by step, and picking an item also
 * refreshes console.takes, which the ancient choice reads. On Create, create_item joins the plan
 * with the typed durability, count and player, has build_item_command word the line, checks it and
 * sends it. The plan then goes to the front of console.recent, from where PickRecent can load it
 * again. The search functions filter the catalogue by name, number or kind.
 */
#include "gm/item_maker.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "gm/command_line.hpp"
#include "gm/log_target.hpp"
#include "inventory/item_desc.hpp"
#include "items/item_def.hpp"
#include "items/item_sets.hpp"
#include "shell/text.hpp"
#include "shell/unicode.hpp"
#include "ui/fields.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace orv::gm {
namespace {

constexpr std::size_t kRecentMax = 5;
// The upper limit for one command, applied both when the field is read and when the line is built.
constexpr std::uint8_t kMaxCount = 20;

items::Item base_item(std::uint8_t group, std::uint16_t index) {
  items::Item item;
  item.group = group;
  item.index = index;
  item.durability = 1;
  return item;
}

// Cuts the text at spaces and slashes and keeps the pieces that parse as 16-bit numbers: "7/3"
// gives "7" and "3", "sword 3" gives just "3". The results are views into the text, so it must
// outlive them.
std::vector<std::string_view> search_numbers(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i <= text.size()) {
    std::size_t j = text.find_first_of(" /", i);
    if (j == std::string_view::npos) j = text.size();
    const std::string_view piece = text.substr(i, j - i);
    if (shell::parse_unsigned<std::uint16_t>(piece)) out.push_back(piece);
    i = j + 1;
  }
  return out;
}

std::string trimmed_field(engine::World& world, std::string_view key) {
  const auto* fields = world.get_resource<ui::Fields>();
  return fields ? std::string(shell::trim(fields->get(kPane, key))) : std::string();
}

// Each check that fails sets an error status and returns before anything is sent or put in the
// Recent list.
void create_item(engine::World& world, Console& console) {
  if (!console.has_plan) {
    set_console_status(console, "Create: pick an item from the list first", kErrorColour);
    return;
  }
  // A copy: the typed durability and count go into the command and the Recent entry, while
  // console.plan keeps its own values.
  ItemPlan plan = console.plan;
  plan.durability = read_u8_field(trimmed_field(world, "dur"));
  plan.count = count_from_field(trimmed_field(world, "count"));
  std::optional<std::string> receiver;
  // Target 1 is the player named in the "char" field; any other value leaves the receiver empty,
  // which means the hero.
  if (console.target == 1) {
    receiver = trimmed_field(world, "char");
    if (receiver->empty()) {
      set_console_status(console, "Create: pick a player on the Players tab first", kErrorColour);
      return;
    }
  }
  const auto* stats = world.get_resource<canvas::Stats>();
  // The name goes in before the length check below, because it counts towards the chat limit.
  const std::string line = shell::replace_all(build_item_command(plan, receiver), "{me}", stats ? stats->name : std::string());
  // server_patched becomes false in ask_who_for_players when /who gets no answer. A plain "/item"
  // line still passes, so the hero can get a single item with durability 0 on such a server.
  if (line.starts_with("/give") && console.server_patched == false) {
    set_console_status(console, "This server has no /give yet (gm-console.patch): only for yourself, durability 0, count 1",
                       kErrorColour);
    return;
  }
  if (line.size() > kChatLineLimit) {
    set_console_status(console, "Create: the line is too long for chat", kErrorColour);
    return;
  }
  ORV_LOG(info, kLog, "gm: create {} for {}", item_plan_label(plan), receiver ? *receiver : std::string("myself"));
  send_console_command(world, console, "Create", line);
  // Erasing an equal plan first moves a repeat to the front instead of listing it twice; doing it
  // after the insert would remove the new entry too.
  std::erase(console.recent, plan);
  console.recent.insert(console.recent.begin(), plan);
  if (console.recent.size() > kRecentMax) console.recent.resize(kRecentMax);
}

// Adds in 64 bits, so a step near the 32-bit limits cannot overflow before the clamp. Level 14
// with a step of 3 makes 17 and is held at 15.
template <class T>
T clamp_step(T value, std::int32_t by, std::int32_t lo, std::int32_t hi) {
  const std::int64_t v = std::int64_t{value} + by;
  return static_cast<T>(std::clamp<std::int64_t>(v, lo, hi));
}

}  // namespace

std::span<const CatalogueItem> item_catalogue() {
  static const std::span<const CatalogueItem> catalogue = [] {
    const std::vector<CatalogueItem>& rows = items::game_master_item_list();
    return std::span<const CatalogueItem>(rows);
  }();
  return catalogue;
}

// An empty search keeps all rows of the chosen kind. Exactly two numbers and nothing else, such as
// "7/3" or "7 3", mean group 7, index 3; other text is looked for inside the lower-cased names. A
// single number is therefore a name search as well.
std::vector<CatalogueItem> search_catalogue(std::span<const CatalogueItem> catalogue, std::string_view search, std::uint32_t kind_filter) {
  const std::string text = shell::unicode_lower(shell::trim(search));
  const std::vector<std::string_view> numbers = search_numbers(text);
  const bool only_numbers = std::ranges::all_of(text, [](char c) { return c == ' ' || c == '/' || (c >= '0' && c <= '9'); });
  std::optional<std::pair<std::uint16_t, std::uint16_t>> exact;
  if (numbers.size() == 2 && only_numbers)
    exact = std::pair{*shell::parse_unsigned<std::uint16_t>(numbers[0]), *shell::parse_unsigned<std::uint16_t>(numbers[1])};
  std::vector<CatalogueItem> out;
  for (const CatalogueItem& row : catalogue) {
    // Filter 0 lets all groups through; the others are the group plus one, so filter 8 shows group
    // 7. It also applies to an exact number search.
    if (kind_filter != 0 && kind_filter != std::uint32_t{row.group} + 1) continue;
    bool keep;
    if (exact) keep = row.group == exact->first && row.index == exact->second;
    else keep = text.empty() || shell::unicode_lower(row.name).find(text) != std::string::npos;
    if (keep) out.push_back(row);
  }
  return out;
}

std::vector<CatalogueItem> search_item_catalogue(std::string_view search, std::uint32_t kind_filter) {
  return search_catalogue(item_catalogue(), search, kind_filter);
}

// Finds out what an item kind accepts by trying it: one property at a time is put on a bare item,
// and the property counts as accepted if item_desc_extra_line returns a line for it. The skill
// comes from the definition and the set names from the set table instead.
Takes item_takes(std::uint8_t group, std::uint16_t index, const canvas::Stats& hero) {
  Takes takes;
  const items::Item base = base_item(group, index);
  std::vector<std::string> base_rows;
  // The bare item's description is the baseline that each trial below is compared with.
  for (const inventory::DescRow& r : inventory::item_description_plain(base, hero)) base_rows.push_back(r.text);
  for (std::uint8_t bit = 0; bit < 6; ++bit) {
    items::Item test = base;
    // One bit per trial, values 1 to 32, so that each line found can be stored with its own bit
    // number.
    test.excellent = static_cast<std::uint8_t>(1u << bit);
    if (auto line = inventory::item_desc_extra_line(hero, base_rows, test)) takes.exc.emplace_back(bit, *line);
  }
  items::Item opt = base;
  opt.option = 1;
  takes.opt = inventory::item_desc_extra_line(hero, base_rows, opt).has_value();
  items::Item lucky = base;
  lucky.luck = true;
  takes.luck = inventory::item_desc_extra_line(hero, base_rows, lucky).has_value();
  const auto def = items::item_def(group, index);
  takes.skill = def && def->skill != 0;
  if (const auto& sets = items::item_sets())
    for (std::uint8_t v = 1; v <= 2; ++v) {
      // Set numbers 1 and 2 are tried; one without a set, or whose set has no name, is left out,
      // so takes.sets can be empty.
      items::Item anc = base;
      anc.ancient_set = v;
      if (const items::ItemSet* set = items::ancient_set_of(anc, *sets); set && !set->name.empty()) takes.sets.emplace_back(v, set->name);
    }
  return takes;
}

// The level is appended before the prefixes go in front, so a level 5 "Sword" with both marks and
// count 3 reads "Anc Exc Sword +5 x3". An item with no definition shows its numbers, as in "Item
// 3/7".
std::string item_plan_label(const ItemPlan& plan) {
  const auto def = items::item_def(plan.group, plan.index);
  std::string label = def ? std::string(def->name) : fmt::format("Item {}/{}", plan.group, plan.index);
  if (plan.level != 0) label = fmt::format("{} +{}", label, plan.level);
  if (plan.excellent != 0) label = "Exc " + label;
  if (plan.ancient != 0) label = "Anc " + label;
  if (plan.count > 1) label += fmt::format(" x{}", plan.count);
  return label;
}

std::string build_item_command(const ItemPlan& plan, const std::optional<std::string>& target) {
  // The bonus is sent as 1 or 2 even when the plan has no ancient set, because its place in the
  // line must be filled.
  const unsigned bonus = plan.ancient_bonus == 0 ? 1u : std::min<unsigned>(plan.ancient_bonus, 2u);
  const std::string spec = fmt::format("{} {} {} {} {} {} {} {} {}", plan.group, plan.index, plan.level, plan.excellent, plan.skill,
                                       plan.luck, plan.option, plan.ancient, bonus);
  const unsigned count = plan.count == 0 ? 1u : std::min<unsigned>(plan.count, kMaxCount);
  if (target) return fmt::format("/give {} {} {} {}", *target, spec, plan.durability, count);
  // "/item" carries neither durability nor count, so it serves only when both are at their
  // defaults. Group 0, index 3, level 5 gives "/item 0 3 5 0 0 0 0 0 1"; a count of 2 turns it
  // into a "/give" line.
  if (plan.durability == 0 && plan.count < 2) return "/item " + spec;
  // Doubled braces are how fmt writes a literal "{me}", which create_item replaces.
  return fmt::format("/give {{me}} {} {} {}", spec, plan.durability, count);
}

std::uint8_t read_u8_field(std::string_view text) { return shell::parse_unsigned<std::uint8_t>(shell::trim(text)).value_or(0); }

// An empty field gives 1 and "50" gives 20. "300" does not fit in 8 bits, so it reads as 0 and
// also gives 1.
std::uint8_t count_from_field(std::string_view text) {
  const std::uint8_t n = read_u8_field(text);
  return n == 0 ? 1 : std::min(n, kMaxCount);
}

// Returns false only for an act that is not the item maker's, so the caller can tell it was not
// taken here. An act that changes nothing still returns true.
bool apply_item_act(engine::World& world, Console& console, const Act& a) {
  const canvas::Stats hero = world.get_resource<canvas::Stats>() ? *world.get_resource<canvas::Stats>() : canvas::Stats{};
  ItemPlan& plan = console.plan;
  if (const auto* pick = std::get_if<act::PickItem>(&a)) {
    // The count survives a change of item; the other choices start afresh, since they may not suit
    // the new kind.
    const std::uint8_t count = std::max<std::uint8_t>(plan.count, 1);
    plan = ItemPlan{};
    plan.group = pick->group;
    plan.index = pick->index;
    plan.ancient_bonus = 1;
    plan.count = count;
    console.takes = item_takes(pick->group, pick->index, hero);
    console.has_plan = true;
    const auto def = items::item_def(pick->group, pick->index);
    ORV_LOG(info, kLog, "gm: item {}/{} {} takes {}", pick->group, pick->index, def ? def->name : std::string_view(),
            debug_text(console.takes));
  } else if (const auto* k = std::get_if<act::KindStep>(&a)) {
    // There are 17 filter values, 0 to 16, and stepping wraps round. In C++ the remainder keeps
    // the sign, so a step of -1 from 0 gives -1 and needs 17 added to become 16.
    const std::int64_t v = (std::int64_t{console.kind_filter} + k->by) % 17;
    console.kind_filter = static_cast<std::uint32_t>(v < 0 ? v + 17 : v);
    // The list now holds other rows, so the old scroll position means nothing.
    console.scroll[2] = 0;
  } else if (const auto* l = std::get_if<act::LevelStep>(&a)) {
    plan.level = clamp_step(plan.level, l->by, 0, 15);
  } else if (const auto* o = std::get_if<act::OptionStep>(&a)) {
    plan.option = clamp_step(plan.option, o->by, 0, 7);
  } else if (std::holds_alternative<act::ToggleLuck>(a)) {
    plan.luck ^= 1;
  } else if (std::holds_alternative<act::ToggleSkill>(a)) {
    plan.skill ^= 1;
  } else if (const auto* e = std::get_if<act::ToggleExcellent>(&a)) {
    // The cap keeps the shift within the six excellent bits: bit 2 flips the value 4, and a bit
    // number of 9 is treated as 5.
    plan.excellent ^= static_cast<std::uint8_t>(1u << std::min<std::uint8_t>(e->bit, 5));
  } else if (std::holds_alternative<act::NextAncient>(a)) {
    const auto& sets = console.takes.sets;
    if (sets.empty()) plan.ancient = 0;
    else if (plan.ancient == 0) plan.ancient = sets.front().first;
    else {
      // Goes through the sets the item has and then back to none: with sets 1 and 2 the order is
      // 0, 1, 2, 0. A value not in the list goes to the first set.
      const auto it = std::ranges::find_if(sets, [&](const auto& s) { return s.first == plan.ancient; });
      if (it == sets.end()) plan.ancient = sets.front().first;
      else plan.ancient = std::next(it) == sets.end() ? 0 : std::next(it)->first;
    }
  } else if (std::holds_alternative<act::AncientBonus>(a)) {
    plan.ancient_bonus = plan.ancient_bonus == 2 ? 1 : 2;
  } else if (const auto* t = std::get_if<act::Target>(&a)) {
    console.target = t->who;
  } else if (std::holds_alternative<act::Create>(a)) {
    create_item(world, console);
  } else if (const auto* r = std::get_if<act::PickRecent>(&a)) {
    if (r->index >= console.recent.size()) return true;
    const ItemPlan entry = console.recent[r->index];
    ORV_LOG(info, kLog, "gm: preset {}: {}", r->index, item_plan_label(entry));
    console.takes = item_takes(entry.group, entry.index, hero);
    plan = entry;
    console.has_plan = true;
    // create_item takes durability and count from these fields, not from the plan, so a recalled
    // plan must be written back to them. Otherwise the next Create would use whatever was typed
    // last.
    ui::Fields& fields = world.init_resource<ui::Fields>();
    fields.set(kPane, "dur", entry.durability == 0 ? std::string() : std::to_string(entry.durability));
    fields.set(kPane, "count", std::to_string(entry.count == 0 ? 1 : entry.count));
  } else {
    return false;
  }
  return true;
}

}  // namespace orv::gm
