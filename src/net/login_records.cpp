/*
 * Cuts one fixed-size entry out of the list packet and decodes its name, level and class byte;
 * gear is filled only from 44-byte entries.
 */
#include "net/login_records.hpp"

#include "net/gear.hpp"
#include "orv/text.hpp"

namespace orv::net {

std::optional<CharacterRecord> read_character_entry(std::span<const std::uint8_t> packet, std::size_t size,
                                                   std::size_t i) {
  // Byte 15, the class byte, is the last one read from an entry without gear.
  if (size < 16) return std::nullopt;
  // The entry ends at 8 + size * (i + 1); i < room / size says the same without overflow.
  const std::size_t room = packet.size() < kCharacterListHead ? 0 : packet.size() - kCharacterListHead;
  if (i >= room / size) return std::nullopt;
  const auto entry = packet.subspan(kCharacterListHead + size * i, size);

  CharacterRecord e;
  std::uint8_t c = entry[15];
  // Short entries keep the class three bits higher: 0x68 becomes 13, so class 3 with stage bits 1,
  // which is stage 3.
  if (size == kShortCharacterEntry) c >>= 3;
  if (size == kFullCharacterEntry) e.gear = parse_gear_look(entry.data() + 15);
  e.name = orv::lossy_utf8(orv::until_nul(entry.subspan(1, 10)));
  e.class_index = static_cast<std::uint8_t>(c >> 2);
  e.class_kind = c < 20 ? e.class_index + 1u : 2u;
  switch (c & 3) {
    case 0: e.stage = 1; break;
    case 1: e.stage = (e.class_index == 3 || e.class_index == 4) ? 3 : 1; break;
    case 2: e.stage = 2; break;
    default: e.stage = 3; break;
  }
  e.level = static_cast<std::uint16_t>(entry[12] | (entry[13] << 8));
  return e;
}

}  // namespace orv::net
