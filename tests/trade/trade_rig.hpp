/*
 * Builds a world ready for trading and gives tests two ways in: they change its resources
 * directly, or queue events that take effect when a frame runs. Results are read back from the
 * same resources, or as packets drained from the recording session. The byte helpers make wire
 * records for incoming messages and expected packets, while the item helper makes the decoded form
 * for placing straight into grids and bags.
 */
#pragma once
// The toolkit's headless world with the trade plugin on the world screen, the records the trade
// reads, a game clock stepped by hand and a game session that keeps every packet sent.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "support/recording_session.hpp"
#include "trade/trade_plugin.hpp"
#include "trade_core/state.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/open.hpp"
#include "world/terrain/terrain_map.hpp"
#include "trade_core/store_currency.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace trade_test {

using Bytes = std::vector<std::uint8_t>;

// An item record: group, index, level, durability, flags 0.
inline Bytes item_bytes(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0, std::uint8_t durability = 10) {
  // The first byte holds the group in its high four bits and index bits 8 to 11 in its low four,
  // so group 14, index 13 gives 0xE0, 0x0D. An index above 4095 would spill into the group bits.
  return {static_cast<std::uint8_t>(group << 4 | index >> 8), static_cast<std::uint8_t>(index), level, durability, 0};
}
// Takes the same arguments and defaults as item_bytes, so a test can put an item in the bag and
// later list the same one in a server message.
inline orv::items::Item item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0, std::uint8_t durability = 10) {
  orv::items::Item i;
  i.group = group;
  i.index = index;
  i.level = level;
  i.durability = durability;
  return i;
}
// A name field of 10 bytes.
inline Bytes name10(std::string_view name) {
  Bytes b(name.begin(), name.end());
  // Pads with zeros and also cuts: "Ivo" gets seven zeros, a longer name loses its tail, and one
  // of exactly ten bytes has no terminator.
  b.resize(10, 0);
  return b;
}
// Joins the parts as they are; a length byte in the header must already count them all, as 0x10
// does for a 6-byte head and a 10-byte name.
inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Numbered texts "T<number>", with a "%s" or "%d" where the trade fills one in. Text 369 (the
// partner's level band) is left out, as a game data without it.
inline void provide_trade_texts() {
  orv::item_info::GameTextTable table;
  for (std::uint32_t n : {226u, 365u, 366u, 367u, 370u, 375u, 419u, 422u, 423u, 478u, 492u, 493u, 495u, 496u, 910u, 911u, 914u,
                          915u, 1100u, 1102u, 1103u, 1104u, 1109u, 1111u, 1112u, 1113u, 1114u, 1115u, 1119u, 1120u, 1121u, 1126u,
                          1129u, 1131u, 1133u, 1134u, 1135u, 1138u, 1139u, 1166u, 1811u, 2108u})
    table[n] = "T" + std::to_string(n);
  for (std::uint32_t n : {475u, 912u, 913u, 1122u, 1123u, 1132u, 2704u}) table[n] = "T" + std::to_string(n) + " %s";
  (void)orv::item_info::provide_game_text_table(std::move(table));
}

// The toolkit's made-up art and the trade window's pictures.
inline std::optional<orv::ui::ArtPixels> trade_art(std::string_view file) {
  // The toolkit's art wins; the names below matter only where it has none.
  if (auto art = toolkit_test::fake_art(file)) return art;
  for (std::string_view name : {"newui_Bt_accept.OZT", "newui_exit_00.OZT", "newui_Bt_money01.OZT", "newui_Bt_openshop.OZT",
                                "newui_Bt_closeshop.OZT"})
    if (file == name) return orv::ui::ArtPixels{engine::make_image(36 * 3, 58 * 3, engine::ImageFormat::rgba8), 36, 58};
  if (file == "newui_item_money.OZT") return orv::ui::ArtPixels{engine::make_image(170 * 3, 26 * 3, engine::ImageFormat::rgba8), 170, 26};
  return std::nullopt;
}

struct TradeRig : toolkit_test::Toolkit {
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;

  TradeRig() : Toolkit(false) {
    provide_trade_texts();
    world().insert_resource(orv::ui::InterfaceArt{{}, &trade_art});
    // Each frame advances the clock by 0.1 seconds, so tests count time in frames: 52 frames are
    // 5.2 seconds.
    world().insert_resource(engine::TimeUpdateStrategy{0.1});
    app.add_plugins(orv::trade::TradePlugin{});
    world().init_resource<orv::chat::ChatLog>();
    world().init_resource<orv::ui::Asks>();
    world().init_resource<orv::ui::Fields>();
    world().init_resource<orv::windows::Open>();
    world().init_resource<orv::inventory::Inventory>();
    orv::canvas::Stats stats;
    stats.name = "Hero";
    stats.level = 50;
    stats.pelk = 1000;
    world().insert_resource(stats);
    world().insert_resource(test_support::recording_server(sent, session));
    // Comes last, so the world screen is entered with the resources and session already in place.
    go(orv::screen::Screen::World);
  }
  orv::trade::Trade& trade() { return world().resource_mut<orv::trade::Trade>(); }
  orv::trade::Store& store() { return world().resource_mut<orv::trade::Store>(); }
  orv::windows::Open& open() { return world().resource_mut<orv::windows::Open>(); }
  orv::ui::Asks& asks() { return world().resource_mut<orv::ui::Asks>(); }
  // Empties the record, so a test calls it once to discard earlier packets before the step it
  // checks.
  std::vector<orv::net::Packet> packets() { return test_support::drain(sent); }
  void raw(Bytes bytes) { world().write(orv::net::NetEvent{orv::net::Raw{std::move(bytes)}}); }
  void net(orv::net::NetEvent event) { world().write(std::move(event)); }
  void answer(std::string_view id, bool yes, std::int32_t value = 0) {
    world().write(orv::ui::Answer{id, value, static_cast<std::uint8_t>(yes ? 1 : 0)});
  }
  // The index comes before the name here, but after it in the event.
  void social(orv::ui::SocialAction action, std::uint16_t index = 0, std::string name = {}, bool flag = false) {
    world().write(orv::ui::Social{action, std::move(name), index, flag});
  }
  float now() { return world().resource<engine::Time>().elapsed_secs; }
  std::vector<std::string> notices() {
    std::vector<std::string> out;
    for (const auto& n : world().resource<orv::chat::ChatLog>().notice_ring) out.push_back(n.text);
    return out;
  }
  // The trade window opened with `partner`, as the server's answer does.
  void open_trade(std::string_view partner = "Ivo", std::uint16_t level = 120) {
    // The length 0x10 is 4 header bytes, 10 of name and 2 of level, high byte first: level 400
    // goes as 0x01, 0x90.
    raw(cat({{0xC1, 0x10, 0x37, 0x01}, name10(partner), {static_cast<std::uint8_t>(level >> 8), static_cast<std::uint8_t>(level)}}));
    frame();
  }
};

}  // namespace trade_test
