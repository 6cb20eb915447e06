#include "net/packet.hpp"

#include <string.h>  // explicit_bzero

namespace orv::net {

bool has_code(const Packet& packet, std::uint8_t code, std::uint8_t sub) {
  if (packet.empty()) return false;
  std::uint8_t head = packet[0];
  if (head == 0xC1 || head == 0xC3) return packet.size() >= 4 && packet[2] == code && packet[3] == sub;
  if (head == 0xC2 || head == 0xC4) return packet.size() >= 5 && packet[3] == code && packet[4] == sub;
  return false;
}

void wipe(Packet& bytes) {
  if (!bytes.empty()) explicit_bzero(bytes.data(), bytes.size());
  bytes.clear();
  bytes.shrink_to_fit();
}

void wipe(std::string& text) {
  // The whole capacity: a shorter string may have held a longer secret before.
  if (text.capacity() > 0) explicit_bzero(text.data(), text.capacity());
  text.clear();
  text.shrink_to_fit();
}

}  // namespace orv::net
