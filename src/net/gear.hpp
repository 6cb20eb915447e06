#pragma once
// The compact 27-byte gear block of the character list and of players in view, and the
// class byte's numbers. The list's records themselves are read by read_character_entry.
#include "net/events.hpp"
#include "net/wire.hpp"

#include <optional>

namespace orv::net {

inline constexpr std::size_t kGearBlockSize = 27;

// Nine pieces from the 27 bytes at `block` (the caller guarantees they are present).
Gear parse_gear_look(const std::uint8_t* block);

// Numbers derived from one class byte c (class in bits 2..7, stage bits in bits 0..1).
std::uint8_t class_of(std::uint8_t c);
std::uint32_t class_code_of(std::uint8_t c);
std::uint8_t stage_of(std::uint8_t c);
// The stage rule given a class and its two stage bits.
std::uint8_t stage_from_bits(std::uint8_t class_number, std::uint8_t bits);

// A character as the session keeps it: the entry sent to the world plus its full class number.
struct KnownCharacter {
  CharacterEntry entry;
  std::uint8_t class_number = 0;
  bool operator==(const KnownCharacter&) const = default;
};

}  // namespace orv::net
