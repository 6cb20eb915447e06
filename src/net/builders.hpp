#pragma once
// The exact bytes of the shared outgoing packets (before encode_packet). The sending wrappers that
// check the online flag and note side records are built on these.
#include "net/packet.hpp"

#include <cstdint>
#include <string_view>

namespace orv::net {

Packet step_packet(std::uint8_t x, std::uint8_t y, std::uint8_t direction);
Packet attack_packet(std::uint16_t target, std::uint8_t direction);
Packet skill_on_target_packet(std::uint16_t skill, std::uint16_t target);
Packet skill_at_spot_packet(std::uint16_t skill, std::uint8_t x, std::uint8_t y, std::uint8_t rotation,
                            std::uint16_t target);
Packet teleport_packet(std::uint16_t gate, std::uint8_t x, std::uint8_t y);
Packet warp_packet(std::uint16_t entry);
Packet talk_packet(std::uint16_t npc);
Packet talk_end_packet();
Packet pick_up_packet(std::uint16_t index);
// The raven's order (target 0xFFFF: none) and a pet's info question (kind 0 raven, 1 horse).
Packet pet_command_packet(std::uint8_t command, std::uint16_t target);
Packet pet_info_request_packet(std::uint8_t kind, std::uint8_t inventory_code, std::uint8_t slot);
Packet use_item_packet(std::uint8_t slot);
Packet item_use_packet(std::uint8_t slot, std::uint8_t target_slot);
Packet drop_item_packet(std::uint8_t x, std::uint8_t y, std::uint8_t slot);
Packet item_move_packet(std::uint8_t from_store, std::uint8_t from_slot, std::uint8_t to_store,
                        std::uint8_t to_slot);
Packet shop_buy_packet(std::uint8_t slot);
Packet sell_item_packet(std::uint8_t slot);
Packet add_stat_point_packet(std::uint8_t stat);
Packet alive_report_packet(std::uint32_t millis, std::uint16_t attack_speed);
// C1 L 00 [name: 10] [text: up to 60 bytes] 00.
Packet chat_line_packet(std::string_view name, std::string_view text);
// C1 L 02 [target: 10] [text: up to 60 bytes] 00: a whisper.
Packet whisper_packet(std::string_view target, std::string_view text);
Packet logout_packet(std::uint8_t type);

// Whether a chat text is a "/move " command (first six bytes, ASCII case ignored, and only when
// they end on a character boundary).
bool is_move_command(std::string_view text);

// Logout types.
inline constexpr std::uint8_t kLogoutQuit = 0;
inline constexpr std::uint8_t kLogoutSwitchCharacter = 1;
inline constexpr std::uint8_t kLogoutServerList = 2;

}  // namespace orv::net
