/*
 * Runs the market plugin in a headless world where a test plays both the server and the player.
 * Server bytes and confirmation answers are written as events, which wait for the next frame,
 * while a click runs its action at once. What the market sends collects in a receiver that reading
 * drains, so a test empties it before the step it wants to check. The builders put together whole
 * packets, with numbers in the body low byte first.
 */
#pragma once
// The toolkit's headless world with the market plugin on the world screen, a game session that
// keeps every packet sent, a web front that answers from a table, and builders of the server's
// market answers.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "inventory/inventory.hpp"
#include "market/flow.hpp"
#include "market/market.hpp"
#include "market/market_plugin.hpp"
#include "market/web.hpp"
#include "net/events.hpp"
#include "support/recording_session.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/open.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace market_test {

using Bytes = std::vector<std::uint8_t>;

// The low byte goes first: 100 in four bytes is 64 00 00 00. At most four bytes can be asked for,
// since a shift by 32 or more is undefined for this type.
inline void le(Bytes& b, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// A length byte and a five-byte item record.
inline Bytes item_field(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0, std::uint8_t durability = 1,
                        std::uint8_t flags = 0) {
  // The group takes the high four bits of its byte and the index's bits 8 to 11 the low four, so
  // 14/13 becomes E0 0D.
  return {5, static_cast<std::uint8_t>(group << 4 | index >> 8), static_cast<std::uint8_t>(index), level, durability, flags};
}
inline orv::items::Item item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0, std::uint8_t durability = 1) {
  orv::items::Item i;
  i.group = group;
  i.index = index;
  i.level = level;
  i.durability = durability;
  return i;
}
inline Bytes c2(std::uint8_t sub, const Bytes& body) {
  Bytes b{0xC2, 0, 0, 0x7C, sub};
  b.insert(b.end(), body.begin(), body.end());
  // The length counts the five header bytes too and stands high byte first, unlike the numbers in
  // the body. It is filled in once the body is there: the 47 bytes of the rules give 52.
  b[1] = static_cast<std::uint8_t>(b.size() >> 8);
  b[2] = static_cast<std::uint8_t>(b.size());
  return b;
}
// The fields have no names in the packet, so their order and widths are the layout and one change
// shifts all that follow.
inline Bytes rules_packet(std::uint32_t gold = 5000, std::uint32_t may_spend = 5000) {
  Bytes b;
  le(b, 0, 4);    // pelk waiting
  le(b, 0, 4);    // gold coming
  le(b, gold, 4);
  b.insert(b.end(), {1, 20, 0, 10});
  le(b, 100, 4);
  le(b, 200, 4);
  le(b, 300, 4);
  b.push_back(5);  // cut %
  le(b, 2, 4);     // cut min
  le(b, 1, 4);     // price min
  le(b, 1'000'000, 4);
  b.push_back(0);  // closed
  b.push_back(0);  // hold days
  le(b, may_spend, 4);
  return c2(0x00, b);
}
// The sub code given here is that of the request answered and goes into the body; the packet's own
// is always 03. Outcome 0 means done, and the text runs to the end of the packet without a length.
inline Bytes result_packet(std::uint8_t sub, std::uint8_t outcome, std::string text) {
  Bytes b{sub, outcome};
  b.insert(b.end(), text.begin(), text.end());
  return c2(0x03, b);
}
struct PageRow {
  std::uint32_t id, price, ends;
  Bytes item;
};
// The total counts the listings of all pages, while the rows of this page are counted in one byte,
// so a page can hold at most 255.
inline Bytes page_packet(std::uint8_t group, std::uint16_t index, std::uint8_t level, std::uint16_t page, std::uint16_t total,
                         const std::vector<PageRow>& rows) {
  Bytes b{group};
  le(b, index, 2);
  b.push_back(level);
  b.push_back(0);
  le(b, page, 2);
  le(b, total, 2);
  b.push_back(static_cast<std::uint8_t>(rows.size()));
  for (const PageRow& r : rows) {
    le(b, r.id, 4);
    le(b, r.price, 4);
    le(b, r.ends, 4);
    b.insert(b.end(), r.item.begin(), r.item.end());
  }
  return c2(0x06, b);
}

struct MarketRig : toolkit_test::Toolkit {
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  std::map<std::string, orv::web::FrontReply> front;  // path -> answer

  MarketRig() : Toolkit(false) {
    // Each frame lasts a tenth of a second, so 600 frames make a minute.
    world().insert_resource(engine::TimeUpdateStrategy{0.1});
    app.add_plugins(orv::market::MarketPlugin{});
    // The plugin has to be added first, as it brings the resource changed here. A path missing
    // from the table gets no answer.
    world().resource_mut<orv::market::MarketWeb>().get = [this](std::string_view path, std::stop_token) -> std::optional<orv::web::FrontReply> {
      auto it = front.find(std::string(path));
      if (it == front.end()) return std::nullopt;
      return it->second;
    };
    world().init_resource<orv::chat::ChatLog>();
    world().init_resource<orv::ui::Asks>();
    world().init_resource<orv::ui::Fields>();
    world().init_resource<orv::windows::Open>();
    world().init_resource<orv::inventory::Inventory>();
    orv::canvas::Stats stats;
    stats.name = "Hero";
    stats.level = 50;
    stats.class_code = 2;
    world().insert_resource(stats);
    world().insert_resource(test_support::recording_server(sent, session));
    // The world screen is entered last, when the hero, the session and the windows' resources are
    // in place.
    go(orv::screen::Screen::World);
  }
  // The web answer holds a pointer to this rig and reads its table, which is destroyed before the
  // base class and its world, so it is taken out first.
  ~MarketRig() { world().remove_resource<orv::market::MarketWeb>(); }
  orv::market::Market& m() { return world().resource_mut<orv::market::Market>(); }
  const orv::market::Market& seen() { return world().resource<orv::market::Market>(); }
  orv::windows::Open& open() { return world().resource_mut<orv::windows::Open>(); }
  orv::ui::Asks& asks() { return world().resource_mut<orv::ui::Asks>(); }
  orv::ui::Fields& fields() { return world().resource_mut<orv::ui::Fields>(); }
  std::vector<orv::net::Packet> packets() { return test_support::drain(sent); }
  void raw(Bytes bytes) { world().write(orv::net::NetEvent{orv::net::Raw{std::move(bytes)}}); }
  void answer(std::string_view id, bool yes, std::int32_t value = 0) {
    world().write(orv::ui::Answer{id, value, static_cast<std::uint8_t>(yes ? 1 : 0)});
  }
  void click(orv::market::Btn b) { orv::market::do_action(world(), b); }
  // The clerk's talk, then the market's opening answer.
  void open_market() {
    // The talk has to stand before the answer is read, because the market window closes when there
    // is none. The frame also sends the market's first requests, which tests drain before they
    // check their own.
    open().talk = orv::windows::Open::Talk{"Market Clerk", 130, 120};
    raw(rules_packet());
    frame();
  }
};

}  // namespace market_test
