#pragma once
// The compact wire form of one item: 2-byte code, level, durability, a flag byte, then the
// optional bytes the flags name and an optional extension block.
#include "items/item.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace orv::items {

// Flag byte bits.
inline constexpr std::uint8_t kItemHasOption = 0x01;
inline constexpr std::uint8_t kItemLuck = 0x02;
inline constexpr std::uint8_t kItemSkill = 0x04;
inline constexpr std::uint8_t kItemHasExcellent = 0x08;
inline constexpr std::uint8_t kItemHasAncient = 0x10;
inline constexpr std::uint8_t kItemHasHarmony = 0x20;
inline constexpr std::uint8_t kItemAddOption = 0x40;
inline constexpr std::uint8_t kItemHasExtension = 0x80;

// The item, or nothing when fewer than 5 bytes or a flagged optional byte is missing. Bytes past
// the last optional byte (the extension block) are ignored. A kind without a model row is reported
// once per run (see set_item_kind_listed) and returned all the same; the code FF FF is group 15,
// index 4095 and never reported.
std::optional<Item> parse_item(std::span<const std::uint8_t> bytes);

struct ItemRecordLen {
  bool complete = false;               // the bytes hold the whole record
  std::optional<std::size_t> length;   // nothing when fewer than 5 bytes
};

// Length of the record at the start of bytes: 5, one per optional-byte flag, and 1 + (n & 15)
// for an extension block whose count byte is present.
ItemRecordLen item_record_len(std::span<const std::uint8_t> bytes);

// Whether a kind has a model row; the item tables install it once they are loaded. Until then
// every kind counts as listed and nothing is reported.
using ItemKindListed = bool (*)(std::uint8_t group, std::uint16_t index);
void set_item_kind_listed(ItemKindListed listed);

}  // namespace orv::items
