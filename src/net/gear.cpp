#include "net/gear.hpp"

namespace orv::net {
namespace {

GearPiece full_piece(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  GearPiece p;
  if ((a & b) == 0xFF) return p;  // empty slot
  p.index = static_cast<std::uint16_t>(((a & 0x0F) << 8) | b);
  p.group = a >> 4;
  p.glow = c < 16 ? 0 : static_cast<std::uint8_t>((c >> 3) | 1);
  p.flag = (c >> 3) & 1;
  return p;
}

GearPiece short_piece(std::uint8_t a, std::uint8_t b) {
  GearPiece p;
  if ((a & b) == 0xFF) return p;
  p.index = static_cast<std::uint16_t>(((a & 0x0F) << 8) | b);
  p.group = a >> 4;
  p.flag = 0;
  return p;
}

GearPiece companion_piece(std::uint8_t p_byte, std::uint8_t q) {
  GearPiece p;
  if ((p_byte & q) == 0xFF) return p;
  p.index = q;
  p.group = p_byte >> 4;
  p.extra = (p_byte >> 1) & 7;
  p.flag = 0;
  return p;
}

}  // namespace

Gear parse_gear_look(const std::uint8_t* block) {
  Gear gear;
  for (int k = 0; k < 7; ++k) {
    const std::uint8_t* r = block + 2 + 3 * k;
    gear[k] = full_piece(r[0], r[1], r[2]);
  }
  gear[7] = short_piece(block[23], block[24]);
  gear[8] = companion_piece(block[25], block[26]);
  return gear;
}

std::uint8_t class_of(std::uint8_t c) { return (c >> 2) & 0x3F; }

std::uint32_t class_code_of(std::uint8_t c) { return c < 20 ? class_of(c) + 1u : 2u; }

std::uint8_t stage_from_bits(std::uint8_t class_number, std::uint8_t bits) {
  switch (bits & 3) {
    case 0: return 1;
    case 2: return 2;
    case 3: return 3;
    default: return (class_number == 3 || class_number == 4) ? 3 : 1;
  }
}

std::uint8_t stage_of(std::uint8_t c) { return stage_from_bits(class_of(c), c & 3); }

std::optional<KnownCharacter> parse_character_record(Bytes packet, std::size_t stride, std::size_t i) {
  if (stride < 16) return std::nullopt;
  std::size_t start = 8 + i * stride;
  if (start + stride > packet.size() || start + stride < start) return std::nullopt;
  Bytes record = packet.subspan(start, stride);
  KnownCharacter known;
  CharacterEntry& e = known.entry;
  e.name = string_from_field(record, 1, 10);
  e.level = static_cast<std::int16_t>(le16(record, 12));
  std::uint8_t c = record[15];
  if (stride == 34) c = (c >> 3) & 0x1F;
  if (stride == 44) e.gear = parse_gear_look(record.data() + 15);
  known.class_number = class_of(c);
  e.class_code = class_code_of(c);
  e.stage = stage_of(c);
  return known;
}

}  // namespace orv::net
