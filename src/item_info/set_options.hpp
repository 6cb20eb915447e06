#pragma once
// The options that worn ancient sets grant, and the harmony option table: the values a
// harmony-enhanced item gains by harmony level, read once from the scrambled
// "Local/Eng/JewelOfHarmonyOption_eng.bmd". The set tables themselves are items::ItemSets.
#include "item_info/equipment.hpp"
#include "items/item_sets.hpp"
#include "orv/bytes/chain_cipher.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::item_info {

// ---- harmony options ----

inline constexpr std::size_t kHarmonyRecords = 30;
inline constexpr std::size_t kHarmonyRecordSize = 180;
inline constexpr std::size_t kHarmonyValues = 28;

struct HarmonyOption {
  std::string name;
  std::array<std::int32_t, kHarmonyValues> values{};  // -1 past the file's end
  friend bool operator==(const HarmonyOption&, const HarmonyOption&) = default;
};

// Entries 0..9 the weapons' options, 10..19 the staves', 20..29 the armour's; an item of harmony
// kind h uses entry h - 1 of its section. An entry whose option number is below 1 is empty.
using HarmonyTable = std::array<std::optional<HarmonyOption>, kHarmonyRecords>;

// The first min(size, 5,400) bytes, XORed with the key by file position, as 30 records of 180
// bytes. A record cut by the file's end keeps the part of its name that is present and reads
// its missing values as -1.
HarmonyTable parse_harmony_table(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key);
// All entries empty when the file cannot be read.
HarmonyTable load_harmony_table_from(const std::filesystem::path& data_dir, const orv::bmd::XorKey& key);

// The process-wide table, read by the first caller from the configured data folder.
const HarmonyTable& harmony_option_table();
bool provide_harmony_option_table(HarmonyTable table);

// The section of an item group's harmony entries: 0 weapons (groups 0..4), 10 staves (5),
// 20 armour (6..11); nothing for other groups.
std::optional<std::size_t> harmony_section(std::uint8_t group);

// ---- worn sets ----

struct WornSet {
  std::uint8_t set = 0;     // set number
  std::uint8_t pieces = 0;  // pieces worn
  friend bool operator==(const WornSet&, const WornSet&) = default;
};

// Worn pieces per ancient set of the equipment, in set order (count_worn_set_pieces over its
// slots).
std::vector<WornSet> count_worn_set_pieces(const Equipment& worn, const items::ItemSets& sets);

// The options granted by the worn sets: for a set with f >= 2 of its c pieces worn, its steps 0
// to min(f - 1, c - 1, 6) - 1, and with f >= c also its full-set options; in set order, step
// order, then full-set order.
std::vector<items::SetOption> active_set_options(std::span<const WornSet> worn, const items::ItemSets& sets);

// A set name reduced to lower-case ASCII letters and digits.
std::string normalise_set_name(std::string_view name);
// Whether the kind's set of `tier` (1 or 2) has this normalised name; false without such a set.
bool set_name_matches(std::uint8_t group, std::uint16_t index, std::uint8_t tier, std::string_view normalised,
                      const items::ItemSets& sets);

}  // namespace orv::item_info
