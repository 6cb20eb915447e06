// The quest NPC's window follows the NPC talk: a talk that ends closes the pane, a pane the
// player closes ends the talk with one close packet.
#include "quest/quest.hpp"
#include "support/recording_session.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

namespace {

// Holds the plugin with just the talk, the panes and a recording session, enough to watch the talk
// and the window end each other.
struct QuestRig : toolkit_test::Toolkit {
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  QuestRig() : Toolkit(false) {
    app.add_plugins(orv::quest::QuestPlugin{});
    world().init_resource<orv::windows::Open>();
    world().insert_resource(test_support::recording_server(sent, session));
    go(orv::screen::Screen::Playing);
  }
  orv::quest::Quests& quests() { return world().resource_mut<orv::quest::Quests>(); }
  orv::ui::Panes& panes() { return world().resource_mut<orv::ui::Panes>(); }
  // Sets the talk, the pane and the flag together before the frame runs. With one of them missing,
  // the plugin would take the talk as ended or the pane as closed by the player.
  void talk_with_window() {
    world().resource_mut<orv::windows::Open>().talk = orv::windows::Open::Talk{"Ardel", 130, 120, "quest"};
    panes().open("quest npc", 100, 50, 300, 300);
    quests().npc_window = true;
    frame();
  }
};

TEST(QuestNpcWindow, FollowsTheTalkBothWays) {
  QuestRig t;
  t.talk_with_window();
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("quest npc")) << "both there: nothing";
  EXPECT_TRUE(test_support::drain(t.sent).empty());

  // The talk goes first here, so the plugin has to close the pane and clear its flag without
  // telling the server.
  t.world().resource_mut<orv::windows::Open>().talk.reset();
  t.frame();
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("quest npc"));
  EXPECT_FALSE(t.world().resource<orv::quest::Quests>().npc_window);
  EXPECT_TRUE(test_support::drain(t.sent).empty()) << "the talk ended elsewhere";

  t.talk_with_window();
  t.panes().close("quest npc");
  t.frame();
  // The second frame would show a repeated packet: the first must clear both the talk and the
  // flag, or the closed pane would count as closed again.
  t.frame();
  EXPECT_EQ(test_support::drain(t.sent), (std::vector<orv::net::Packet>{{0xC1, 0x03, 0x31}})) << "one close packet";
  EXPECT_FALSE(t.world().resource<orv::windows::Open>().talk);
  EXPECT_FALSE(t.world().resource<orv::quest::Quests>().npc_window);
}

}  // namespace
