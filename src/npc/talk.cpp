/*
 * Names the server's window kinds, picks the packet code that closes a talk and clears the shared
 * windows::Open record when one ends. The name and the code both ask machine_kind, so they agree
 * on which kinds are the machine's. The gate at the end is separate: it answers before a talk
 * exists.
 */
#include "npc/talk.hpp"

#include "chat/chat_log.hpp"
#include "engine/core/color.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "net/server.hpp"
#include "npc/log_target.hpp"

namespace orv::npc {
namespace {

bool machine_kind(std::uint8_t kind) { return kind == 3 || (kind >= 17 && kind <= 19); }

}  // namespace

std::string_view window_kind_name(std::uint8_t kind) {
  if (kind == 0) return "shop";
  if (kind == 2) return "vault";
  if (machine_kind(kind)) return "zaldrin";
  return "npc";
}

std::uint8_t talk_close_code(const windows::Open& open) {
  const std::uint8_t kind = open.server_window_kind;
  if (kind == 2) return 0x82;
  if (machine_kind(kind)) return open.npc_class == std::uint16_t{226} ? 0x31 : 0x87;
  return 0x31;
}

void end_npc_talk(windows::Open& open, const net::Server* server) {
  // Taken before the resets below: with the kind and class already cleared, a vault would close
  // with 0x31 instead of 0x82.
  const std::uint8_t code = talk_close_code(open);
  ORV_LOG(info, kLog, "npc: closing (C1 {:02X})", code);
  if (server && code == 0x31) net::send_talk_end(*server);
  else if (server) net::send_packet(*server, net::Packet{0xC1, 0x03, code});
  open.talk.reset();
  open.npc_class.reset();
  open.server_window_kind = kNoWindowKind;
  const std::string_view side = windows::side_name(open);
  if (side == "vault" || side == "zaldrin" || side == "shop") {
    // The bag these windows opened goes with them, however the talk ends (a menu's Esc included).
    windows::close_side_window(open);
    open.inventory_open = false;
    ORV_LOG(info, kLog, "npc: the inventory closes with the window");
  }
}

bool zaldrin_goblin_gate(bool has_npc_class, std::uint16_t npc_class, std::uint16_t hero_level, chat::ChatLog* chat) {
  // Level 9 is turned away and level 10 passes; an unknown class passes too.
  if (!has_npc_class || npc_class != 238 || hero_level >= 10) return false;
  ORV_LOG(info, kLog, "npc: the Zaldrin Goblin turns level {} away, system log line, no talk sent", hero_level);
  // Without a chat log the notice is lost, but the talk is still held back.
  if (chat) chat::post_notice(*chat, item_info::game_text_fmt(663, {10}), engine::Color::srgb_u8(100, 150, 255));
  return true;
}

}  // namespace orv::npc
