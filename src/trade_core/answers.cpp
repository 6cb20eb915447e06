/*
 * Turns the bytes of one packet into a typed answer and keeps no state between calls.
 * decode_trade_packet chooses by the head byte and passes C1 packets to decode_c1, the C2 lists to
 * title_list and store_view. Lengths are checked before fixed positions are read, because the
 * small readers do not check them. Item records vary in length, so they are measured before they
 * are parsed.
 */
#include "trade_core/answers.hpp"

#include "engine/log/log.hpp"
#include "items/item_wire.hpp"
#include "net/wire.hpp"

namespace orv::trade {
namespace {

using Bytes = std::span<const std::uint8_t>;

// The top bit of the high byte is not part of the index and is masked off: 0x82, 0x05 gives
// 0x0205, which is 517.
std::uint16_t index15(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint16_t>((high & 0x7F) << 8 | low);
}
// Low byte first: 10 27 00 00 is 10,000. The caller must have made sure that four bytes exist from
// at.
std::uint32_t le32(Bytes b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 | std::uint32_t{b[at + 3]} << 24;
}
std::string field(Bytes b, std::size_t at, std::size_t width) { return net::string_from_field(b, at, width); }

// The count is only an upper limit; entries of 38 bytes are taken while they fit whole. A count of
// 3 in a packet of 90 bytes gives two titles, as the third would end at 120.
answer::TitleList title_list(Bytes b) {
  answer::TitleList out;
  const std::size_t count = b[5];
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = 6 + 38 * i;
    if (at + 38 > b.size()) break;
    out.titles.emplace_back(index15(b[at], b[at + 1]), field(b, at + 2, 36));
  }
  return out;
}

// Needs the 55 byte fixed part, checked by the caller; this also keeps the unsigned subtraction in
// the loop from wrapping.
answer::StoreView store_view(Bytes b, bool update) {
  answer::StoreView v;
  v.update = update;
  v.index = index15(b[6], b[7]);
  v.seller = field(b, 8, 10);
  v.title = field(b, 18, 36);
  std::size_t at = 55;
  for (std::size_t n = 0; n < b[54]; ++n) {
    if (b.size() - at < 9) break;
    const auto measured = items::item_record_len(b.subspan(at + 9));
    // Without a length the start of the next entry is unknown, so the list ends here with the
    // entries read so far. An item that measures but does not parse costs only its own entry.
    if (!measured.complete || !measured.length) break;
    const std::size_t len = *measured.length;
    if (auto item = items::parse_item(b.subspan(at + 9, len)))
      v.entries.push_back({le32(b, at), b[at + 8], *item});
    else
      ORV_LOG(info, "orv_client::trade", "store: item at {} doesn't decode, skipped", at + 8);
    at += 9 + len;
  }
  return v;
}

// The caller guarantees three bytes; each case checks for the further ones it reads.
std::optional<TradeAnswer> decode_c1(Bytes b) {
  const std::size_t n = b.size();
  const std::uint8_t code = b[2];
  switch (code) {
    case 0x37:
      if (n < 16) return std::nullopt;
      // The level comes high byte first, unlike the Pelk amounts: 0x01, 0x90 is 400.
      return answer::OpenAnswer{b[3], field(b, 4, 10), static_cast<std::uint16_t>(b[14] << 8 | b[15])};
    case 0x38: if (n < 4) return std::nullopt; return answer::TheirItemOut{b[3]};
    case 0x39: {
      if (n < 4) return std::nullopt;
      auto item = parse_item_record(b.subspan(4));
      // An unreadable item drops the whole answer here, whereas a buy answer is still returned
      // with an empty item, so its result code is kept.
      if (!item) return std::nullopt;
      return answer::TheirItemIn{b[3], *item};
    }
    case 0x3A: if (n < 4) return std::nullopt; return answer::PelkAnswer{b[3] == 1};
    case 0x3B: if (n < 8) return std::nullopt; return answer::TheirPelk{le32(b, 4)};
    case 0x3C: if (n < 4) return std::nullopt; return answer::TheirAccept{b[3]};
    case 0x3D: if (n < 4) return std::nullopt; return answer::Result{b[3]};
    case 0x3F:
      if (n < 4) return std::nullopt;
      switch (b[3]) {
        case 0x02: if (n < 5) return std::nullopt; return answer::StoreOpened{b[4] == 1};
        case 0x03: if (n < 7) return std::nullopt; return answer::StoreClosed{index15(b[5], b[6])};
        case 0x06:
          if (n < 8) return std::nullopt;
          return answer::BuyAnswer{b[6], b[7], parse_item_record(b.subspan(8))};
        case 0x08: if (n < 15) return std::nullopt; return answer::Sold{b[4], field(b, 5, 10)};
        case 0x12: if (n < 6) return std::nullopt; return answer::SellerClosed{index15(b[4], b[5])};
        default: return std::nullopt;
      }
    case 0xAA:
      if (n < 4) return std::nullopt;
      switch (b[3]) {
        case 0x01: if (n < 17) return std::nullopt; return answer::DuelAnswer{b[4], field(b, 7, 10)};
        // The challenger's index comes low byte first.
        case 0x02: if (n < 16) return std::nullopt; return answer::DuelChallenge{index15(b[5], b[4]), field(b, 6, 10)};
        case 0x03: if (n < 5) return std::nullopt; return answer::DuelEnd{b[4]};
        case 0x0C: return answer::DuelOver{};
        default: return std::nullopt;
      }
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<items::Item> parse_item_record(Bytes bytes) {
  const auto measured = items::item_record_len(bytes);
  if (!measured.complete || !measured.length) return std::nullopt;
  return items::parse_item(bytes.first(*measured.length));
}

std::optional<TradeAnswer> decode_trade_packet(Bytes b) {
  if (b.size() < 3) return std::nullopt;
  switch (b[0]) {
    case 0xC1: return decode_c1(b);
    case 0xC3:
      if (b[2] == 0x36) {
        if (b.size() < 13) return std::nullopt;
        return answer::RequestIn{field(b, 3, 10)};
      }
      if (b[2] == 0x3F && b.size() >= 6 && b[3] == 0x01) return answer::PriceAnswer{b[4]};
      return std::nullopt;
    case 0xC2:
      if (b.size() < 5 || b[3] != 0x3F) return std::nullopt;
      if (b[4] == 0x00) {
        if (b.size() < 6) return std::nullopt;
        return title_list(b);
      }
      if (b[4] == 0x05 || b[4] == 0x13) {
        // 55 bytes reach up to and including the entry count at 54. Both sub codes share this
        // layout and differ only in the update flag.
        if (b.size() < 55 || b[5] != 1) return std::nullopt;
        return store_view(b, b[4] == 0x13);
      }
      return std::nullopt;
    default: return std::nullopt;
  }
}

bool is_trade_code(Bytes b) {
  if (b.empty()) return false;
  // C2 and C4 packets carry their code one byte later than the others.
  const std::size_t at = (b[0] == 0xC2 || b[0] == 0xC4) ? 3 : 2;
  if (b.size() > at && b[at] >= 0x36 && b[at] <= 0x3F) return true;
  return b.size() >= 4 && b[2] == 0xAA && b[3] <= 3;
}

}  // namespace orv::trade
