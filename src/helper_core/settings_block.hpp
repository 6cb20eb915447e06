#pragma once
// The helper settings block the client and the server exchange: 257 bytes in the packet
// C2 01 05 AE, both ways.
#include "helper_core/helper.hpp"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orv::net {
struct Server;
}

namespace orv::helper {

inline constexpr std::size_t kBlockSize = 257;
inline constexpr std::size_t kSettingsPacketSize = kBlockSize + 4;  // 261
inline constexpr std::size_t kNameSlots = 12;
inline constexpr std::size_t kNameBytes = 14;  // a slot is 15 bytes, the last one 0

// The block of a Setup: exactly 257 bytes.
std::vector<std::uint8_t> encode_helper_settings(const Setup& setup);
// The whole 261-byte packet.
std::vector<std::uint8_t> helper_settings_packet(const Setup& setup);
// A received C2 .. AE packet (its header included) read into a fresh Setup; the bookkeeping
// fields stay at their defaults. The caller has checked that it holds at least 249 bytes.
Setup decode_helper_settings(std::span<const std::uint8_t> packet);

// Sends the settings packet. Nothing goes out before the server's own settings block arrived
// (`server_block`), so the stored settings are never overwritten by defaults at world entry.
// `sent` is set and "saved" logged only when the packet went out. True when it did.
bool send_helper_settings(const net::Server* server, Setup& setup);

// The options window's automatic mana potion level (tenths of the mana): kept here, and sent
// when the server's settings are known.
void set_mana_potion_level(Setup& setup, const net::Server* server, std::uint8_t level);

// A name cut to at most `bytes` bytes at a UTF-8 character boundary.
std::string_view cut_name(std::string_view name, std::size_t bytes = kNameBytes);

}  // namespace orv::helper
