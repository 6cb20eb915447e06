/*
 * Reads the harmony option table from its scrambled file and turns worn equipment into the ancient
 * set options it grants. The harmony table lives in one process-wide cell, filled by the first
 * reader or by a table provided beforehand. For sets, the equipment is flattened to a slot list,
 * counted per set and sorted by set number; active_set_options then takes that list and collects
 * the options.
 */
#include "item_info/set_options.hpp"

#include "item_info/item_rules.hpp"

#include "engine/log/log.hpp"
#include "engine/os/once_cell.hpp"
#include "orv/text.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "shell/text.hpp"

#include <algorithm>
#include <map>

namespace orv::item_info {
namespace {

constexpr std::size_t kHarmonyBytes = kHarmonyRecords * kHarmonyRecordSize;  // 5,400
// A record holds its option number in bytes 0 to 3, the name in 4 to 63 and 28 four-byte values
// from 68 to its end at 180; bytes 64 to 67 are not read.
constexpr std::size_t kNameAt = 4, kNameSize = 60, kValuesAt = 68;

// Reads little-endian on any host. The caller must make sure that four bytes exist at `at`.
std::int32_t le_i32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
                                   (static_cast<std::uint32_t>(b[at + 2]) << 16) |
                                   (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

HarmonyTable load_configured_harmony() {
  const auto key = orv::bmd::data_xor_key_from_settings();
  if (!key) return {};
  return load_harmony_table_from(paths::data_dir(), *key);
}

engine::OnceCell<HarmonyTable>& harmony_cell() {
  static engine::OnceCell<HarmonyTable> cell;
  return cell;
}

}  // namespace

HarmonyTable parse_harmony_table(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key) {
  std::vector<std::uint8_t> bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), kHarmonyBytes)));
  orv::bmd::xor3(bytes, key);
  const std::span<const std::uint8_t> b(bytes);
  HarmonyTable table;
  for (std::size_t k = 0; k < kHarmonyRecords; ++k) {
    const std::size_t at = k * kHarmonyRecordSize;
    // The size test must come first, as it guards the read of the option number.
    if (b.size() < at + 4 || le_i32(b, at) < 1) continue;
    HarmonyOption option;
    const std::size_t name_end = std::min(b.size(), at + kNameAt + kNameSize);
    // The test keeps the subtraction from wrapping when the file ends before the name. With 400
    // bytes, record 2 starts at 360 and keeps 36 name bytes, while its values, due from 428, all
    // become -1.
    if (name_end > at + kNameAt) option.name = orv::lossy_utf8(orv::until_nul(b.subspan(at + kNameAt, name_end - at - kNameAt)));
    for (std::size_t v = 0; v < kHarmonyValues; ++v) {
      const std::size_t value_at = at + kValuesAt + 4 * v;
      option.values[v] = value_at + 4 <= b.size() ? le_i32(b, value_at) : -1;
    }
    table[k] = std::move(option);
  }
  return table;
}

HarmonyTable load_harmony_table_from(const std::filesystem::path& data_dir, const orv::bmd::XorKey& key) {
  const auto path = data_dir / "Local/Eng/JewelOfHarmonyOption_eng.bmd";
  const paths::FileBytes file = paths::resolve_data_file(path);
  if (!file.ok()) {
    ORV_LOG(info, "orv_client::item_info", "item_info: no harmony options in {} ({})", path.string(), file.error.message());
    return {};
  }
  return parse_harmony_table(file.bytes, key);
}

const HarmonyTable& harmony_option_table() { return harmony_cell().get_or_init(load_configured_harmony); }

// Must run before the first harmony_option_table call, since both use the same cell.
bool provide_harmony_option_table(HarmonyTable table) { return harmony_cell().set(std::move(table)); }

// The result is a base index into the table: group 7 with harmony kind 3 uses entry 20 + 2 = 22.
std::optional<std::size_t> harmony_section(std::uint8_t group) {
  if (group <= 4) return 0;
  if (group == 5) return 10;
  if (group >= 6 && group <= 11) return 20;
  return std::nullopt;
}

std::vector<WornSet> count_worn_set_pieces(const Equipment& worn, const items::ItemSets& sets) {
  std::vector<ItemSlot> slots;
  for (std::size_t s = 0; s < worn.size(); ++s)
    if (worn[s]) slots.push_back({static_cast<std::uint8_t>(s), *worn[s]});
  std::vector<WornSet> out;
  // The explicit span selects the slot-list overload. Its set pointers lead into sets.sets, so
  // subtracting the start gives the set number, which fits a byte because numbers of 255 are
  // skipped there.
  for (const WornSetCount& w : count_worn_set_pieces(std::span<const ItemSlot>(slots), sets))
    out.push_back({static_cast<std::uint8_t>(w.set - sets.sets.data()), w.count});
  std::sort(out.begin(), out.end(), [](const WornSet& a, const WornSet& b) { return a.set < b.set; });
  return out;
}

std::vector<items::SetOption> active_set_options(std::span<const WornSet> worn, const items::ItemSets& sets) {
  std::vector<items::SetOption> out;
  for (const WornSet& w : worn) {
    if (w.pieces < 2 || w.set >= sets.sets.size()) continue;
    const items::ItemSet& set = sets.sets[w.set];
    const int f = w.pieces, c = set.pieces;
    // Signed integers let c - 1 go below zero, which max then turns into no steps. With 3 of 5
    // pieces worn, min(2, 4, 6) gives steps 0 and 1; with all 5, four steps and the full options.
    const int steps = std::max(0, std::min({f - 1, c - 1, 6}));
    for (int s = 0; s < steps; ++s) out.insert(out.end(), set.tiers[s].begin(), set.tiers[s].end());
    if (f >= c) out.insert(out.end(), set.full.begin(), set.full.end());
  }
  return out;
}

// Spaces, punctuation and non-ASCII bytes are dropped, so "Set-Name 2" becomes "setname2".
std::string normalise_set_name(std::string_view name) {
  std::string out;
  for (char ch : name) {
    const char c = shell::ascii_lower_char(ch);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out.push_back(c);
  }
  return out;
}

bool set_name_matches(std::uint8_t group, std::uint16_t index, std::uint8_t tier, std::string_view normalised,
                      const items::ItemSets& sets) {
  items::Item probe;
  probe.group = group;
  probe.index = index;
  probe.ancient_set = tier;
  const items::ItemSet* set = items::ancient_set_of(probe, sets);
  // Only the set's own name is reduced here; `normalised` must already have been through
  // normalise_set_name or capitals and spaces prevent a match.
  return set && normalise_set_name(set->name) == normalised;
}

}  // namespace orv::item_info
