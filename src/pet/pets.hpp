#pragma once
// The hero's two command pets as the server reports them, the raven's orders and strikes, and the
// packets that carry them.
#include "items/item.hpp"
#include "item_info/equipment.hpp"
#include "net/server.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace engine {
class World;
}

namespace orv::pet {

// The hero's worn items, or nothing while the inventory is not there.
std::optional<item_info::Equipment> worn_equipment(engine::World& world);

// The raven's order byte; its interface names are game texts 1219 + command.
enum class RavenCommand : std::uint8_t { Basic = 0, Random = 1, WithOwner = 2, Target = 3 };

inline constexpr std::uint16_t kNoTarget = 0xFFFF;
inline constexpr std::uint8_t kPetGroup = 13;
inline constexpr std::uint16_t kHorseIndex = 4, kRavenIndex = 5;

struct PetInfo {
  std::uint32_t experience = 0;
  std::uint8_t level = 0;
  std::uint8_t life = 0;
  friend bool operator==(const PetInfo&, const PetInfo&) = default;
};

struct PetReport {
  std::uint32_t present = 0;
  PetInfo info;
};

struct PetAnswer {
  std::uint8_t kind = 0, inventory_code = 0, slot = 0;
  PetInfo info;
  friend bool operator==(const PetAnswer&, const PetAnswer&) = default;
};

struct OtherPetReport {
  std::uint32_t present = 0;
  PetAnswer answer;
};

// A pet-info question other features may post.
struct PetAsk {
  std::uint8_t set = 0, kind = 0, inventory_code = 0, slot = 0;
  friend bool operator==(const PetAsk&, const PetAsk&) = default;
};

struct Pets {
  PetReport horse;
  PetReport raven;
  OtherPetReport other;
  std::optional<items::Item> worn_horse;
  std::optional<items::Item> worn_raven;
  std::uint64_t tab = 0;  // the window's tab: 0 the horse, 1 the raven
  PetAsk last_ask;
  PetAsk ask;
  std::uint8_t mode = 0;  // the order the server last confirmed
  std::uint16_t mode_target = 0;
  bool armed = false;     // an order is picked and waits for a right click
  std::uint8_t picked = 0;
  bool was_open = false;  // the pane "pet" was open at the previous check
};

// Back to the starting values on leaving the world; `picked` keeps its value.
void reset_pets(Pets& pets);

// A raven strike the server reported, for the raven's flight effect.
struct RavenAttack {
  std::uint16_t owner = 0;
  std::uint16_t target = 0;
  bool range = false;
  friend bool operator==(const RavenAttack&, const RavenAttack&) = default;
};

// What a raw server packet says about the pets, when it is one of their answers.
struct RavenMode {
  std::uint8_t command = 0;
  std::uint16_t target = 0;
  friend bool operator==(const RavenMode&, const RavenMode&) = default;
};
using PetMessage = std::variant<std::monostate, PetAnswer, RavenMode, RavenAttack>;
PetMessage parse_pet_packet(std::span<const std::uint8_t> bytes);

// The text of a raven order (game text 1219 + command).
std::string raven_command_text(std::uint8_t command);

// Sends the raven's order (dropped while offline).
void send_pet_command(const net::Server& server, std::uint8_t command, std::uint16_t target);
void send_pet_info_request(const net::Server& server, std::uint8_t kind, std::uint8_t inventory_code, std::uint8_t slot);

struct WornPets {
  std::optional<items::Item> horse;  // slot 8 holding group 13 index 4
  std::optional<items::Item> raven;  // slot 1 holding group 13 index 5
};
WornPets worn_pet_items(const item_info::Equipment& worn);
bool raven_worn(const std::optional<item_info::Equipment>& worn);

}  // namespace orv::pet
