/*
 * Builds the server's packets byte by byte for the messenger tests and presses the messenger's hit
 * areas. The builders lay out a head, append fields of fixed width with put_text and end with
 * sized, which fills in the length once the size is known. The tests hand the results to
 * FriendsRig::server or straight to the parser.
 */
#include "friends_rig.hpp"

namespace friends_test {
namespace {

// Cuts a longer text at the width and fills a shorter one with zeros; a text of exactly the width
// gets no closing zero.
void put_text(Packet& p, std::string_view text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) p.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

// Must run last, on the finished packet. Heads 0xC2 and 0xC4 have a two-byte length, high byte
// first; the others have one byte, so their packets must stay below 256 bytes.
void sized(Packet& p) {
  if (p[0] == 0xC2 || p[0] == 0xC4) {
    p[1] = static_cast<std::uint8_t>(p.size() >> 8);
    p[2] = static_cast<std::uint8_t>(p.size());
  } else {
    p[1] = static_cast<std::uint8_t>(p.size());
  }
}

}  // namespace

bool FriendsRig::press(const orv::friends::Act& act) {
  std::optional<engine::Entity> found;
  for (auto [e, a] : world().query<const orv::friends::Act>())
    if (!found && a == act && world().has<engine::Interaction>(e)) found = e;
  if (!found) return false;
  set_interaction(*found, engine::Interaction::Pressed);
  frame();
  // The pressed frame may remove the entity, so it is released only if it still lives.
  if (world().alive(*found)) set_interaction(*found, engine::Interaction::None);
  frame();
  return true;
}

Packet with_name(std::initializer_list<std::uint8_t> head, std::string_view name, std::initializer_list<std::uint8_t> tail) {
  Packet p(head);
  put_text(p, name, 10);
  p.insert(p.end(), tail);
  sized(p);
  return p;
}

Packet friend_list(std::uint8_t waiting, std::uint8_t box, std::vector<std::pair<std::string, std::uint8_t>> friends) {
  Packet p{0xC2, 0, 0, 0xC0, waiting, box, static_cast<std::uint8_t>(friends.size())};
  for (const auto& [name, state] : friends) {
    put_text(p, name, 10);
    p.push_back(state);
  }
  sized(p);
  return p;
}

Packet letter(std::uint16_t id, std::string_view sender, std::string_view date, std::string_view title, std::uint8_t state) {
  Packet p{0xC3, 0, 0xC6, 0, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
  put_text(p, sender, 10);
  put_text(p, date, 30);
  put_text(p, title, 32);
  p.push_back(state);
  sized(p);
  return p;
}

Packet letter_text(std::uint16_t id, std::string_view text) {
  Packet p{0xC4, 0, 0, 0xC7, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
  // Pads the head with zeros so that the text starts at byte 50.
  p.resize(50, 0);
  p.insert(p.end(), text.begin(), text.end());
  p.push_back(0);
  sized(p);
  return p;
}

Packet room_answer(std::uint16_t room, std::uint32_t ticket, std::string_view friend_name, std::uint8_t result) {
  Packet p{0xC3, 0, 0xCA};
  put_text(p, "10.9.8.7", 15);
  p.push_back(static_cast<std::uint8_t>(room));
  p.push_back(static_cast<std::uint8_t>(room >> 8));
  for (int s = 0; s < 32; s += 8) p.push_back(static_cast<std::uint8_t>(ticket >> s));
  p.push_back(0);
  put_text(p, friend_name, 10);
  p.push_back(result);
  sized(p);
  return p;
}

}  // namespace friends_test
