/*
 * Converts between the market's byte packets and its records. Incoming packets go through
 * decode_market_packet, which picks a reader by sub code; each checks the fixed head first, then
 * walks the rows with a Reader that remembers the first failure. Outgoing requests build a
 * little-endian payload and pass through send_market_packet, which adds the header. The two
 * directions number their sub codes separately: 0x04 sent collects a listing, 0x04 received
 * carries the sales.
 */
#include "market/protocol.hpp"

#include "fmt/format.h"
#include "items/item_wire.hpp"
#include "net/wire.hpp"

namespace orv::market {
namespace {

// Appends the low bytes of v, lowest first: le(p, 500, 4) adds F4 01 00 00. Higher bytes are
// dropped when bytes is less than 4.
void le(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint16_t le16(Bytes b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
// Unchecked, like le16: the caller must have made sure that at + 3 is inside b. The casts keep the
// shift by 24 out of signed arithmetic.
std::uint32_t le32(Bytes b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 | std::uint32_t{b[at + 3]} << 24;
}

// Rows follow each other; a row past the end, or an item refused, spoils the whole packet.
struct Reader {
  Bytes b;
  std::size_t at;
  bool ok = true;
  // Includes ok, so after one failed read all later ones fail too and return zeros without moving
  // at. A row can therefore be read field by field and checked once at its end.
  bool has(std::size_t n) const { return ok && at + n <= b.size(); }
  std::uint8_t u8() {
    if (!has(1)) return ok = false, 0;
    return b[at++];
  }
  std::uint16_t u16() {
    if (!has(2)) return ok = false, 0;
    at += 2;
    return le16(b, at - 2);
  }
  std::uint32_t u32() {
    if (!has(4)) return ok = false, 0;
    at += 4;
    return le32(b, at - 4);
  }
  items::Item item() {
    if (!ok) return {};
    auto read = read_item_field(b, at);
    if (!read) return ok = false, items::Item{};
    // Moves by the item's own length byte, so rows vary in size and the next field is found only
    // after this item was accepted.
    at = read->second;
    return read->first;
  }
};

// No answer but a reason, which sets a malformed market packet apart from a packet that is not for
// the market, where both are empty.
Decoded refused(std::string why) { return {std::nullopt, std::move(why)}; }

Decoded rules(Bytes b) {
  // The last field, may_spend, fills bytes 48 to 51, so this one check covers all the fixed reads
  // below.
  if (b.size() < 52) return refused(fmt::format("rules of {} bytes, fewer than 52", b.size()));
  MarketRules r;
  r.pelk_waiting = le32(b, 5);
  r.gold_coming = le32(b, 9);
  r.gold = le32(b, 13);
  r.slots_used = b[17];
  r.slots_max = b[18];
  r.listed_today = b[19];
  r.listed_max = b[20];
  r.fees[0] = le32(b, 21);
  r.fees[1] = le32(b, 25);
  r.fees[2] = le32(b, 29);
  r.cut_percent = b[33];
  r.cut_min = le32(b, 34);
  r.price_min = le32(b, 38);
  r.price_max = le32(b, 42);
  r.closed = b[46] != 0;
  r.hold_days = b[47];
  r.may_spend = le32(b, 48);
  return {answer::Rules{r}, {}};
}

Decoded mine(Bytes b) {
  if (b.size() < 14) return refused(fmt::format("our listings of {} bytes, fewer than 14", b.size()));
  answer::Mine m{le32(b, 5), le32(b, 9), {}};
  // Byte 13 holds the row count and the rows start at 14. The waiting Pelk and coming gold sit at
  // 5 and 9.
  Reader r{b, 14};
  for (std::size_t n = b[13], i = 0; i < n; ++i) {
    MineRow row;
    row.id = r.u32();
    row.state = r.u8();
    // The wire's 1 is stored as 0 and any other value as 1; sales does the same.
    row.currency = r.u8() == 1 ? 0 : 1;
    row.price = r.u32();
    row.time_left = r.u32();
    row.item = r.item();
    if (!r.ok) return refused(fmt::format("our listings: row {} of {} cut off", i + 1, n));
    m.rows.push_back(row);
  }
  // The optional counts, one four-byte group per row; 0 reads as 1.
  for (MineRow& row : m.rows) {
    // Stops without refusing the packet: the check comes before the reads, so ok stays true and
    // rows without counts keep their defaults of 1 and 1.
    if (!r.has(4)) break;
    const std::uint16_t left = r.u16(), listed = r.u16();
    row.left = left ? left : 1;
    row.listed = listed ? listed : 1;
  }
  return {m, {}};
}

Decoded sales(Bytes b) {
  if (b.size() < 6) return refused("sales shorter than 6 bytes");
  answer::Sales s;
  Reader r{b, 6};
  for (std::size_t n = b[5], i = 0; i < n; ++i) {
    SoldRow row;
    row.id = r.u32();
    row.currency = r.u8() == 1 ? 0 : 1;
    row.gross = r.u32();
    row.cut = r.u32();
    row.net = r.u32();
    row.ago = r.u32();
    row.item = r.item();
    if (!r.ok) return refused(fmt::format("sales: row {} of {} cut off", i + 1, n));
    s.rows.push_back(row);
  }
  return {s, {}};
}

Decoded kinds(Bytes b) {
  if (b.size() < 7) return refused("kinds shorter than 7 bytes");
  const std::size_t n = le16(b, 5);
  if (n > 0 && b.size() < 9) return refused("kinds shorter than 9 bytes");
  answer::Kinds k;
  Reader r{b, 7};
  for (std::size_t i = 0; i < n; ++i) {
    Listing row;
    const std::uint16_t count = r.u16();
    // A kind listed with count 0 is shown as one on sale.
    row.count = count ? count : 1;
    row.price = r.u32();
    const items::Item item = r.item();
    if (!r.ok) return refused(fmt::format("kinds: row {} of {} cut off", i + 1, n));
    // The whole item is parsed to find where the next row begins, but only group and index are
    // kept, as a kind row stands for no single item.
    row.item.group = item.group;
    row.item.index = item.index;
    k.rows.push_back(row);
  }
  return {k, {}};
}

Decoded page(Bytes b) {
  if (b.size() < 15) return refused("a page shorter than 15 bytes");
  // The initialisers follow the struct's order, not the packet's: on the wire the group is byte 5,
  // the index 6 and 7, the level 8, the page 10, the total 12 and the row count 14.
  answer::Page p{b[5], b[8], le16(b, 6), le16(b, 10), le16(b, 12), {}};
  Reader r{b, 15};
  for (std::size_t n = b[14], i = 0; i < n; ++i) {
    Listing row;
    row.id = r.u32();
    row.price = r.u32();
    row.ends_in = r.u32();
    row.item = r.item();
    if (!r.ok) return refused(fmt::format("a page: row {} of {} cut off", i + 1, n));
    p.rows.push_back(row);
  }
  return {p, {}};
}

}  // namespace

const char* outcome_word(std::uint8_t outcome) {
  switch (outcome) {
    case 0: return "done";
    case 1: return "refused";
    case 2: return "failed";
    default: return "?";
  }
}

// With a length byte of 5 at position 10, the item is bytes 11 to 15 and the returned position is
// 16. Empty if the length byte or the item runs past the end, or if parse_item refuses it.
std::optional<std::pair<items::Item, std::size_t>> read_item_field(Bytes bytes, std::size_t at) {
  if (at >= bytes.size()) return std::nullopt;
  const std::size_t len = bytes[at];
  if (at + 1 + len > bytes.size()) return std::nullopt;
  auto item = items::parse_item(bytes.subspan(at + 1, len));
  if (!item) return std::nullopt;
  return std::make_pair(*item, at + 1 + len);
}

Decoded decode_market_packet(Bytes b) {
  // Other packets give an empty Decoded with no reason, so any packet may be passed in. The size
  // check comes first because the bytes up to b[4] are read next.
  if (b.size() < 5 || b[0] != 0xC2 || b[3] != 0x7C) return {};
  switch (b[4]) {
    case 0x00: return rules(b);
    case 0x02: return mine(b);
    case 0x03: {
      if (b.size() < 7) return refused("a result shorter than 7 bytes");
      // Bytes 7 to the end, without the zero bytes that pad it.
      Bytes text_bytes = b.subspan(7);
      while (!text_bytes.empty() && text_bytes.back() == 0) text_bytes = text_bytes.first(text_bytes.size() - 1);
      std::string text = net::utf8_lossy(text_bytes);
      return {answer::Result{b[5], b[6], std::move(text)}, {}};
    }
    case 0x04: return sales(b);
    case 0x05: return kinds(b);
    case 0x06: return page(b);
    default: return {};
  }
}

void send_market_packet(const net::Server& server, std::uint8_t sub, std::span<const std::uint8_t> payload) {
  // The size byte counts the four header bytes too, so a payload may hold at most 251 bytes. A lot
  // of 50 slots has 56 and gives a size of 60.
  net::Packet p{0xC1, static_cast<std::uint8_t>(payload.size() + 4), 0x7C, sub};
  p.insert(p.end(), payload.begin(), payload.end());
  net::send_packet(server, std::move(p));
}

void request_overview(const net::Server& server) { send_market_packet(server, 0x07, {}); }
void request_sales(const net::Server& server) { send_market_packet(server, 0x06, {}); }

void request_kind_page(const net::Server& server, std::uint8_t group, std::uint16_t index, std::uint8_t level,
                       std::uint16_t page) {
  std::vector<std::uint8_t> p{group};
  le(p, index, 2);
  p.push_back(level);
  p.push_back(0);
  le(p, page, 2);
  // The row count travels as one byte, so kPageRows must stay at 255 or below.
  p.push_back(static_cast<std::uint8_t>(kPageRows));
  send_market_packet(server, 0x08, p);
}

void send_list_one(const net::Server& server, std::uint8_t slot, std::uint8_t days, std::uint32_t price) {
  std::vector<std::uint8_t> p{slot, days};
  le(p, price, 4);
  send_market_packet(server, 0x01, p);
}
void send_buy(const net::Server& server, std::uint32_t id, std::uint32_t price) {
  std::vector<std::uint8_t> p;
  le(p, id, 4);
  le(p, price, 4);
  send_market_packet(server, 0x02, p);
}
void send_withdraw(const net::Server& server, std::uint32_t id) {
  std::vector<std::uint8_t> p;
  le(p, id, 4);
  send_market_packet(server, 0x03, p);
}
void send_collect(const net::Server& server, std::uint32_t id) {
  std::vector<std::uint8_t> p;
  le(p, id, 4);
  send_market_packet(server, 0x04, p);
}
void send_collect_pelk(const net::Server& server) { send_market_packet(server, 0x05, {}); }

// Only List and Lot carry days; the other requests ignore it. The last branch takes whatever is
// left, today just Pelk, so a new request type needs its own branch before it or it would be sent
// as a Pelk collection.
void send_request(const net::Server& server, const MarketRequest& r, std::uint8_t days) {
  std::visit(
      [&](const auto& q) {
        using Q = std::decay_t<decltype(q)>;
        if constexpr (std::is_same_v<Q, request::List>) send_list_one(server, q.slot, days, q.price);
        else if constexpr (std::is_same_v<Q, request::Lot>) {
          // Days, price, number of slots, then the slots: slots 12 and 13 at 500 for 7 days give
          // 07 F4 01 00 00 02 0C 0D.
          std::vector<std::uint8_t> p{days};
          le(p, q.price, 4);
          p.push_back(static_cast<std::uint8_t>(q.slots.size()));
          p.insert(p.end(), q.slots.begin(), q.slots.end());
          send_market_packet(server, 0x09, p);
        } else if constexpr (std::is_same_v<Q, request::Buy>) send_buy(server, q.id, q.price);
        else if constexpr (std::is_same_v<Q, request::Collect>) send_collect(server, q.id);
        else send_collect_pelk(server);
      },
      r);
}

void refresh_market(const Market& market, const net::Server& server) {
  if (market.kind) request_kind_page(server, market.kind->group, market.kind->index, 0xFF, 0);
  request_overview(server);
}

}  // namespace orv::market
