#pragma once
// The ancient set tables: which two sets each item kind can belong to, and each set's name and
// bonus options. Read once from two scrambled files of the game data ("Local/ItemSetType.bmd"
// and "Local/Eng/ItemSetOption_Eng.bmd"), each record XORed with the data files' 3-byte key
// restarted at the record's first byte.
#include "items/item.hpp"
#include "orv/bytes/chain_cipher.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orv::items {

inline constexpr std::size_t kSetTypeRecords = 8192;
inline constexpr std::size_t kSetTypeRecordSize = 4;
inline constexpr std::size_t kSetTypeBytes = kSetTypeRecords * kSetTypeRecordSize;  // 32,768
inline constexpr std::size_t kSetRecords = 64;
inline constexpr std::size_t kSetRecordSize = 110;
inline constexpr std::size_t kSetOptionBytes = kSetRecords * kSetRecordSize;  // 7,040

// One bonus option: its number and value.
struct SetOption {
  std::uint8_t number = 0;
  std::uint8_t value = 0;
  friend bool operator==(const SetOption&, const SetOption&) = default;
};

struct ItemSet {
  std::string name;                                 // apostrophes in place of high bytes
  std::array<std::vector<SetOption>, 6> tiers;      // by pieces worn, up to two options each
  std::vector<SetOption> full;                      // the full set, up to five
  std::uint8_t pieces = 0;                          // kinds (per tier) naming this set, at most 255
};

struct ItemSets {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> types;  // by kind key: tier-1 and tier-2 set
  std::vector<ItemSet> sets;                                  // by set number
};

// Both tables from the files' bytes; nothing when either is shorter than its used part (only the
// first 32,768 and 7,040 bytes are read).
std::optional<ItemSets> parse_item_set_tables(std::span<const std::uint8_t> type_file,
                                              std::span<const std::uint8_t> option_file,
                                              const orv::bmd::XorKey& key);

// Reads both files under the game-data folder (overlay first); nothing when one is missing,
// unreadable or short.
std::optional<ItemSets> load_item_set_tables_from(const std::filesystem::path& data_dir,
                                                  const orv::bmd::XorKey& key);
// As above from the configured data folder and the "orv.data_xor_key" setting.
std::optional<ItemSets> load_item_set_tables();

// The process-wide tables, read by the first caller; nothing when the files are unusable.
const std::optional<ItemSets>& item_sets();

// The set an ancient copy belongs to: its kind's set number for the copy's tier (ancient_set & 3
// being 1 or 2), when that number is neither 0 nor 255 and names a set record.
const ItemSet* ancient_set_of(const Item& item, const ItemSets& sets);

}  // namespace orv::items
