#pragma once
// The toolkit's headless world with the castle siege and the siege war on the world screen, the
// records they read, a hero, and a game session that keeps every packet sent.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/interaction.hpp"
#include "guild_core/guild.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "siege/siege.hpp"
#include "siege/war_systems.hpp"
#include "support/recording_session.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/open.hpp"

#include <memory>
#include <string>
#include <vector>

namespace siege_test {

using Packets = std::vector<orv::net::Packet>;

// Texts with their placeholders, so that the arguments show in what is drawn and asked.
inline void give_texts() {
  static const bool given = orv::item_info::provide_game_text_table(
      {{1617, "price %s"}, {1553, "%d jewels, %s pelk"}, {1980, "%s %d s"}, {1489, "sealing"}, {1501, "busy"},
       {1555, "gate life"}, {1421, "%d:%d:%d"}, {1571, "withdraw"}, {1486, "%s holds it"}, {1488, "switch of %s"},
       {1484, "switch free"}, {1485, "switch taken"}, {1487, "someone holds it"}, {1981, "a switch"},
       {1493, "crown open"}, {1496, "%s won the castle"}, {1497, "%s failed"}, {1494, "crown shut"}, {1495, "crown unknown"},
       {1458, "no catapult for you"}, {1459, "the stone missed"}, {1575, "not now"}, {1627, "no entry"}, {1628, "short of pelk"}, {1629, "closed to outsiders"}, {1437, "%d marks in the bag"},
       {1435, "sign up"}, {1535, "period 0"}, {1537, "period 2"}, {1539, "period 4"}, {1551, "gate fallen"},
       {1559, "repair"}, {1560, "life %d of %d"}, {1561, "defence %d"}, {1563, "life +%d"}, {1564, "defence +%d"},
       {1573, "rate %d to %d"}, {1574, "rate two %d to %d"}, {236, "take out"}});
  (void)given;
}

// The toolkit's art, the catapult's target buttons (three frames tall), the message box's bar, and
// the battle map's picture (which lives beside the interface art).
inline std::optional<orv::ui::ArtPixels> siege_art(std::string_view file) {
  if (file == "newui_Btn_gate.OZT") return orv::ui::ArtPixels{engine::make_image(46 * 3, 108 * 3, engine::ImageFormat::rgba8), 46, 108};
  if (file == "newui_Btn_round.OZT") return orv::ui::ArtPixels{engine::make_image(77 * 3, 141 * 3, engine::ImageFormat::rgba8), 77, 141};
  if (file == "Progress.OZJ") return orv::ui::ArtPixels{engine::make_image(150 * 3, 8 * 3, engine::ImageFormat::rgba8), 150, 8};
  if (file != "../World31/map1.OZJ") return toolkit_test::fake_art(file);
  return orv::ui::ArtPixels{engine::make_image(256 * 3, 256 * 3, engine::ImageFormat::rgba8), 256, 256};
}

struct SiegeRig : toolkit_test::Toolkit {
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  engine::Entity hero;

  SiegeRig() : Toolkit(false) {
    give_texts();
    world().insert_resource(orv::ui::InterfaceArt{{}, &siege_art});
    app.add_message<orv::net::NetEvent>();
    app.add_plugins(orv::siege::SiegePlugin{});
    app.add_plugins(orv::siege_war::SiegeWarPlugin{});
    world().init_resource<orv::chat::ChatLog>();
    world().init_resource<orv::canvas::Stats>().level = 250;
    world().init_resource<orv::inventory::Inventory>();
    world().init_resource<orv::windows::Open>();
    world().init_resource<orv::guild::Guild>();
    world().init_resource<orv::ui::Fields>();
    world().insert_resource(test_support::recording_server(sent, session));
    orv::player::Player p;
    p.tile = {130, 120};
    hero = world().spawn(p, engine::Transform{});
    go(orv::screen::Screen::Playing);
  }
  orv::siege::Siege& siege() { return world().resource_mut<orv::siege::Siege>(); }
  const orv::siege::Siege& seen() { return world().resource<orv::siege::Siege>(); }
  orv::siege_war::War& war() { return world().resource_mut<orv::siege_war::War>(); }
  const orv::siege_war::War& war_seen() { return world().resource<orv::siege_war::War>(); }
  orv::ui::Panes& panes() { return world().resource_mut<orv::ui::Panes>(); }
  orv::ui::Asks& asks() { return world().resource_mut<orv::ui::Asks>(); }
  Packets packets() { return test_support::drain(sent); }
  void raw(std::vector<std::uint8_t> bytes) { world().write(orv::net::NetEvent{orv::net::Raw{std::move(bytes)}}); }
  void talk(std::uint8_t kind) {
    world().resource_mut<orv::windows::Open>().talk = orv::windows::Open::Talk{"castle", 131, 120};
    world().write(orv::net::NetEvent{orv::net::NpcTalk{kind}});
    frame();
  }
  float now() { return world().resource<engine::Time>().elapsed_secs; }

  // Presses the first node carrying `C` for which `pick` holds, then runs a frame.
  template <class C, class F>
  bool press(F pick) {
    std::optional<engine::Entity> hit;
    for (auto [e, c, i] : world().query<const C, const engine::Interaction>())
      if (!hit && pick(c)) hit = e;
    if (!hit) return false;
    set_interaction(*hit, engine::Interaction::Pressed);
    frame();
    return true;
  }
  // Answers the box on screen with OK (1) or Cancel (0).
  void answer(std::uint8_t button) {
    world().resource_mut<orv::ui::Asks>().answer(world(), button);
    frame();
  }
};

}  // namespace siege_test
