#pragma once
// What one of the two docking slots of the docked layout shows: a kind and a payload byte.
#include <array>
#include <cstdint>
#include <string>

namespace orv::windows {

enum class SpotKind : std::uint8_t { Auto = 0, None = 1, Equip = 2, Stats = 3, Bag = 4, Pack = 5, Dock = 6 };

struct Spot {
  SpotKind kind = SpotKind::Auto;
  std::uint8_t payload = 0;  // Pack: the pack 1 or 2; Dock: a side-window grid kind; else 0

  static constexpr Spot none() { return {SpotKind::None, 0}; }
  static constexpr Spot equip() { return {SpotKind::Equip, 0}; }
  static constexpr Spot stats() { return {SpotKind::Stats, 0}; }
  static constexpr Spot bag() { return {SpotKind::Bag, 0}; }
  static constexpr Spot pack(std::uint8_t n) { return {SpotKind::Pack, n}; }
  static constexpr Spot dock(std::uint8_t kind) { return {SpotKind::Dock, kind}; }
  friend bool operator==(const Spot&, const Spot&) = default;
};
using WindowSpot = Spot;

// Slot 0, slot 1.
using SlotPair = std::array<Spot, 2>;

// The same content: kinds equal, and for Pack and Dock the payloads too.
inline bool same_spot(Spot a, Spot b) {
  if (a.kind != b.kind) return false;
  return (a.kind != SpotKind::Pack && a.kind != SpotKind::Dock) || a.payload == b.payload;
}

// The inventory side of a docked layout: the equipment, the stats, the bag or a pack.
inline bool is_inventory_spot(Spot s) {
  return s.kind == SpotKind::Equip || s.kind == SpotKind::Stats || s.kind == SpotKind::Bag || s.kind == SpotKind::Pack;
}

// "Equip", "Pack 1", "Dock 250"; a pair as "(Equip, Bag)".
std::string spot_text(Spot s);
std::string pair_text(const SlotPair& pair);

// The pair as one 32-bit value, slot 0's kind in the lowest byte, then its payload, slot 1's kind,
// slot 1's payload.
std::uint32_t packed_pair(const SlotPair& pair);

}  // namespace orv::windows
