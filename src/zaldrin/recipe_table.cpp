/*
 * Turns the combination recipe file into one flat table for the machines. The shared table is
 * built on its first request: the file and key are fetched, the header's counts are decoded, and
 * the records are walked in order, each one decoded, adjusted by kind and then kept or dropped.
 * The result is held for the whole process, so the tier gate is asked during that build and a tier
 * switched later does not change the table.
 */
#include "zaldrin/recipe_table.hpp"

#include "engine/os/once_cell.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "shell/content.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace orv::zaldrin {
namespace {

template <typename T>
T read_le(std::span<const std::uint8_t> b, std::size_t at) {
  // Builds the value little-endian, byte by byte, so host byte order and alignment do not matter:
  // bytes 34 12 give 0x1234. T may be at most 4 bytes; memcpy carries the bits over unchanged for
  // floats and signed numbers.
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint32_t{b[at + i]} << (8 * i);
  T out;
  if constexpr (sizeof(T) == 2) {
    const auto narrow = static_cast<std::uint16_t>(v);
    std::memcpy(&out, &narrow, sizeof(T));
  } else {
    std::memcpy(&out, &v, sizeof(T));
  }
  return out;
}

// A stored count: the top bit set reads as none, anything else is capped.
std::uint32_t capped_count(std::uint32_t raw, std::uint32_t cap) {
  if (raw & 0x80000000u) return 0;
  return std::min(raw, cap);
}

MixRecipe read_record(std::span<const std::uint8_t> b) {
  MixRecipe r;
  r.kind = b[4];
  for (std::size_t i = 0; i < 3; ++i) {
    r.name_texts[i] = read_le<std::uint32_t>(b, 8 + 4 * i);
    r.desc_texts[i] = read_le<std::uint32_t>(b, 20 + 4 * i);
    r.hint_texts[i] = read_le<std::uint32_t>(b, 32 + 4 * i);
  }
  r.result_width = read_le<std::int32_t>(b, 44);
  r.result_height = read_le<std::int32_t>(b, 48);
  r.required_level = read_le<std::int32_t>(b, 52);
  r.cost_kind = b[56];
  r.pelk = read_le<std::uint32_t>(b, 60);
  // The cap also keeps the reads inside their field: 32 tokens of 8 bytes from 68 end at 324,
  // where max_rate begins.
  const std::uint32_t tokens = capped_count(read_le<std::uint32_t>(b, 64), kMaxTokens);
  for (std::uint32_t t = 0; t < tokens; ++t) {
    const std::size_t at = 68 + 8 * t;
    r.tokens.push_back({read_le<std::int32_t>(b, at), read_le<float>(b, at + 4)});
  }
  r.max_rate = read_le<std::int32_t>(b, 324);
  r.option_kind = b[328];
  // This count is stored behind its array: 8 rules of 40 bytes from 332 end at 652, just where it
  // stands.
  const std::uint32_t sources = capped_count(read_le<std::uint32_t>(b, 652), kMaxSources);
  for (std::uint32_t s = 0; s < sources; ++s) {
    const std::size_t at = 332 + 40 * s;
    MixSource src;
    src.code_min = read_le<std::int16_t>(b, at);
    src.code_max = read_le<std::int16_t>(b, at + 2);
    src.level_min = read_le<std::int32_t>(b, at + 4);
    src.level_max = read_le<std::int32_t>(b, at + 8);
    src.option_min = read_le<std::int32_t>(b, at + 12);
    src.option_max = read_le<std::int32_t>(b, at + 16);
    src.durability_min = read_le<std::int32_t>(b, at + 20);
    src.durability_max = read_le<std::int32_t>(b, at + 24);
    src.count_min = read_le<std::int32_t>(b, at + 28);
    src.count_max = read_le<std::int32_t>(b, at + 32);
    src.flags = read_le<std::uint32_t>(b, at + 36);
    r.sources.push_back(src);
  }
  return r;
}

// The kinds whose stored numbers the client overrides.
void adjust_by_kind(MixRecipe& r) {
  switch (r.kind) {
    case 3: case 4: case 22: case 23:
      r.tokens = {{0, r.kind == 3 ? 50.0f : 45.0f}, {1, 0.0f}, {64, 0.0f}};
      r.max_rate = 75;
      break;
    case 2:
      if (!r.sources.empty()) {
        // A first rule with level 4 gives 80 - 20 = 60; level 0 is held to 75, and level 7 or more
        // to 45. The 64-bit arithmetic cannot overflow on a wild stored level.
        const std::int64_t rate = 80 - 5 * static_cast<std::int64_t>(r.sources.front().level_min);
        r.max_rate = static_cast<std::int32_t>(std::clamp<std::int64_t>(rate, 45, 75));
      }
      break;
    case 28:
      for (RateToken& t : r.tokens) {
        // 3,000,000 is exact in a float, so plain equality finds it.
        if (t.op == 0 && t.value == 3'000'000.0f) t.value = 1'000'000.0f;
      }
      break;
    default: break;
  }
}

}  // namespace

std::uint8_t mix_kind_tier(std::uint8_t kind) {
  switch (kind) {
    case 30: case 31: case 32: case 36: case 37: case 46: case 47: return 3;
    case 38: case 39: return 1;
    default: return 0;
  }
}

MixTable parse_mix_table(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key, const TierGate& gate) {
  MixTable table;
  if (file.size() < kMixHeaderSize) return table;
  std::array<std::uint8_t, kMixHeaderSize> header{};
  std::copy_n(file.begin(), kMixHeaderSize, header.begin());
  orv::bmd::xor3(header, key);
  std::array<std::uint8_t, kMixRecordSize> record{};
  std::size_t offset = kMixHeaderSize;
  for (std::size_t g = 0; g < kMixHeaderGroups; ++g) {
    const std::uint32_t count = capped_count(read_le<std::uint32_t>(header, 4 * g), kMaxRecordsPerGroup);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (offset + kMixRecordSize > file.size()) return table;  // a short file keeps what was whole
      std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), kMixRecordSize, record.begin());
      // Moves on before the filters below, so a dropped record still leaves the next one aligned.
      offset += kMixRecordSize;
      // Every record is decoded on its own: 656 is not a multiple of 3, so one run across records
      // would fall out of step with the key.
      orv::bmd::xor3(record, key);
      MixRecipe r = read_record(record);
      adjust_by_kind(r);
      if (g >= kMixMachineGroups || r.kind == 49 || r.kind == 50) continue;
      const std::uint8_t tier = mix_kind_tier(r.kind);
      // An empty gate drops every recipe with a tier; tier 0 does not ask it.
      if (tier != 0 && !(gate && gate(tier))) continue;
      r.group = static_cast<std::uint8_t>(g);
      table.push_back(std::move(r));
    }
  }
  return table;
}

const MixTable& mix_table() {
  static ::engine::OnceCell<MixTable> cell;
  return cell.get_or_init([] {
    const paths::FileBytes file = paths::resolve_data_file(paths::data_dir() / "Local/mix.bmd");
    // A failed read or an absent key is kept as an empty table as well, and is not tried again.
    if (!file.ok()) return MixTable{};
    const auto key = orv::bmd::data_xor_key_from_settings();
    if (!key) return MixTable{};
    return parse_mix_table(file.bytes, *key, [](std::uint8_t tier) { return shell::content_enabled(tier); });
  });
}

std::vector<std::size_t> recipes_of_group(const MixTable& table, std::uint8_t group) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].group == group) out.push_back(i);
  }
  return out;
}

}  // namespace orv::zaldrin
