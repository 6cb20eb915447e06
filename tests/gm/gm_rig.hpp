#pragma once
// A headless world with the toolkit and the console's plugin: the hero "Hero", a chat log for the
// notices, a game session that keeps every packet sent, and helpers that read the chat lines
// sent and feed the server's notices.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/time.hpp"
#include "gm/console.hpp"
#include "gm/gm_plugin.hpp"
#include "net/events.hpp"
#include "support/recording_session.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"

#include <memory>
#include <string>
#include <vector>

namespace gm_test {

namespace gm = orv::gm;

struct GmRig : toolkit_test::Toolkit {
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;

  explicit GmRig(bool game_master = true) : Toolkit(false) {
    world().insert_resource(engine::TimeUpdateStrategy{0.1});
    app.add_plugins(gm::GmPlugin{});
    world().init_resource<orv::chat::ChatLog>();
    orv::canvas::Stats stats;
    stats.name = "Hero";
    world().insert_resource(stats);
    world().init_resource<orv::effects::Buffs>();
    if (game_master) mark(true);
    world().insert_resource(test_support::recording_server(sent, session));
    go(orv::screen::Screen::World);
  }

  void mark(bool on) {
    auto& list = world().resource_mut<orv::effects::Buffs>().by_index[orv::effects::kHeroNumber];
    std::erase(list, std::uint8_t{28});
    if (on) list.push_back(28);
  }
  const gm::Console& console() { return world().resource<gm::Console>(); }
  gm::Console& console_mut() { return world().resource_mut<gm::Console>(); }
  bool open() { return world().resource<orv::ui::Panes>().is_open(gm::kPane); }
  void say(std::string text) { world().write(orv::chat::Said{std::move(text), std::nullopt}); }
  void act(gm::Act a) { world().write(std::move(a)); }
  void set(std::string_view key, std::string text) { world().resource_mut<orv::ui::Fields>().set(gm::kPane, key, std::move(text)); }
  std::string field(std::string_view key) { return std::string(world().resource<orv::ui::Fields>().get(gm::kPane, key)); }
  float now() { return world().resource<engine::Time>().elapsed_secs; }

  // The texts of the chat lines sent since the last call.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const auto& p : test_support::drain(sent))
      if (p.size() >= 14 && p[0] == 0xC1 && p[2] == 0x00) out.emplace_back(p.begin() + 13, p.end() - 1);
    return out;
  }
  // A type-1 server notice packet with the text.
  void notice(std::string_view text, std::uint8_t type = 1) {
    std::vector<std::uint8_t> p = {0xC1, 0, 0x0D, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    p.insert(p.end(), text.begin(), text.end());
    p.push_back(0);
    p[1] = static_cast<std::uint8_t>(p.size());
    world().write(orv::net::NetEvent{orv::net::Raw{std::move(p)}});
  }
  std::vector<std::string> notices() {
    std::vector<std::string> out;
    for (const auto& l : world().resource<orv::chat::ChatLog>().notice_ring) out.push_back(l.text);
    return out;
  }
};

}  // namespace gm_test
