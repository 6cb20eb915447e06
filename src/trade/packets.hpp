#pragma once
// The packets the trade module sends. Every one goes through the session's sender, which drops it
// while the session is not logged in.
#include "net/server.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace orv::trade {

// Four leading bytes, the player index big-endian, the name NUL-padded to 10 bytes (a longer
// name is cut there, so the size byte stays true): 16 bytes.
std::vector<std::uint8_t> name_packet(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                                      std::uint16_t index, std::string_view name);

void send_trade_request(const net::Server& server, std::uint16_t index);  // C3 05 36
void send_trade_answer(const net::Server& server, bool accept);           // C1 04 37
void send_trade_cancel(const net::Server& server);                        // C1 03 3D
void send_trade_accept(const net::Server& server, bool on);               // C1 04 3C
inline void send_accept_off(const net::Server& server) { send_trade_accept(server, false); }
void send_pelk_offer(const net::Server& server, std::uint32_t amount);    // C1 08 3A 00
// C3 1E 3F 02: the title cut at a character boundary to 26 bytes, NUL-padded.
void send_store_open_packet(const net::Server& server, std::string_view title);
void send_store_price(const net::Server& server, std::uint8_t store_slot, std::uint32_t price);  // C3 09 3F 01
void send_store_close(const net::Server& server);                                               // C3 04 3F 03
void send_browse(const net::Server& server, std::uint16_t index, std::string_view name);         // C3 10 3F 05
void send_store_buy(const net::Server& server, std::uint16_t index, std::string_view name, std::uint8_t wire_slot);
void send_stop_browsing(const net::Server& server, std::uint16_t index, std::string_view name);  // C3 10 3F 07
void send_duel_challenge(const net::Server& server, std::uint16_t index, std::string_view name);  // C3 10 AA 01
void send_duel_stop(const net::Server& server);                                                  // C3 04 AA 03
// C3 11 AA 02, with the challenger's index little-endian as it came; logged "duel: accept/refuse".
void send_duel_answer(const net::Server& server, bool accept, std::uint16_t index, std::string_view name);

// The UTF-8 text cut to at most `bytes` bytes at a character boundary.
std::string_view cut_utf8(std::string_view text, std::size_t bytes);

}  // namespace orv::trade
