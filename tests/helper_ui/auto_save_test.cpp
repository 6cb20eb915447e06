// The window stores the settings on the server a second after the last change while it stays
// open, at once when it closes with a change, and never for an open and close without one. A
// change that cannot go yet (the server's settings not in, the session offline) is kept until it
// can, over the server's settings when they come. The presets of a test run apply once, and
// ORV_HELPER_SAVE stores the settings as they stood before them.
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "helper/sync.hpp"
#include "helper_core/held_change.hpp"
#include "helper_core/helper.hpp"
#include "helper_core/settings_block.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/window.hpp"
#include "net/events.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"
#include "support/recording_session.hpp"
#include "ui/panes.hpp"
#include "world/world_state.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace net = orv::net;
namespace helper_ui = orv::helper_ui;

struct WindowWorld {
  engine::World world;
  engine::Receiver<net::Packet> out;

  std::shared_ptr<net::SessionShared> shared;

  explicit WindowWorld(bool block_in = true) {
    orv::helper::Setup setup;
    setup.server_block = block_in;  // the server's block came
    setup.from_server = true;
    world.insert_resource(setup);
    world.init_resource<orv::helper::Helper>();
    world.init_resource<helper_ui::Ui>();
    world.init_resource<orv::ui::Panes>();
    world.add_message<net::NetEvent>();
    world.add_message<orv::world::MapSwitched>();
    world.insert_resource(engine::Time{});
    world.insert_resource(test_support::recording_server(out, shared));
  }
  // The server's settings block arrives and the helper takes it in.
  void server_sends(const orv::helper::Setup& settings) {
    world.write(net::NetEvent{net::Raw{orv::helper::helper_settings_packet(settings)}});
    orv::helper::helper_server_sync(world);
  }
  void open() { world.resource_mut<orv::ui::Panes>().open_right(helper_ui::kPane); }
  void close() { world.resource_mut<orv::ui::Panes>().close(helper_ui::kPane); }
  orv::helper::Setup& setup() { return world.resource_mut<orv::helper::Setup>(); }
  void at(float now) {
    world.resource_mut<engine::Time>().elapsed_secs = now;
    helper_ui::auto_save_settings(world);
  }
  std::vector<net::Packet> sent() { return test_support::drain(out); }
};

TEST(HelperWindowSaving, StoresASecondAfterTheLastChangeWhileOpen) {
  WindowWorld w;
  w.world.resource_mut<orv::ui::Panes>().open_right(helper_ui::kPane);
  w.at(0.0f);
  EXPECT_TRUE(w.sent().empty()) << "opening stores nothing";
  w.setup().hunt_range = 5;
  w.at(0.1f);
  w.setup().hunt_range = 4;  // a second change half a second later restarts the second
  w.at(0.6f);
  w.at(1.5f);
  EXPECT_TRUE(w.sent().empty());
  w.at(1.6f);
  const auto sent = w.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], orv::helper::helper_settings_packet(w.setup()));
  EXPECT_EQ(sent[0][4 + 2] & 0x0F, 4);
  w.at(3.0f);
  EXPECT_TRUE(w.sent().empty()) << "stored once";

  // A change back and forth before its second is up stores nothing.
  w.setup().use_potion = false;
  w.at(3.1f);
  w.setup().use_potion = true;
  w.at(3.2f);
  w.at(5.0f);
  EXPECT_TRUE(w.sent().empty());
}

TEST(HelperWindowSaving, ClosingWithAChangeStoresAtOnceAndWithoutOneNothing) {
  WindowWorld w;
  auto& panes = w.world.resource_mut<orv::ui::Panes>();
  panes.open_right(helper_ui::kPane);
  w.at(0.0f);
  w.world.resource_mut<orv::ui::Panes>().close(helper_ui::kPane);
  w.at(0.1f);
  EXPECT_TRUE(w.sent().empty()) << "an open and close without a change";

  w.world.resource_mut<orv::ui::Panes>().open_right(helper_ui::kPane);
  w.at(1.0f);
  w.setup().pick_range = 3;
  w.at(1.1f);
  w.world.resource_mut<orv::ui::Panes>().close(helper_ui::kPane);
  w.at(1.2f);
  const auto sent = w.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][4 + 2] >> 4, 3);
  EXPECT_FALSE(w.world.resource<helper_ui::Ui>().saved_block.has_value());

  // Changes while the window is closed (the server's, the options') are not this system's to store.
  w.setup().pick_range = 6;
  w.at(5.0f);
  EXPECT_TRUE(w.sent().empty());
}

// Fault mended: a change made before the server's settings came was logged as stored and never
// sent, and the server's settings then overwrote it. It is kept, goes over the server's settings
// field by field (the server's others stay), and is stored once they are in.
TEST(HelperWindowSaving, AChangeBeforeTheServersSettingsIsKeptAndStoredOverThem) {
  WindowWorld w(false);
  w.open();
  w.at(0.0f);
  w.setup().hunt_range = 3;
  w.setup().roam = true;
  w.setup().home = false;
  w.at(0.1f);
  w.at(1.2f);
  w.close();
  w.at(1.3f);
  EXPECT_TRUE(w.sent().empty()) << "nothing may go before the server's settings";
  ASSERT_TRUE(w.world.resource<orv::helper::HeldChange>().from.has_value());

  orv::helper::Setup server;
  server.pick_range = 5;
  server.follow = true;
  server.home = false;
  server.names = {"Ring"};
  w.server_sends(server);
  w.at(2.0f);
  const auto sent = w.sent();
  ASSERT_EQ(sent.size(), 1u);
  const orv::helper::Setup stored = orv::helper::decode_helper_settings(sent[0]);
  EXPECT_EQ(stored.hunt_range, 3) << "the player's change";
  EXPECT_TRUE(stored.roam && !stored.follow && !stored.home) << "the player's mode, alone";
  EXPECT_EQ(stored.pick_range, 5) << "the server's own settings stay";
  EXPECT_EQ(stored.names, std::vector<std::string>{"Ring"});
  EXPECT_EQ(w.world.resource<orv::helper::Setup>().hunt_range, 3);
  EXPECT_FALSE(w.world.resource<orv::helper::HeldChange>().from) << "stored once";
  w.at(3.0f);
  EXPECT_TRUE(w.sent().empty());
}

TEST(HelperWindowSaving, AChangeWhileOfflineIsStoredWhenTheSessionIsBack) {
  WindowWorld w;
  w.shared->online = false;
  w.open();
  w.at(0.0f);
  w.setup().stack = 7;
  w.at(0.1f);
  w.at(1.2f);
  w.at(1.5f);
  w.shared->online = true;
  w.at(2.0f);
  const auto sent = w.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(orv::helper::decode_helper_settings(sent[0]).stack, 7);
}

// Fault mended: settings marked sent before the server's block came (the presets of a test run)
// left the block ignored and the client never allowed to send again.
TEST(HelperWindowSaving, TheServersBlockIgnoredForNewerSettingsStillOpensTheWay) {
  WindowWorld w(false);
  w.setup().sent = true;
  w.server_sends(orv::helper::Setup{});
  EXPECT_TRUE(w.world.resource<orv::helper::Setup>().server_block);
  w.open();
  w.at(0.0f);
  w.setup().pick_range = 2;
  w.close();
  w.at(0.1f);
  EXPECT_EQ(w.sent().size(), 1u);
}

// Against this computer's server, once the settings are known and only once a run: the settings
// count as sent, ORV_HELPER_SAVE stores them as they stand, then the basic skill and the mode are
// set. A mode spelt otherwise changes no mode, yet the presets count as applied.
TEST(HelperWindowPresets, ApplyOnceTheSettingsAreKnownAndSaveWhatStoodBefore) {
  struct Case {
    const char* mode;
    bool roam;
    const char* line;
  };
  for (const Case& c : {Case{"roam", true, "helper: window set to mode Roam, basic skill 12 (ORV_HELPER_MODE, ORV_HELPER_BASIC)"},
                        Case{"Roam", false, "helper: window set to mode Stand, basic skill 12 (ORV_HELPER_MODE, ORV_HELPER_BASIC)"}}) {
    SCOPED_TRACE(c.mode);
    orv::test::ScopedEnv env;
    env.set("ORV_HELPER_MODE", c.mode).set("ORV_HELPER_BASIC", "+12").set("ORV_HELPER_SAVE", "");
    orv::test::LogCapture log;
    WindowWorld w;
    w.world.resource_mut<net::Server>().state->host = "127.0.0.1";
    w.setup().from_server = false;
    helper_ui::apply_settings_env(w.world);
    EXPECT_EQ(w.setup().skills[0], 0) << "not before the settings are known";
    w.setup().from_server = true;
    helper_ui::apply_settings_env(w.world);
    EXPECT_EQ(w.sent(), std::vector<net::Packet>{orv::helper::helper_settings_packet(orv::helper::Setup{})});
    EXPECT_EQ(log.count("helper: settings stored (ORV_HELPER_SAVE)"), 1);
    EXPECT_EQ(w.setup().skills[0], 12);
    EXPECT_EQ(w.setup().roam, c.roam);
    EXPECT_EQ(w.setup().home, !c.roam);
    EXPECT_TRUE(w.setup().sent);
    EXPECT_TRUE(w.world.resource<helper_ui::Ui>().refresh_fields);
    EXPECT_EQ(log.count(c.line), 1);
    w.setup().skills[0] = 3;
    helper_ui::apply_settings_env(w.world);
    EXPECT_EQ(w.setup().skills[0], 3) << "once a run";
    EXPECT_TRUE(w.sent().empty());
  }
}

}  // namespace
