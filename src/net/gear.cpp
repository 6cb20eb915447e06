/*
 * Unpacks the worn gear and the class byte of a character's look. parse_gear_look splits its block
 * among three piece decoders, which share the empty-slot rule, while stage_of combines class_of
 * and stage_from_bits on one byte.
 */
#include "net/gear.hpp"

namespace orv::net {
namespace {

GearPiece full_piece(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  GearPiece p;
  // The AND is 0xFF only when both bytes are, and the default flag of 2 then marks the slot empty.
  if ((a & b) == 0xFF) return p;  // empty slot
  p.index = static_cast<std::uint16_t>(((a & 0x0F) << 8) | b);
  p.group = a >> 4;
  // From 16 up, c >> 3 is made odd: 16 gives 3 and 255 gives 31.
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
    // Triples start at bytes 2, 5 and so on to 20, so the seventh ends at 22, just before the
    // short piece.
    const std::uint8_t* r = block + 2 + 3 * k;
    gear[k] = full_piece(r[0], r[1], r[2]);
  }
  gear[7] = short_piece(block[23], block[24]);
  gear[8] = companion_piece(block[25], block[26]);
  return gear;
}

std::uint8_t class_of(std::uint8_t c) { return (c >> 2) & 0x3F; }

// For example, 8 is class 2 and gives code 3, while 20 and above give 2.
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

}  // namespace orv::net
