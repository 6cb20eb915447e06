#pragma once
// Every packet the game server sends about player trade, personal stores and duels, decoded into
// one answer value. The trade feature's answers system and its ledger both read it.
#include "items/item.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orv::trade {

namespace answer {
struct RequestIn { std::string name; };
struct OpenAnswer { std::uint8_t result = 0; std::string name; std::uint16_t level = 0; };
struct TheirItemIn { std::uint8_t slot = 0; items::Item item; };
struct TheirItemOut { std::uint8_t slot = 0; };
struct PelkAnswer { bool accepted = false; };
struct TheirPelk { std::uint32_t amount = 0; };
struct TheirAccept { std::uint8_t value = 0; };
struct Result { std::uint8_t result = 0; };
struct PriceAnswer { std::uint8_t result = 0; };
struct StoreOpened { bool opened = false; };
struct StoreClosed { std::uint16_t index = 0; };
struct TitleList { std::vector<std::pair<std::uint16_t, std::string>> titles; };
struct ViewEntry { std::uint32_t price = 0; std::uint8_t wire_slot = 0; items::Item item; };
struct StoreView {
  bool update = false;  // C2 3F 13; the list is 05
  std::uint16_t index = 0;
  std::string seller, title;
  std::vector<ViewEntry> entries;
};
struct BuyAnswer { std::uint8_t result = 0; std::uint8_t bag_slot = 0; std::optional<items::Item> item; };
struct Sold { std::uint8_t wire_slot = 0; std::string buyer; };
struct SellerClosed { std::uint16_t index = 0; };
struct DuelChallenge { std::uint16_t index = 0; std::string name; };
struct DuelAnswer { std::uint8_t result = 0; std::string name; };
struct DuelEnd { std::uint8_t code = 0; };
struct DuelOver {};
}  // namespace answer

using TradeAnswer =
    std::variant<answer::RequestIn, answer::OpenAnswer, answer::TheirItemIn, answer::TheirItemOut, answer::PelkAnswer,
                 answer::TheirPelk, answer::TheirAccept, answer::Result, answer::PriceAnswer, answer::StoreOpened,
                 answer::StoreClosed, answer::TitleList, answer::StoreView, answer::BuyAnswer, answer::Sold,
                 answer::SellerClosed, answer::DuelChallenge, answer::DuelAnswer, answer::DuelEnd, answer::DuelOver>;

// One whole packet (head first, C3 already deciphered) to its answer; nothing for another packet,
// a sub code not known or a packet shorter than its fixed part. Store-view entries whose item
// does not decode are skipped with a log line.
std::optional<TradeAnswer> decode_trade_packet(std::span<const std::uint8_t> bytes);

// Whether a packet that did not decode belongs to the trade module's codes (36..3F, or AA with a
// sub code up to 3), so that it is worth an "unread packet" line.
bool is_trade_code(std::span<const std::uint8_t> bytes);

// The item of a record at the start of bytes, measured first: nothing when it is cut short.
std::optional<items::Item> parse_item_record(std::span<const std::uint8_t> bytes);

}  // namespace orv::trade
