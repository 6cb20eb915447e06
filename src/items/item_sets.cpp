/*
 * Deciphers the two ancient set files into one ItemSets and finds the set an item copy belongs to.
 * Loading runs from the key setting and data folder through the file reads to the parser, and a
 * failure at any step gives nothing rather than half a table. The lookup works on whichever tables
 * it is handed, going from kind key and tier to a set number and from there to a record.
 */
#include "items/item_sets.hpp"

#include "paths/folders.hpp"
#include "paths/resolve.hpp"

#include "engine/os/once_cell.hpp"

#include <algorithm>

namespace orv::items {
namespace {

// The name field up to its first zero byte, each byte of 0x80 or above made an apostrophe,
// then doubled apostrophes made single.
std::string set_name(std::span<const std::uint8_t> field) {
  std::string raw;
  for (std::uint8_t b : field) {
    if (b == 0) break;
    raw.push_back(b >= 0x80 ? '\'' : static_cast<char>(b));
  }
  std::string name;
  // A character of two high bytes arrives here as two apostrophes and leaves as one. Pairs are
  // taken from the left, so a run of three gives two.
  for (std::size_t i = 0; i < raw.size(); ++i) {
    name.push_back(raw[i]);
    if (raw[i] == '\'' && i + 1 < raw.size() && raw[i + 1] == '\'') ++i;
  }
  return name;
}

// Number 255 or value 0 marks an unused slot. Skipping it means a position in the list need not be
// the slot's position in the record.
void keep_option(std::vector<SetOption>& list, std::uint8_t number, std::uint8_t value) {
  if (number != 255 && value != 0) list.push_back({number, value});
}

}  // namespace

std::optional<ItemSets> parse_item_set_tables(std::span<const std::uint8_t> type_file,
                                              std::span<const std::uint8_t> option_file,
                                              const orv::bmd::XorKey& key) {
  if (type_file.size() < kSetTypeBytes || option_file.size() < kSetOptionBytes) return std::nullopt;
  ItemSets out;
  out.types.reserve(kSetTypeRecords);
  for (std::size_t r = 0; r < kSetTypeRecords; ++r) {
    std::array<std::uint8_t, kSetTypeRecordSize> rec;
    std::copy_n(type_file.begin() + r * kSetTypeRecordSize, kSetTypeRecordSize, rec.begin());
    // The record size, 4, is no multiple of the 3-byte key, so deciphering the table in one pass
    // would start record 1 at the wrong key byte.
    orv::bmd::xor3(rec, key);
    out.types.emplace_back(rec[0], rec[1]);
  }
  out.sets.resize(kSetRecords);
  for (std::size_t n = 0; n < kSetRecords; ++n) {
    std::array<std::uint8_t, kSetRecordSize> rec;
    std::copy_n(option_file.begin() + n * kSetRecordSize, kSetRecordSize, rec.begin());
    orv::bmd::xor3(rec, key);
    ItemSet& set = out.sets[n];
    set.name = set_name(std::span(rec).first(64));
    // Numbers and values lie in separate runs: for t = 2, k = 1 the number is byte 69 and the
    // value byte 81.
    for (std::size_t t = 0; t < 6; ++t)
      for (std::size_t k = 0; k < 2; ++k) keep_option(set.tiers[t], rec[64 + 2 * t + k], rec[76 + 2 * t + k]);
    for (std::size_t k = 0; k < 5; ++k) keep_option(set.full, rec[93 + k], rec[98 + k]);
  }
  // A kind that names the same set for both tiers counts twice. Set 0 stands for no set, and the
  // bound keeps numbers from 64 up out of the array.
  for (const auto& [first, second] : out.types)
    for (std::uint8_t o : {first, second})
      if (o != 0 && o < kSetRecords && out.sets[o].pieces < 255) ++out.sets[o].pieces;
  return out;
}

std::optional<ItemSets> load_item_set_tables_from(const std::filesystem::path& data_dir, const orv::bmd::XorKey& key) {
  const auto local = data_dir / "Local";
  const paths::FileBytes types = paths::resolve_data_file(local / "ItemSetType.bmd");
  if (!types.ok() || types.bytes.size() < kSetTypeBytes) return std::nullopt;
  const paths::FileBytes options = paths::resolve_data_file(local / "Eng/ItemSetOption_Eng.bmd");
  if (!options.ok()) return std::nullopt;
  return parse_item_set_tables(types.bytes, options.bytes, key);
}

std::optional<ItemSets> load_item_set_tables() {
  const auto key = orv::bmd::data_xor_key_from_settings();
  if (!key) return std::nullopt;
  return load_item_set_tables_from(paths::data_dir(), *key);
}

const std::optional<ItemSets>& item_sets() {
  static engine::OnceCell<std::optional<ItemSets>> cell;
  return cell.get_or_init([] { return load_item_set_tables(); });
}

const ItemSet* ancient_set_of(const Item& item, const ItemSets& sets) {
  // Only the low two bits choose the tier: 5 gives tier 1, while 0 and 3 give no set.
  const std::uint8_t tier = item.ancient_set & 3;
  if (tier != 1 && tier != 2) return nullptr;
  const std::uint32_t key = item_kind_key(item.group, item.index);
  if (key >= sets.types.size()) return nullptr;
  const std::uint8_t number = tier == 1 ? sets.types[key].first : sets.types[key].second;
  if (number == 0 || number == 255 || number >= sets.sets.size()) return nullptr;
  return &sets.sets[number];
}

}  // namespace orv::items
