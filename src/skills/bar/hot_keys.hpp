#pragma once
// The key configuration the server keeps for the character: the bar's ten slots and the main
// skill, sent as C1 25 F3 30 with a 33-byte body whenever the slots change (at once) or the main
// skill changes (three seconds later). A configuration that could not go out (not logged in) is
// kept, never recorded as sent, and goes out after the server's copy arrives at the next login.
#include "net/packet.hpp"
#include "skills_core/skills.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {
class World;
}

namespace orv::net {
struct Server;
}

namespace orv::skills {

inline constexpr std::size_t kKeyConfigSize = 37;
inline constexpr double kMainSkillSaveDelay = 3.0;

// C1 .. F3 30 of at least 24 bytes.
bool is_key_config_packet(std::span<const std::uint8_t> packet);

// The 37-byte packet: slots in the body's order (key 0 = slot 9, keys 1..8 = slots 0..7, key 9 =
// slot 8), the option byte with its low bits set by `auto_attack` (01 on, 10 off), nine bytes of
// the server's copy, 'M' and the main skill. Empty slots and no main skill are FF FF.
net::Packet key_config_packet(const Skills& skills, std::uint8_t auto_attack);

// Sends the configuration; only when it went out are the slots, the main skill and the body
// recorded as sent (and "saved" logged). False when it was dropped.
bool send_hot_keys(Skills& skills, const net::Server* server, std::uint8_t auto_attack);

// The player's change that could not go out, kept across leaving the world for the same hero.
struct UnsentHotKeys {
  struct Change {
    std::string hero;
    HotSlots slots{};
    std::optional<std::uint16_t> main_skill;
    bool operator==(const Change&) const = default;
  };
  std::string hero;  // the hero now in the world (from the world entry)
  std::optional<Change> waiting;
};

// Sends; when the packet is dropped the change waits in `unsent` for the next login.
bool save_hot_keys(Skills& skills, UnsentHotKeys& unsent, const net::Server* server, std::uint8_t auto_attack);

// The save timer's decision for this frame: the main skill follows a new current skill (due 3 s
// later); slot changes are due at once; nothing before the server's copy has arrived.
bool hot_keys_due(Skills& skills, double now);

// One frame of the save timer.
void hot_keys_save_step(Skills& skills, UnsentHotKeys& unsent, const net::Server* server, std::uint8_t auto_attack,
                        double now);

// After the server's copy was taken in: a change kept from an earlier session of the same hero
// replaces it, so the save timer sends it.
void resume_unsent_hot_keys(Skills& skills, UnsentHotKeys& unsent);

// Leaving the world: a waiting change is sent (or kept), then the whole skill state starts afresh.
void leave_world_hot_keys(Skills& skills, UnsentHotKeys& unsent, const net::Server* server, std::uint8_t auto_attack);
void reset_skill_state(Skills& skills);

// The systems.
void hot_keys_save_timer(::engine::World& world);
void skills_reset_on_leave(::engine::World& world);
void hot_keys_follow_server(::engine::World& world);

}  // namespace orv::skills
