/*
 * Builds the inputs of the mix tests at two levels: raw bytes of a recipe file for tests that
 * parse one, and ready recipe parts and items for those that skip parsing. A file is made by
 * writing the header counts, scrambling them, then appending records that were filled in and
 * scrambled one by one. The field offsets are written out by hand here, so a change of the record
 * layout must be made here too. Including the header also registers a small table of game texts
 * during static initialisation.
 */
#pragma once
// Small mix.bmd files and recipes made in memory.
#include "item_info/game_text.hpp"
#include "orv/bytes/chain_cipher.hpp"
#include "items/item.hpp"
#include "zaldrin/recipe_table.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

namespace mixfx {

// The header and the records are scrambled with this same key, so a reader of these bytes must be
// given it.
inline constexpr orv::bmd::XorKey kKey{0x3B, 0xA1, 0x5E};

// Writes the lowest byte first: 0x01020304 is stored as 04 03 02 01. The buffer must already reach
// at + 4, since nothing is grown here.
inline void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void putf(std::vector<std::uint8_t>& b, std::size_t at, float f) {
  std::uint32_t v;
  // Copies the bits of the float and does not convert its value: 1.0f is stored as 0x3F800000, not
  // as 1.
  std::memcpy(&v, &f, 4);
  put32(b, at, v);
}

// The defaults describe a recipe with a constant rate of 60 and no sources, so a test sets just
// the fields it is about.
struct Rec {
  std::uint8_t kind = 1;
  std::uint8_t cost_kind = 'A';
  std::uint32_t pelk = 1000;
  std::int32_t max_rate = 80;
  std::vector<orv::zaldrin::RateToken> tokens{{0, 60.0f}};
  std::vector<orv::zaldrin::MixSource> sources;
  std::uint32_t token_count_override = 0;  // non-zero: stored instead of the real count
};

// One scrambled 656-byte record.
inline std::vector<std::uint8_t> record(const Rec& r) {
  // Bytes not written below stay 0 until the scrambling.
  std::vector<std::uint8_t> b(orv::zaldrin::kMixRecordSize, 0);
  b[4] = r.kind;
  put32(b, 8, 100);
  b[56] = r.cost_kind;
  put32(b, 60, r.pelk);
  // The override changes the stored count alone; the tokens written are still the real ones. A
  // test can thus make a record whose count disagrees with its contents.
  put32(b, 64, r.token_count_override ? r.token_count_override : static_cast<std::uint32_t>(r.tokens.size()));
  // The token area holds 32 entries of 8 bytes, from 68 up to 324, where the maximum rate begins.
  // A further token would run into it and is left out.
  for (std::size_t i = 0; i < r.tokens.size() && i < 32; ++i) {
    put32(b, 68 + 8 * i, static_cast<std::uint32_t>(r.tokens[i].op));
    putf(b, 72 + 8 * i, r.tokens[i].value);
  }
  put32(b, 324, static_cast<std::uint32_t>(r.max_rate));
  for (std::size_t i = 0; i < r.sources.size(); ++i) {
    const auto& s = r.sources[i];
    // Sources take 40 bytes each. Eight of them end at 332 + 320 = 652, where their count is
    // stored, so a record must not be given more.
    const std::size_t at = 332 + 40 * i;
    // A code is stored in 16 bits, low byte first: 12 * 512 + 15 is 6159, or 0x180F, and becomes
    // 0F 18.
    b[at] = static_cast<std::uint8_t>(s.code_min);
    b[at + 1] = static_cast<std::uint8_t>(s.code_min >> 8);
    b[at + 2] = static_cast<std::uint8_t>(s.code_max);
    b[at + 3] = static_cast<std::uint8_t>(s.code_max >> 8);
    const std::int32_t v[8]{s.level_min, s.level_max, s.option_min, s.option_max,
                            s.durability_min, s.durability_max, s.count_min, s.count_max};
    // The eight limits fill bytes 4 to 35 of the source, and the flags follow at 36. Their order
    // in the array is their order in the file.
    for (int k = 0; k < 8; ++k) put32(b, at + 4 + 4 * k, static_cast<std::uint32_t>(v[k]));
    put32(b, at + 36, s.flags);
  }
  put32(b, 652, static_cast<std::uint32_t>(r.sources.size()));
  // Scrambling comes last, because a field written after it would be stored in the clear.
  orv::bmd::xor3(b, kKey);
  return b;
}

// A whole file: the header's 14 counts, then the records given.
inline std::vector<std::uint8_t> file(const std::vector<std::uint32_t>& counts, const std::vector<Rec>& records) {
  std::vector<std::uint8_t> h(orv::zaldrin::kMixHeaderSize, 0);
  // The counts are not compared with the records given, so a header can be made to promise more or
  // fewer than follow.
  for (std::size_t g = 0; g < counts.size() && g < 14; ++g) put32(h, 4 * g, counts[g]);
  orv::bmd::xor3(h, kKey);
  // Each record arrives already scrambled on its own, so the key starts afresh at a record's first
  // byte.
  for (const Rec& r : records) {
    const auto b = record(r);
    h.insert(h.end(), b.begin(), b.end());
  }
  return h;
}

inline orv::items::Item item(std::uint8_t group, std::uint16_t index) {
  orv::items::Item i;
  i.group = group;
  i.index = index;
  return i;
}

// A rule for one kind, any level, option and durability, count lo..hi.
inline orv::zaldrin::MixSource rule(std::int32_t group, std::int32_t index, std::int32_t lo, std::int32_t hi,
                                    std::int32_t code_max = -1) {
  // Without code_max the range is one code: rule(12, 15, 1, 3) takes 6159 alone, one to three
  // pieces. Passing a code_max, itself a full code and not an index, widens it to a span of kinds.
  orv::zaldrin::MixSource s;
  s.code_min = group * 512 + index;
  s.code_max = code_max < 0 ? s.code_min : code_max;
  s.level_max = 255;
  s.option_max = 255;
  s.durability_max = 255;
  s.count_min = lo;
  s.count_max = hi;
  return s;
}

// The game texts the suites read, so a notice or a menu line has words (an empty text posts
// nothing). Only these numbers are given: every other number reads as an empty text.
inline const bool kGameTexts = orv::item_info::provide_game_text_table({{580, "No %s recipe fits the box."},
                                                                         {734, "Zaldrin"},
                                                                         {872, "Mix items here."},
                                                                         {873, "Machines:"},
                                                                         {1680, "Chaos, Wings, Capes"},
                                                                         {735, "Mix"},
                                                                         {870, "Or refine"},
                                                                         {871, "them."},
                                                                         {736, "Refine"},
                                                                         {594, "failed"},
                                                                         {595, "succeeded"},
                                                                         {2066, "Mending..."},
                                                                         {2105, "%s failed"},
                                                                         {2112, "%s broke"},
                                                                         {2113, "%s done"}});

}  // namespace mixfx
