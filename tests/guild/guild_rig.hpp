#pragma once
// A headless in-world app with the toolkit and the guild's plugin: a logged-in session that keeps
// every packet sent, the hero with its name and numbers, other players in view by index, the
// chat log, and game texts "t<number>" (with a %s for the texts that name someone).
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/interaction.hpp"
#include "guild/guild_core.hpp"
#include "guild/guild_plugin.hpp"
#include "guild_core/guild.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "support/recording_session.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"

#include <memory>
#include <string>
#include <vector>

namespace guild_test {

using namespace orv;
using Bytes = std::vector<std::uint8_t>;

inline void provide_texts() {
  item_info::GameTextTable table;
  for (std::uint32_t n = 100; n < 2000; ++n) table[n] = "t" + std::to_string(n);
  for (std::uint32_t n : {430u, 526u, 533u, 1256u, 1280u, 1284u, 1310u, 1314u, 1362u, 1367u, 1423u})
    table[n] = "t" + std::to_string(n) + " %s %s";
  (void)item_info::provide_game_text_table(std::move(table));
}

inline Bytes name_field(const std::string& name, std::size_t width) {
  Bytes b(name.begin(), name.end());
  b.resize(width, 0);
  return b;
}

struct GuildRig : toolkit_test::Toolkit {
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;
  engine::Entity hero;

  GuildRig() : toolkit_test::Toolkit(false) {
    provide_texts();
    app.add_plugins(guild::GuildPlugin{});
    world().insert_resource(engine::TimeUpdateStrategy{0.1});
    world().init_resource<chat::ChatLog>();
    world().init_resource<actors::Actors>();
    world().insert_resource(test_support::recording_server(out, shared));
    canvas::Stats stats;
    stats.name = "Hero";
    stats.level = 200;
    stats.class_code = 5;
    stats.command = 400;
    world().insert_resource(stats);
    player::Player p;
    p.tile = {100, 100};
    hero = world().spawn(std::move(p), engine::Transform{});
    go(screen::Screen::Playing);
    sent();
  }

  guild::Guild& guild() { return world().resource_mut<guild::Guild>(); }
  engine::Entity player(std::uint16_t index, const std::string& name, player::Tile tile = {100, 100}) {
    actors::Actor a;
    a.kind = actors::ActorKind::Player;
    a.name = name;
    a.index = index;
    a.tile = tile;
    const engine::Entity e = world().spawn(std::move(a));
    world().resource_mut<actors::Actors>().by_index[index] = e;
    return e;
  }
  void packet(Bytes p) {
    world().write(net::NetEvent{net::Raw{std::move(p)}});
    frame();
  }
  std::vector<net::Packet> sent() { return test_support::drain(out); }
  // Presses the first drawn button carrying this Btn.
  bool press(guild::Btn btn) {
    std::optional<engine::Entity> found;
    for (auto [e, b] : world().query<const guild::Btn>())
      if (b == btn && !found) found = e;
    if (!found) return false;
    set_interaction(*found, engine::Interaction::Pressed);
    frame();
    if (world().get<engine::Interaction>(*found)) set_interaction(*found, engine::Interaction::None);
    return true;
  }
  void answer(std::string_view id, std::int32_t value, std::uint8_t yes) {
    world().write(ui::Answer{id, value, yes});
    frame();
  }
  // The notice ring's texts, each with "(blue)" or "(red)" by its colour's blue.
  std::vector<std::string> notices() {
    std::vector<std::string> all;
    for (const chat::NoticeLine& n : world().resource<chat::ChatLog>().notice_ring)
      all.push_back(n.text + (n.colour.b > 0.9f ? " (blue)" : " (red)"));
    return all;
  }
  // Our hero in guild 7 as `role`, the guild known by the name Rune.
  void our_guild(std::uint8_t role, const std::string& alliance = "") {
    guild::Guild& g = guild();
    g.hero_in_guild = true;
    g.hero_guild_id = 7;
    g.hero_status = role;
    g.guilds[7] = guild::GuildRecord{7, "Rune", alliance, std::vector<std::uint8_t>(64, 4), std::nullopt};
  }
};

}  // namespace guild_test
