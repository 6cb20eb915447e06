// Every reader of one server packet: the world-phase parser, the character phase's answers, the
// chat-room packets.
#include "net/chat_room.hpp"
#include "net/login.hpp"
#include "net/parse.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orv::net;
  Packet packet(data, data + size);
  (void)parse_server_packet(packet);
  if (size == 0) return 0;
  (void)parse_character_list(packet);
  (void)parse_create_answer(packet);
  (void)gates_notice_text(packet);
  (void)classify_world_packet(packet);
  (void)login_answer(packet);
  KnownCharacter hero;
  hero.entry.name = "Hero";
  (void)enter_world_events(packet, hero);
  (void)parse_chat_room_packet(packet, LoginKey{1, 2, 3});
  return 0;
}
