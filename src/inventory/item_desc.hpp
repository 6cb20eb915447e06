#pragma once
// The item description every item box shows: the title and its heading, the option rows, the
// requirement, price, set and pet rows, the rows particular kinds add, and the builder that puts
// them in their order. Pure functions of their arguments and of the process-wide tables loaded
// once (definitions, game texts, set, harmony and add-option tables); a missing text gives an
// empty row, never a failure.
#include "canvas/canvas.hpp"
#include "item_info/desc_lines.hpp"
#include "item_info/equipment.hpp"
#include "item_info/set_options.hpp"
#include "items/item.hpp"
#include "items/item_sets.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::inventory {

// One row: text, font (0 normal, 1 bold), colour class 0..12; an empty text is a half-height gap.
using DescRow = item_info::DescLine;
using DescRows = std::vector<DescRow>;

// The value a skill row shows for a skill number; an empty function gives 0.
using SkillValue = std::function<std::uint16_t(std::uint16_t skill)>;

// How the calling window wants the price: kind 0 the shop price plus `extra` per cent; 1 the
// price `amount` plus `extra` per cent; 2 the sell price, capped at `extra` when the low byte of
// `amount` is set; -1 no price; any other kind the listed price `amount` in the currency of
// `extra`'s low byte (0 Pelk, else a jewel).
struct PriceMode {
  std::int32_t kind = -1;
  std::uint32_t amount = 0;
  std::uint32_t extra = 0;
};

// What the calling window knows of a pet carried as an item.
struct PetInfo {
  std::uint32_t state = 0;  // low byte non-zero: pet data present; 1: its stats are known
  std::uint32_t experience = 0;
  std::uint8_t level = 0;
  std::uint8_t life = 0;
};

struct DescContext {
  PetInfo pet;
  PriceMode price;
  std::uint8_t class_stage = 1;  // 1 a base class, 2 and 3 the evolved stages
};

// The tables a description reads; the process-wide ones unless a tool or a test brings its own.
struct DescTables {
  item_info::ItemDefLookup def_of = &items::item_def;
  const items::ItemSets* sets = nullptr;
  const item_info::HarmonyTable* harmony = nullptr;
  std::span<const std::uint8_t> add_options;
};
DescTables installed_desc_tables();

// The item's value in pelk (the selling price with `selling`), from the game windows, which
// install it; 0 until they do.
using ItemValueSource = std::int64_t (*)(const items::Item& item, bool selling);
void set_item_value_source(ItemValueSource source);
std::int64_t item_value(const items::Item& item, bool selling);

// ---- titles, headings and option rows ----

// The display name, with "Excellent " (game text 620) in front for excellent items of kinds that
// do not name their own options.
std::string item_title(const items::Item& item);
// The title in bold in the name's colour class.
DescRow item_heading(const items::Item& item, const DescTables& tables = installed_desc_tables());
// "Exc. " in place of a leading "Excellent ".
std::string short_item_name(const items::Item& item);
// The light-blue option rows, one group per option: the kinds' own lists, the skill, luck, the
// additional option, the excellent options and the rings' rows.
std::vector<DescRows> item_option_rows(const items::Item& item, std::uint16_t skill, const SkillValue& skill_value);

// ---- description rows ----

// The requirement row (nothing for 0), red with a "(lacking %d)" row when the hero falls short,
// gold when reduced.
void requirement_rows(DescRows& rows, std::uint32_t text, std::uint16_t required, std::uint16_t reduction,
                      std::uint16_t hero);
// The price row and a gap, or nothing.
DescRows price_rows(const items::Item& item, const PriceMode& mode, std::uint8_t colour);
// The fixed texts of a few kinds; empty for the others.
DescRows special_item_rows(std::uint8_t group, std::uint16_t index);
DescRows two_text_rows(const std::string& first, const std::string& second, std::uint8_t colour);
// The item's ancient set: its heading and its tier and full-set options, those the worn pieces
// earn lit when `lit`.
DescRows set_option_rows(const items::Item& item, std::span<const item_info::ItemSlot> worn, bool lit,
                         const DescTables& tables = installed_desc_tables());
// The whole description of the two pets carried as items, (13, 4) and (13, 5).
DescRows pet_description(const items::Item& item, const canvas::Stats& hero, const PetInfo& pet, const PriceMode& price,
                         const SkillValue& skill_value);

// ---- kind rows and the builder ----

struct AddOption {
  std::uint8_t kind1 = 0;
  std::uint16_t value1 = 0;
  std::uint8_t kind2 = 0;
  std::uint16_t value2 = 0;
  friend bool operator==(const AddOption&, const AddOption&) = default;
};
// The 16-byte record of (group, index) at group x 8192 + index x 16; zeros past the table's end.
AddOption item_add_option(std::span<const std::uint8_t> table, std::uint8_t group, std::uint16_t index);

// The rows the builder adds for particular kinds: before the damage row, after the speeds (middle
// and body), and after the option rows.
void head_rows(DescRows& rows, const items::Item& item, const SkillValue& skill_value);
void middle_rows(DescRows& rows, const items::Item& item, const DescTables& tables);
void body_rows(DescRows& rows, const items::Item& item, const canvas::Stats& hero);
void tail_rows(DescRows& rows, const items::Item& item, const canvas::Stats& hero, const SkillValue& skill_value);

DescRows item_description(const items::Item& item, const canvas::Stats& hero, const DescContext& context,
                          std::span<const item_info::ItemSlot> worn, bool lit, const SkillValue& skill_value,
                          const DescTables& tables = installed_desc_tables());

// The description with no pet data, no price, stage 1, nothing worn and no skill values.
DescRows item_description_plain(const items::Item& item, const canvas::Stats& hero,
                                const DescTables& tables = installed_desc_tables());

// The text of the last row (from the end) of the item's plain description that is none of
// `base_texts` (the rows of a plain item of the kind): the row an option or luck adds. Nothing when
// every row's text is among them.
std::optional<std::string> item_desc_extra_line(const canvas::Stats& hero, std::span<const std::string> base_texts,
                                                const items::Item& item, const DescTables& tables = installed_desc_tables());

// The description as the item tooltip shows it: no pet data, no price, stage 1, the hero's worn
// items with their set options lit, no skill values.
DescRows item_description_tooltip(const items::Item& item, const canvas::Stats& hero,
                                  std::span<const item_info::ItemSlot> worn,
                                  const DescTables& tables = installed_desc_tables());

}  // namespace orv::inventory
