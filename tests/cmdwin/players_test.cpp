// Commands on players: the click that completes an armed command (and is taken from the systems
// after it), its refusals and drops, the command cursor, and the menu commands with the walk up
// for a trade.
#include "cmdwin_rig.hpp"
#include "freeze/freeze_plugin.hpp"
#include "player/player_plugin.hpp"
#include "support/log_capture.hpp"
#include "touch_core/touch.hpp"
#include "ui/ui_plugin.hpp"

#include <gtest/gtest.h>

namespace {

using namespace cmdwin_test;

// Drives commands on players by the two ways they start, an Arm message followed by a click and a
// Command message naming the target, and reads what went out from socials and notices. A small
// system in the hero's input set records which mouse presses were still visible there, which shows
// whether the command took a click before the hero could act on it. The record gathers over frames
// until seen() returns it and resets it, so a test has to empty it before the click it wants to
// judge. A trade too far off passes through Walking and a nameless follow before it is sent.
struct ClickSeen {
  bool right = false;
  bool right_held = false;
  bool left = false;
};
void watch_clicks_after_commands(engine::World& w) {
  const auto& mouse = w.resource<engine::ButtonInput<engine::MouseButton>>();
  // init_resource keeps a record that already exists, so calling it every frame does not wipe what
  // earlier frames gathered.
  ClickSeen& seen = w.init_resource<ClickSeen>();
  // Combined with the old value, because a press lasts one frame and the frames after it would
  // otherwise erase it.
  seen.right = seen.right || mouse.just_pressed(engine::MouseButton::Right);
  seen.right_held = seen.right_held || mouse.pressed(engine::MouseButton::Right);
  seen.left = seen.left || mouse.just_pressed(engine::MouseButton::Left);
}

struct PlayersRig : CommandRig {
  PlayersRig() {
    // Placed in the hero's set so that it reads the mouse as the hero's systems do, after a
    // completing click has been taken.
    app.add_systems(engine::Update, watch_clicks_after_commands).in_set(orv::player::HeroInput{});
    world().init_resource<ClickSeen>();
  }
  ClickSeen seen() { return std::exchange(world().resource_mut<ClickSeen>(), ClickSeen{}); }
  // Armed as the fan arms it: the command window need not be open.
  void arm(CommandKind kind) {
    world().write(cmdwin::Arm{kind});
    frame();
  }
  void menu(CommandKind kind, std::uint16_t target) {
    world().write(cmdwin::Command{kind, target});
    frame();
  }
  void walk_hero_to(orv::actors::Tile tile) {
    // The hero is put on the tile at once; no path is walked.
    hero_state().tile = tile;
    frame();
  }
};

TEST(ArmedCommand, ARightClickOnAPlayerBesideTheHeroSendsTheCommandAndIsTaken) {
  PlayersRig t;
  t.stats().level = 5;
  const engine::Entity rowan = t.actor(300, "Rowan", {129, 121});
  t.pointer(100, 100);
  t.hover(rowan);
  t.arm(CommandKind::Trade);
  // Empties the record, so that the next reading covers the completing click alone.
  t.seen();
  t.click(engine::MouseButton::Right);
  const ClickSeen seen = t.seen();
  EXPECT_FALSE(seen.right) << "the hero's systems never see the completing click";
  EXPECT_FALSE(seen.right_held);
  // A refused command is used up too; it has to be armed again for another try.
  EXPECT_FALSE(t.armed().active);
  EXPECT_TRUE(t.socials().empty()) << "refused below level 6";
  ASSERT_EQ(t.notices(), (std::vector<std::string>{"You must be level 6 to trade."}));
  EXPECT_EQ(t.world().resource<orv::chat::ChatLog>().notice_ring.back().colour, cmdwin::kNoticeBlue);

  t.stats().level = 6;
  t.arm(CommandKind::Trade);
  t.click(engine::MouseButton::Right);
  ASSERT_EQ(t.socials().size(), 1u);
  EXPECT_EQ(t.socials()[0].action, orv::ui::SocialAction::Trade);
  EXPECT_EQ(t.socials()[0].index, 300);

  t.click(engine::MouseButton::Right);  // nothing armed now: the click is the hero's
  EXPECT_TRUE(t.seen().right);
  EXPECT_EQ(t.socials().size(), 1u);
}

// The freeze watch beside the command window, as the client has them: a right click that completes
// an armed Trade has been answered (the command went out) though the hero neither moves nor acts;
// one that finds nobody in reach did nothing and is reported.
TEST(ArmedCommand, ATradeTakenByTheClickIsNoFreezeAClickOnNobodyIs) {
  // Created before the rig, so that it also catches what is logged while the plugins start.
  orv::test::LogCapture log;
  PlayersRig t;
  t.world().init_resource<orv::player::HeroControl>();
  t.app.add_systems(engine::Update, orv::player::mirror_hero_control).in_set(orv::player::HeroInput{});
  t.app.add_plugins(orv::freeze::FreezePlugin{});
  t.frame();
  const engine::Entity rowan = t.actor(300, "Rowan", {129, 121});
  t.pointer(100, 100);
  t.hover(rowan);
  t.arm(CommandKind::Trade);
  // The count comes from a free function and not from this rig's world, so the test compares
  // against its value here instead of expecting zero.
  const std::uint64_t freezes = orv::freeze::freeze_count();
  t.click(engine::MouseButton::Right);
  ASSERT_EQ(t.socials().size(), 1u);
  // Two seconds with an idle hero, in which a click that went unanswered would be reported, as the
  // second half shows.
  for (int i = 0; i < 20; ++i) t.frame();  // 2 s
  EXPECT_EQ(orv::freeze::freeze_count(), freezes);
  EXPECT_EQ(log.count("freeze: a right click"), 0);

  // With nobody under the pointer the same armed click sends nothing.
  t.hover(std::nullopt);
  t.arm(CommandKind::Trade);
  t.click(engine::MouseButton::Right);
  for (int i = 0; i < 20; ++i) t.frame();
  EXPECT_EQ(t.socials().size(), 1u);
  EXPECT_EQ(orv::freeze::freeze_count(), freezes + 1) << "a click nothing answered";
  // One line for one click, although the hero stays idle for the whole two seconds.
  EXPECT_EQ(log.count("freeze: a right click"), 1);
}

TEST(ArmedCommand, AClickWithNobodyInReachDisarmsWithoutANotice) {
  PlayersRig t;
  // Three tiles off, one more than the reach: a player two tiles away is accepted in the next
  // test.
  const engine::Entity far = t.actor(300, "Rowan", {131, 120});
  // Near enough at one tile, but the last argument makes it no player.
  const engine::Entity wolf = t.actor(301, "Wolf", {129, 120}, false);
  t.pointer(100, 100);
  // Three ways to miss: a player too far off, a creature in reach, and nothing under the pointer.
  for (const std::optional<engine::Entity>& under : {std::optional<engine::Entity>(far), std::optional<engine::Entity>(wolf),
                                                     std::optional<engine::Entity>()}) {
    t.hover(under);
    // Armed anew in each round, because the click of the round before disarmed it.
    t.arm(CommandKind::Party);
    t.click(engine::MouseButton::Right);
    EXPECT_FALSE(t.armed().active);
  }
  EXPECT_TRUE(t.socials().empty());
  EXPECT_TRUE(t.notices().empty());
}

TEST(ArmedCommand, ALeftClickCompletesOnlyWithAnActiveTouch) {
  PlayersRig t;
  // Exactly two tiles away, the farthest that still counts as in reach.
  const engine::Entity rowan = t.actor(300, "Rowan", {128, 122});
  t.pointer(100, 100);
  t.hover(rowan);
  t.arm(CommandKind::Whisper);
  t.click(engine::MouseButton::Left);
  EXPECT_TRUE(t.armed().active) << "a desktop left click is the hero's";
  // Reading the record also resets it, so the check after the touch click is about that click
  // alone.
  EXPECT_TRUE(t.seen().left);
  orv::touch::set_touch_active(true);
  t.click(engine::MouseButton::Left);
  // The flag is global and would leak into later tests. It is reset before the next ASSERT, which
  // could leave the test early.
  orv::touch::set_touch_active(false);
  EXPECT_FALSE(t.armed().active);
  EXPECT_FALSE(t.seen().left);
  ASSERT_EQ(t.socials().size(), 1u);
  EXPECT_EQ(t.socials()[0].action, orv::ui::SocialAction::Whisper);
  EXPECT_EQ(t.socials()[0].target, "Rowan");
}

TEST(ArmedCommand, TheCommandCursorShowsWhileArmedOutsideTheWindowAndLeavesOthersAlone) {
  PlayersRig t;
  const auto cursor = [&] { return t.world().resource<orv::ui::CursorOverride>().file; };
  // The window must really be open, or there would be nothing at (500, 100) for the pointer to be
  // over.
  t.press_d();
  t.pointer(100, 100);
  t.arm(CommandKind::Duel);
  EXPECT_EQ(cursor(), std::optional<std::string_view>("Cursorid.OZT"));
  t.pointer(500, 100);
  t.frame();
  EXPECT_EQ(cursor(), std::nullopt) << "the plain pointer over the window";
  t.pointer(100, 100);
  t.frame();
  // Disarmed directly, without a click, to show that the cursor follows the state and not the
  // event.
  t.armed().active = false;
  t.frame();
  EXPECT_EQ(cursor(), std::nullopt);
  // A cursor set by someone else, with nothing armed, must survive the frame: the command window
  // may clear only its own file.
  t.world().resource_mut<orv::ui::CursorOverride>().file = "CursorRepair.OZT";
  t.frame();
  EXPECT_EQ(cursor(), std::optional<std::string_view>("CursorRepair.OZT"));
}

TEST(MenuCommand, ATradeFromTheMenuWalksUpFirstAndOtherCommandsGoAtOnce) {
  PlayersRig t;
  t.actor(300, "Rowan", {133, 120});  // 5 tiles
  // Five tiles is too far to trade but near enough to walk, so nothing is sent yet.
  t.menu(CommandKind::Trade, 300);
  EXPECT_TRUE(t.socials().empty());
  EXPECT_TRUE(t.world().resource<cmdwin::Walking>().active);
  EXPECT_TRUE(t.following().active);
  EXPECT_EQ(t.following().name, std::nullopt) << "a walk-first is nameless";
  EXPECT_TRUE(t.notices().empty()) << "and silent";
  EXPECT_FALSE(t.hero_state().path.empty()) << "the hero walks";
  // Two tiles from Rowan, within reach. The frame inside the helper and the two after it let the
  // arrival be noticed and the waiting trade go out.
  t.walk_hero_to({131, 120});  // 2 tiles
  t.frame();
  t.frame();
  ASSERT_EQ(t.socials().size(), 1u);
  EXPECT_EQ(t.socials()[0].action, orv::ui::SocialAction::Trade);
  EXPECT_FALSE(t.world().resource<cmdwin::Walking>().active);
  EXPECT_FALSE(t.following().active);
  // One more frame in reach: had the walk stayed active, the trade would go out a second time.
  t.frame();
  EXPECT_EQ(t.socials().size(), 1u) << "sent once";

  t.socials().clear();
  // The hero is now at 131, so 143 is twelve tiles off, and the trade is turned down at once
  // instead of starting a walk.
  t.actor(301, "Mira", {143, 120});  // 12 tiles from 131
  t.menu(CommandKind::Trade, 301);
  ASSERT_EQ(t.notices(), (std::vector<std::string>{"Too far away."}));
  EXPECT_EQ(t.world().resource<orv::chat::ChatLog>().notice_ring.back().colour, cmdwin::kNoticeYellow);
  EXPECT_FALSE(t.world().resource<cmdwin::Walking>().active);
  t.menu(CommandKind::Party, 301);
  ASSERT_EQ(t.socials().size(), 1u) << "a party invitation goes at any distance";
  EXPECT_EQ(t.socials()[0].action, orv::ui::SocialAction::Party);
  // No actor has this index, so the command ends in a second notice; distance does not matter for
  // a party, but the target must be in view.
  t.menu(CommandKind::Party, 999);
  EXPECT_EQ(t.notices().size(), 2u) << "nobody of that index in view";
}

TEST(MenuCommand, AWalkFirstEndsSilentlyWhenThePlayerTakesOverAndIsCancelledWhenTheTargetGoes) {
  PlayersRig t;
  t.actor(300, "Rowan", {134, 120});
  t.menu(CommandKind::Trade, 300);
  ASSERT_TRUE(t.world().resource<cmdwin::Walking>().active);
  // The player's own click ends the follow, and the waiting trade must go with it without a word,
  // since he chose to do something else.
  t.click(engine::MouseButton::Left);  // on the ground
  t.frame();
  EXPECT_FALSE(t.following().active);
  EXPECT_FALSE(t.world().resource<cmdwin::Walking>().active);
  EXPECT_TRUE(t.notices().empty());
  EXPECT_TRUE(t.socials().empty());

  // The same trade can be started again, so the broken-off walk left nothing behind that blocks
  // it.
  t.menu(CommandKind::Trade, 300);
  ASSERT_TRUE(t.world().resource<cmdwin::Walking>().active);
  // This time the walk ends through no choice of the player, so he is told.
  t.remove_actor(300);
  t.frame();
  t.frame();
  EXPECT_FALSE(t.world().resource<cmdwin::Walking>().active);
  EXPECT_FALSE(t.following().active);
  // Exactly one notice in the whole test, which also shows that the first walk ended silently.
  EXPECT_EQ(t.notices(), (std::vector<std::string>{"Too far away."}));
  EXPECT_TRUE(t.socials().empty());
}

TEST(MenuCommand, LeavingTheWorldDropsWhatWaits) {
  PlayersRig t;
  t.actor(300, "Rowan", {134, 120});
  // Sets up everything that could outlive the world: a trade waiting on its walk, an armed command
  // with its cursor, and a page other than the first.
  t.menu(CommandKind::Trade, 300);
  t.arm(CommandKind::Duel);
  t.world().resource_mut<cmdwin::Page>().page = 2;
  t.go(orv::screen::Screen::Select);
  // Compared with a default value as a whole, so any other field left over from the armed command
  // would show as well.
  EXPECT_EQ(t.world().resource<cmdwin::Armed>(), cmdwin::Armed{});
  EXPECT_EQ(t.world().resource<cmdwin::Page>().page, 0u);
  EXPECT_FALSE(t.following().active);
  EXPECT_FALSE(t.world().resource<cmdwin::Walking>().active);
  EXPECT_EQ(t.world().resource<orv::ui::CursorOverride>().file, std::nullopt);
  // Coming back must not revive the old trade: had it still been waiting, its cancellation would
  // post a notice now.
  t.go(orv::screen::Screen::Playing);
  t.frame();
  EXPECT_TRUE(t.notices().empty()) << "nothing left over to cancel";
}

}  // namespace
