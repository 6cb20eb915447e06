#pragma once
// The market protocol, code 7C: the requests the client sends (C1) and the answers the server
// sends (C2), read into plain records. A malformed answer (too short, a row cut off, an item the
// decoder refuses) reads as nothing at all.
#include "market/market.hpp"
#include "net/server.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orv::market {

using Bytes = std::span<const std::uint8_t>;

// C1, size, 7C, sub, payload; dropped while offline.
void send_market_packet(const net::Server& server, std::uint8_t sub, std::span<const std::uint8_t> payload);
void request_overview(const net::Server& server);  // C1 04 7C 07
void request_sales(const net::Server& server);     // C1 04 7C 06
// C1 0C 7C 08: group, index, level (FF every level), 00, page, C8.
void request_kind_page(const net::Server& server, std::uint8_t group, std::uint16_t index, std::uint8_t level,
                       std::uint16_t page);
void send_request(const net::Server& server, const MarketRequest& r, std::uint8_t days);
void send_buy(const net::Server& server, std::uint32_t id, std::uint32_t price);  // 7C 02
void send_withdraw(const net::Server& server, std::uint32_t id);                 // 7C 03
void send_collect(const net::Server& server, std::uint32_t id);                  // 7C 04
void send_collect_pelk(const net::Server& server);                               // 7C 05
void send_list_one(const net::Server& server, std::uint8_t slot, std::uint8_t days, std::uint32_t price);  // 7C 01
// When a kind is viewed, its page 0 at every level; then always the overview.
void refresh_market(const Market& market, const net::Server& server);

// A length byte at `at`, then an item of that many bytes: the item and the position after it.
std::optional<std::pair<items::Item, std::size_t>> read_item_field(Bytes bytes, std::size_t at);

namespace answer {
struct Rules { MarketRules rules; };
struct Mine { std::uint32_t pelk_waiting = 0, gold_coming = 0; std::vector<MineRow> rows; };
struct Result { std::uint8_t sub = 0, outcome = 0; std::string text; };
struct Sales { std::vector<SoldRow> rows; };
struct Kinds { std::vector<Listing> rows; };
struct Page {
  std::uint8_t group = 0, level = 0;
  std::uint16_t index = 0, page = 0, total = 0;
  std::vector<Listing> rows;
};
}  // namespace answer
using MarketAnswer = std::variant<answer::Rules, answer::Mine, answer::Result, answer::Sales, answer::Kinds, answer::Page>;

struct Decoded {
  std::optional<MarketAnswer> answer;
  // A market packet that was refused, and why (for the log); empty for other packets.
  std::string refused;
};
// Any packet: C2 .. .. 7C with at least 5 bytes is a market answer.
Decoded decode_market_packet(Bytes bytes);

const char* outcome_word(std::uint8_t outcome);  // "done", "refused", "failed", "?"

}  // namespace orv::market
