#pragma once
// The combination recipes of "Local/mix.bmd": a 56-byte header of 14 group counts, then 656-byte
// records group after group, each block XORed with the data files' 3-byte key from its own start.
// Only groups 0..7 are machines; the rest is read past.
#include "orv/bytes/chain_cipher.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace orv::zaldrin {

inline constexpr std::size_t kMixHeaderSize = 56;
inline constexpr std::size_t kMixRecordSize = 656;
inline constexpr std::size_t kMixHeaderGroups = 14;
inline constexpr std::size_t kMixMachineGroups = 8;
inline constexpr std::uint32_t kMaxRecordsPerGroup = 1000;
inline constexpr std::uint32_t kMaxTokens = 32;
inline constexpr std::uint32_t kMaxSources = 8;

// One step of the success-rate formula; the operations are listed with eval_rate_formula.
struct RateToken {
  std::int32_t op = 0;
  float value = 0.0f;
  friend bool operator==(const RateToken&, const RateToken&) = default;
};

// Required item properties of an ingredient rule.
inline constexpr std::uint32_t kFlagExcellent = 1u << 0;
inline constexpr std::uint32_t kFlagLevel380 = 1u << 1;
inline constexpr std::uint32_t kFlagAncient = 1u << 2;
inline constexpr std::uint32_t kFlagHarmony = 1u << 3;

// One ingredient rule: closed ranges over the item code (group x 512 + index), level, option
// value, durability byte and piece count.
struct MixSource {
  std::int32_t code_min = 0, code_max = 0;
  std::int32_t level_min = 0, level_max = 0;
  std::int32_t option_min = 0, option_max = 0;
  std::int32_t durability_min = 0, durability_max = 0;
  std::int32_t count_min = 0, count_max = 0;
  std::uint32_t flags = 0;
  friend bool operator==(const MixSource&, const MixSource&) = default;
};

struct MixRecipe {
  std::vector<RateToken> tokens;
  std::vector<MixSource> sources;
  std::int32_t result_width = 0, result_height = 0;
  std::uint32_t name_texts[3]{};
  std::uint32_t desc_texts[3]{};
  std::uint32_t hint_texts[3]{};
  std::int32_t required_level = 0;
  std::uint32_t pelk = 0;
  std::int32_t max_rate = 0;
  std::uint8_t group = 0;
  std::uint8_t kind = 0;
  std::uint8_t cost_kind = 0;    // 'B' rate x pelk, 'D' the harmony cost, else pelk
  std::uint8_t option_kind = 0;  // 'C' title from the add-option table, 'F' the event bonus shows
};

using MixTable = std::vector<MixRecipe>;

// Whether a content tier is switched on; shell::content_enabled in the running client.
using TierGate = std::function<bool(std::uint8_t tier)>;

// The content tier a recipe kind belongs to (0 always on).
std::uint8_t mix_kind_tier(std::uint8_t kind);

// The kept records in file order; never fails (a short or damaged file gives what was whole).
MixTable parse_mix_table(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key, const TierGate& gate);

// The process-wide table, read from the data folder on first use; empty without the file.
const MixTable& mix_table();

// Indices of the recipes of a machine group, in table order.
std::vector<std::size_t> recipes_of_group(const MixTable& table, std::uint8_t group);

}  // namespace orv::zaldrin
