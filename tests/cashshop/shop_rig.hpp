#pragma once
// The toolkit's headless world with the cash-shop plugin on the world screen, a hero standing in a
// safe zone, a game session that keeps every packet sent, a catalogue fetch that answers from the
// test, and builders of the server's shop answers.
#include "canvas/canvas.hpp"
#include "cashshop/cashshop.hpp"
#include "cashshop/flow.hpp"
#include "cashshop/shop.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "support/recording_session.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace cashshop_test {

using Bytes = std::vector<std::uint8_t>;
namespace cs = orv::cashshop;

// The game's numbered texts the popups and notices fill (the data's wording is not the program's).
inline const bool kShopTexts = orv::item_info::provide_game_text_table(
    {{3038, "Price: %s"}, {3040, "Amount %d"}, {2923, "%s one#two#three##four#five#six##seven#eight#nine"},
     {3051, "The shop is not open now."}});

inline void le(Bytes& b, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline Bytes answer(std::uint8_t sub, Bytes body) {
  Bytes b{0xC1, 0, 0xD2, sub};
  b.insert(b.end(), body.begin(), body.end());
  b[1] = static_cast<std::uint8_t>(b.size());
  return b;
}
inline Bytes points_answer(double gold, double hidden, double skrimbit, std::size_t size = 45) {
  Bytes b(size, 0);
  b[0] = 0xC1;
  b[1] = static_cast<std::uint8_t>(size);
  b[2] = 0xD2;
  b[3] = 0x01;
  const auto put = [&](std::size_t at, double d) {
    if (at + 8 <= b.size()) std::memcpy(&b[at], &d, 8);
  };
  put(13, gold);
  put(21, hidden);
  put(37, skrimbit);
  return b;
}
inline Bytes storage_answer(std::uint16_t total, std::uint16_t on_page, std::uint16_t page, std::uint16_t pages) {
  Bytes b;
  le(b, total, 2);
  le(b, on_page, 2);
  le(b, page, 2);
  le(b, pages, 2);
  return answer(0x06, b);
}
inline Bytes stored_answer(std::uint32_t serial, std::uint32_t product, std::uint32_t price) {
  Bytes b;
  le(b, serial, 4);
  le(b, 0, 8);
  le(b, product, 4);
  le(b, price, 4);
  return answer(0x0D, b);
}
inline std::string hex(const Bytes& b) {
  std::string out;
  char two[3];
  for (std::uint8_t c : b) {
    std::snprintf(two, sizeof two, "%02x", c);
    out += two;
  }
  return out;
}

// A catalogue of Tarn Gold products: a Seal in three amounts (ids 1..3), an Elixir box (id 10)
// and a Skrimbit product (id 20).
inline const char* kCatalogue =
    "1\tSeal\t100\t0\t0\t11\t21\t13\t43\t0\t1\n"
    "2\tSeal\t900\t0\t0\t12\t22\t13\t43\t0\t10\n"
    "3\tSeal\t4000\t0\t0\t13\t23\t13\t43\t0\t50\n"
    "10\tElixir box\t250\t0\t0\t14\t24\t14\t0\t0\t1\tRare: gold\t300\n"
    "20\tCharm\t40\t2\t0\t15\t25\t14\t1\t0\t1\n"
    "deal\t15\n";

// The toolkit's made-up art and the shop's buttons and card pictures (plain colours).
inline std::optional<orv::ui::ArtPixels> shop_art(std::string_view file) {
  static constexpr toolkit_test::ArtSize kShop[] = {
      {"InGameShop/ingame_Bt03.OZT", 52, 26},          {"InGameShop/ingame_Bt01.OZT", 73, 81},
      {"InGameShop/ingame_Bt_page_L.OZT", 20, 23},     {"InGameShop/ingame_Bt_page_R.OZT", 20, 23},
      {"InGameShop/IGS_Storage_Page_Left.OZT", 20, 22}, {"InGameShop/IGS_Storage_Page_Right.OZT", 20, 22},
      {"InGameShop/ingame_Bt_Reset.OZT", 25, 25},      {"newui_statusicon.OZJ", 64, 256},
  };
  for (const auto& a : kShop) {
    if (a.file != file) continue;
    engine::ImageData img = engine::make_image(a.w * 3, a.h * 3, engine::ImageFormat::rgba8);
    std::fill(img.pixels.begin(), img.pixels.end(), std::uint8_t{200});
    return orv::ui::ArtPixels{std::move(img), a.w, a.h};
  }
  return toolkit_test::fake_art(file);
}

struct ShopRig : toolkit_test::Toolkit {
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  std::shared_ptr<std::vector<std::optional<std::string>>> fetches = std::make_shared<std::vector<std::optional<std::string>>>();
  const bool catalogue_fails;
  const std::string catalogue;
  engine::Entity hero;

  // The catalogue is fixed here: the fetch on entering the world reads it on a thread of its own.
  explicit ShopRig(std::string text = kCatalogue, bool fails = false) : Toolkit(false), catalogue_fails(fails), catalogue(std::move(text)) {
    world().insert_resource(engine::TimeUpdateStrategy{0.1});
    world().insert_resource(orv::ui::InterfaceArt{{}, &shop_art});
    app.add_plugins(cs::CashShopPlugin{});
    world().resource_mut<cs::CatalogueFeed>().fetch = [this](const std::optional<std::string>& path, std::stop_token) {
      fetches->push_back(path);
      return catalogue_fails ? cs::CatalogueOutcome{false, "HTTP 404"} : cs::CatalogueOutcome{true, catalogue};
    };
    world().init_resource<orv::chat::ChatLog>();
    world().init_resource<orv::windows::Open>();
    world().init_resource<orv::windows::Hero>();
    orv::canvas::Stats stats;
    stats.name = "Hero";
    world().insert_resource(stats);
    orv::world::TerrainMap map;
    map.terrain.attributes.assign(65536, 0);
    map.terrain.attributes[130 + 256 * 120] = 1;  // the hero's tile is in a safe zone
    world().insert_resource(std::move(map));
    orv::player::Player player;
    player.tile = {130, 120};
    hero = world().spawn(std::move(player));
    world().insert_resource(test_support::recording_server(sent, session));
    go(orv::screen::Screen::World);
  }
  ~ShopRig() { world().resource_mut<cs::CatalogueFeed>().jobs.workers.clear(); }

  cs::Shop& shop() { return world().resource_mut<cs::Shop>(); }
  const cs::Shop& seen() { return world().resource<cs::Shop>(); }
  orv::ui::Panes& panes() { return world().resource_mut<orv::ui::Panes>(); }
  std::vector<std::string> packets() {
    std::vector<std::string> out;
    for (const auto& p : test_support::drain(sent)) out.push_back(hex(p));
    return out;
  }
  void raw(Bytes bytes) { world().write(orv::net::NetEvent{orv::net::Raw{std::move(bytes)}}); }
  // Frames until the catalogue fetch has come back (it runs on a thread of its own).
  void await_catalogue() {
    for (int i = 0; i < 200 && (seen().catalogue_requested || !seen().catalogue); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      frame();
      if (catalogue_fails && !seen().catalogue_requested) break;
    }
  }
  // The server's open answer, the wallets and the catalogue.
  void open_shop(double gold = 5000, double skrimbit = 12.96) {
    raw(answer(0x02, {1}));
    raw(points_answer(gold, 0, skrimbit));
    frame();
    await_catalogue();
    frame();
  }
  // Presses every node of a pane whose Click matches.
  template <class Pred>
  bool press(Pred pred) {
    for (auto [e, click, part] : world().query<const cs::Click, const orv::ui::Part>())
      if (pred(click)) {
        set_interaction(e, engine::Interaction::Pressed);
        return true;
      }
    return false;
  }
  template <class V>
  bool press_kind() {
    return press([](const cs::Click& c) { return std::holds_alternative<V>(c.what); });
  }
};

}  // namespace cashshop_test
