/*
 * Builds each outgoing trade, store and duel packet byte by byte and passes it to the session's
 * sender. The second byte is the packet's full length written as a constant, so a changed layout
 * needs a changed length. Names and titles are therefore cut and padded to a fixed width before
 * they are appended. Amounts go out low byte first and player indexes high byte first, except in
 * the duel answer. No state is kept between calls.
 */
#include "trade/packets.hpp"

#include "engine/log/log.hpp"
#include "net/wire.hpp"
#include "trade/log_target.hpp"
#include "trade_core/state.hpp"

namespace orv::trade {
namespace {

void send(const net::Server& server, net::Packet bytes) { net::send_packet(server, std::move(bytes)); }

void append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); }

}  // namespace

std::string_view cut_utf8(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  // text[end] is the first byte left out, and it exists because the text is longer than the limit.
  // If it continues a character, the cut would fall inside that character. Nine ASCII letters and
  // a two-byte "é", cut to 10, step back to 9 and lose the whole "é".
  std::size_t end = bytes;
  // Step back over continuation bytes so no character is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::vector<std::uint8_t> name_packet(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                                      std::uint16_t index, std::string_view name) {
  // Index 0x0123 goes out as 01 23. These six bytes and the ten of the name make 16, the 0x10 that
  // callers without a further byte pass as the length.
  std::vector<std::uint8_t> out{b0, b1, b2, b3, static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
  append(out, net::zero_padded(cut_utf8(name, 10), 10));
  return out;
}

void send_trade_request(const net::Server& s, std::uint16_t index) {
  send(s, {0xC3, 0x05, 0x36, static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)});
}
void send_trade_answer(const net::Server& s, bool accept) { send(s, {0xC1, 0x04, 0x37, accept ? std::uint8_t{1} : std::uint8_t{0}}); }
void send_trade_cancel(const net::Server& s) { send(s, {0xC1, 0x03, 0x3D}); }
void send_trade_accept(const net::Server& s, bool on) { send(s, {0xC1, 0x04, 0x3C, on ? std::uint8_t{1} : std::uint8_t{0}}); }
void send_pelk_offer(const net::Server& s, std::uint32_t n) {
  // An amount of 1000 (0x03E8) goes out as E8 03 00 00.
  send(s, {0xC1, 0x08, 0x3A, 0x00, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
           static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)});
}
void send_store_open_packet(const net::Server& s, std::string_view title) {
  net::Packet p{0xC3, 0x1E, 0x3F, 0x02};
  // Four leading bytes and 26 of title make 30, the 0x1E above.
  append(p, net::zero_padded(cut_utf8(title, 26), 26));
  send(s, std::move(p));
}
void send_store_price(const net::Server& s, std::uint8_t slot, std::uint32_t price) {
  // Takes our own store slot and converts it here, whereas send_store_buy expects a slot that has
  // already been through wire_slot.
  send(s, {0xC3, 0x09, 0x3F, 0x01, wire_slot(slot), static_cast<std::uint8_t>(price), static_cast<std::uint8_t>(price >> 8),
           static_cast<std::uint8_t>(price >> 16), static_cast<std::uint8_t>(price >> 24)});
}
void send_store_close(const net::Server& s) { send(s, {0xC3, 0x04, 0x3F, 0x03}); }
void send_browse(const net::Server& s, std::uint16_t index, std::string_view name) {
  send(s, name_packet(0xC3, 0x10, 0x3F, 0x05, index, name));
}
void send_store_buy(const net::Server& s, std::uint16_t index, std::string_view name, std::uint8_t wire) {
  net::Packet p = name_packet(0xC3, 0x11, 0x3F, 0x06, index, name);
  // The slot follows the padded name as the 17th byte, hence 0x11 where the other name packets
  // have 0x10.
  p.push_back(wire);
  send(s, std::move(p));
}
void send_stop_browsing(const net::Server& s, std::uint16_t index, std::string_view name) {
  send(s, name_packet(0xC3, 0x10, 0x3F, 0x07, index, name));
}
void send_duel_challenge(const net::Server& s, std::uint16_t index, std::string_view name) {
  send(s, name_packet(0xC3, 0x10, 0xAA, 0x01, index, name));
}
void send_duel_stop(const net::Server& s) { send(s, {0xC3, 0x04, 0xAA, 0x03}); }
void send_duel_answer(const net::Server& s, bool accept, std::uint16_t index, std::string_view name) {
  ORV_LOG(info, kLog, "duel: {} {}", accept ? "accept" : "refuse", name);
  // name_packet does not fit here: the answer byte stands before the index, and the index is low
  // byte first, so 0x0123 goes out as 23 01.
  net::Packet p{0xC3, 0x11, 0xAA, 0x02, accept ? std::uint8_t{1} : std::uint8_t{0}, static_cast<std::uint8_t>(index),
                static_cast<std::uint8_t>(index >> 8)};
  append(p, net::zero_padded(cut_utf8(name, 10), 10));
  send(s, std::move(p));
}

}  // namespace orv::trade
