/*
 * Turns raw server bytes into typed pet messages, sends the orders and questions, and finds the
 * pets among the worn items. The parser only returns a value; its caller decides what to store in
 * Pets.
 */
#include "pet/pets.hpp"

#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "net/builders.hpp"

namespace orv::pet {

// The pick outlives the reset but is no longer armed, so it must be chosen again before a click
// sends it.
void reset_pets(Pets& pets) {
  const std::uint8_t picked = pets.picked;
  pets = Pets{};
  pets.picked = picked;
}

namespace {
// The caller must have checked that at + 1 lies inside the span.
std::uint16_t big_endian(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}
}  // namespace

// Anything too short, of another kind or out of range yields the empty alternative, so any raw
// packet may be passed in. Each case checks its length before reading its fields.
PetMessage parse_pet_packet(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xC1) return {};
  switch (b[2]) {
    case 0xA9: {
      if (b.size() < 13 || b[3] > 1) return {};
      // Experience comes lowest byte first, unlike the ids, which are big endian.
      const std::uint32_t exp = std::uint32_t{b[8]} | std::uint32_t{b[9]} << 8 | std::uint32_t{b[10]} << 16 |
                                std::uint32_t{b[11]} << 24;
      return PetAnswer{b[3], b[4], b[5], PetInfo{exp, b[6], b[12]}};
    }
    case 0xA7:
      if (b.size() < 7 || b[3] != 0) return {};
      return RavenMode{b[4], big_endian(b, 5)};
    case 0xA8:
      if (b.size() < 9 || b[3] != 0) return {};
      // Both ids drop their top bit: 0x8123 becomes 0x0123.
      return RavenAttack{static_cast<std::uint16_t>(big_endian(b, 5) & 0x7FFF),
                         static_cast<std::uint16_t>(big_endian(b, 7) & 0x7FFF), b[4] == 1};
    default: return {};
  }
}

std::string raven_command_text(std::uint8_t command) { return item_info::game_text(1219u + command); }

void send_pet_command(const net::Server& server, std::uint8_t command, std::uint16_t target) {
  net::send_packet(server, net::pet_command_packet(command, target));
  ORV_LOG(info, "orv_client::pet", "pet: command {} sent, target {}", command, target);
}

void send_pet_info_request(const net::Server& server, std::uint8_t kind, std::uint8_t inventory_code, std::uint8_t slot) {
  net::send_packet(server, net::pet_info_request_packet(kind, inventory_code, slot));
  ORV_LOG(info, "orv_client::pet", "pet: asking for ({}, {}, {})", kind, inventory_code, slot);
}

// The slot alone is not enough, since other items can sit there; group and index must match too.
WornPets worn_pet_items(const item_info::Equipment& worn) {
  WornPets out;
  const auto& horse = worn[item_info::slot::kPet];
  if (horse && horse->group == kPetGroup && horse->index == kHorseIndex) out.horse = horse;
  const auto& raven = worn[item_info::slot::kLeftHand];
  if (raven && raven->group == kPetGroup && raven->index == kRavenIndex) out.raven = raven;
  return out;
}

bool raven_worn(const std::optional<item_info::Equipment>& worn) { return worn && worn_pet_items(*worn).raven.has_value(); }

}  // namespace orv::pet
