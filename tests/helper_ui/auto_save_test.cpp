// The window stores the settings on the server a second after the last change while it stays
// open, at once when it closes with a change, and never for an open and close without one.
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "helper/helper.hpp"
#include "helper/settings_block.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/window.hpp"
#include "support/recording_session.hpp"
#include "ui/panes.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace net = orv::net;
namespace helper_ui = orv::helper_ui;

struct WindowWorld {
  engine::World world;
  engine::Receiver<net::Packet> out;

  WindowWorld() {
    orv::helper::Setup setup;
    setup.server_block = setup.from_server = true;  // the server's block came
    world.insert_resource(setup);
    world.init_resource<helper_ui::Ui>();
    world.init_resource<orv::ui::Panes>();
    world.insert_resource(engine::Time{});
    std::shared_ptr<net::SessionShared> shared;
    world.insert_resource(test_support::recording_server(out, shared));
  }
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

}  // namespace
