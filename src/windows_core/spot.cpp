/*
 * Turns docking spots into readable text and a slot pair into one comparable number.
 */
#include "windows_core/spot.hpp"

#include <fmt/format.h>

namespace orv::windows {

std::string spot_text(Spot s) {
  switch (s.kind) {
    case SpotKind::Auto: return "Auto";
    case SpotKind::None: return "None";
    case SpotKind::Equip: return "Equip";
    case SpotKind::Stats: return "Stats";
    case SpotKind::Bag: return "Bag";
    case SpotKind::Pack: return fmt::format("Pack {}", s.payload);
    case SpotKind::Dock: return fmt::format("Dock {}", s.payload);
  }
  // Reached only by a kind value outside the enumerators.
  return fmt::format("Spot {}", static_cast<int>(s.kind));
}

std::string pair_text(const SlotPair& pair) { return "(" + spot_text(pair[0]) + ", " + spot_text(pair[1]) + ")"; }

// Each byte is widened before shifting, so a high payload cannot overflow a signed int. (Equip,
// Pack 2) gives 0x02050002.
std::uint32_t packed_pair(const SlotPair& pair) {
  return std::uint32_t{static_cast<std::uint8_t>(pair[0].kind)} | std::uint32_t{pair[0].payload} << 8 |
         std::uint32_t{static_cast<std::uint8_t>(pair[1].kind)} << 16 | std::uint32_t{pair[1].payload} << 24;
}

}  // namespace orv::windows
