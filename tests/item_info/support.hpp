#pragma once
// Fixture writers for the scrambled tables and the process-wide tables every test of this binary
// sees (installed by the global environment in tables_env.cpp).
#include "fixtures/keys.hpp"
#include "item_info/game_text.hpp"
#include "orv/bytes/chain_cipher.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orv::item_info::test {

using Bytes = std::vector<std::uint8_t>;

inline const orv::bmd::XorKey kKey = orv::fixtures::test_data_xor_key();

inline void put32(Bytes& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// text_eng.bmd: two unread bytes, the count, then (number, length, text keyed by its own position).
inline Bytes text_file(const std::vector<std::pair<std::uint32_t, std::string>>& records, const orv::bmd::XorKey& key,
                       std::optional<std::uint32_t> count = std::nullopt) {
  Bytes out = {0xAB, 0xCD};
  put32(out, count.value_or(static_cast<std::uint32_t>(records.size())));
  for (const auto& [number, text] : records) {
    put32(out, number);
    put32(out, static_cast<std::uint32_t>(text.size()));
    Bytes t(text.begin(), text.end());
    orv::bmd::xor3(t, key);
    out.insert(out.end(), t.begin(), t.end());
  }
  return out;
}

// The texts of the process-wide table of this test binary.
inline GameTextTable fixture_texts() {
  return {
      {20, "Kaelith"},        {21, "Sterrick"},        {22, "Lunethe"},        {23, " Halvander\t"},
      {24, "Ostrane"},        {25, "Kaelith Knight"},  {26, "Sterrick Ranger"}, {27, "Lunethe Sage"},
      {1668, "High Ranger"},  {1669, "High Knight"},   {1670, "High Sage"},     {1671, "Halvander Lord"},
      {1672, "Ostrane Lord"}, {1687, "Warden"},        {1688, "Warden Elder"},  {1689, "Warden High"},
      {3150, "Seer"},         {3151, "High Seer"},     {1089, "Set"},           {159, "Options"},
      {500, "box of old coins +1"}, {501, "and the rest"}, {502, "two  spaces"}, {503, " leading"},
      {504, "\xc3\xa9p\xc3\xa9\x65 of \xc3\x9f"},  // épée of ß
      {600, "%n %s %x %d%% %"},
  };
}

}  // namespace orv::item_info::test
