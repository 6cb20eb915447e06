// Following a player: the notices, the path handed to the hero twice a second ending beside the
// target, and every way the follow ends.
#include "cmdwin_rig.hpp"
#include "world/world_state.hpp"

#include <gtest/gtest.h>

namespace {

using namespace cmdwin_test;

// Drives a follow from outside, by writing the Social message a command would produce and then
// running frames, and reads the result from the Follow state, the hero's path and goal, and the
// notices. The hero starts at {128, 120}, and the distances in the tests are measured from there.
// Ten frames make a second, so five or six are enough for the next path to be handed over. Targets
// are moved by changing the actor's tile directly, and the index given must belong to an actor in
// view because the lookup throws otherwise.
struct FollowRig : CommandRig {
  void follow(std::uint16_t index) {
    world().write(orv::ui::Social{orv::ui::SocialAction::Follow, {}, index});
    frame();
  }
  void move_actor(std::uint16_t index, orv::actors::Tile tile) {
    world().get_mut<orv::actors::Actor>(world().resource<orv::actors::Actors>().by_index.at(index))->tile = tile;
  }
};

TEST(Follow, TheHeroGetsAPathEndingBesideTheTargetOnceItIsTwoTilesAway) {
  FollowRig t;
  t.actor(300, "Rowan", {129, 120});
  t.follow(300);
  ASSERT_EQ(t.notices(), (std::vector<std::string>{"Following Rowan."}));
  EXPECT_EQ(t.world().resource<orv::chat::ChatLog>().notice_ring.back().colour, cmdwin::kNoticeBlue);
  EXPECT_TRUE(t.following().active);
  EXPECT_TRUE(t.hero_state().path.empty()) << "one tile away: no path";

  // From one tile away to four (128 to 132), far enough for a path.
  t.move_actor(300, {132, 120});
  for (int i = 0; i < 5; ++i) t.frame();  // within 0.5 s
  const std::deque<orv::player::Tile> path = t.hero_state().path;
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (orv::player::Tile{131, 120})) << "one tile short of the player";
  // The goal is the target's own tile although the path stops at 131. A goal that differs from the
  // follow's own is what counts as the player walking elsewhere.
  EXPECT_EQ(t.hero_state().goal, (std::optional<orv::player::Tile>{{132, 120}}));
  EXPECT_TRUE(t.following().active) << "the follow's own walk is not the player taking over";

  // The walk is finished by hand: the hero stands where the path ended and has no steps left, so a
  // path found afterwards must be a new one.
  t.hero_state().tile = {131, 120};
  t.hero_state().path.clear();
  t.move_actor(300, {135, 121});
  // Six frames, 0.6 s, run past the half-second between two paths.
  for (int i = 0; i < 6; ++i) t.frame();
  ASSERT_FALSE(t.hero_state().path.empty());
  EXPECT_EQ(t.hero_state().path.back(), (orv::player::Tile{134, 121}));
}

TEST(Follow, AnIndexNobodyShowsIsNamedByItsNumber) {
  FollowRig t;
  t.follow(777);
  // The first notice is read, so one added after it does not matter here.
  EXPECT_EQ(t.notices().front(), "Following 777.");
}

// One way a follow may end. The act is a plain function pointer, so its lambdas cannot capture and
// must reach everything through the rig.
struct EndCase {
  const char* what;
  void (*act)(FollowRig&);
  bool ends;
};

TEST(Follow, EndsWhenThePlayerTakesOverTheTargetGoesTheHeroDiesOrTheMapChanges) {
  const std::vector<EndCase> cases{
      {"a click on the ground", [](FollowRig& t) { t.click(engine::MouseButton::Left); }, true},
      {"a right click in the world", [](FollowRig& t) { t.click(engine::MouseButton::Right); }, true},
      {"a click on a window",
       [](FollowRig& t) {
         // The same left click as in the first case, except that the pointer counts as being over
         // a window; that flag alone makes the difference.
         t.world().resource_mut<orv::windows::PointerOverUi>().value = true;
         t.click(engine::MouseButton::Left);
       },
       false},
      {"a target to attack", [](FollowRig& t) { t.hero_state().attack_target = 301; }, true},
      {"a walk of the player's own", [](FollowRig& t) { t.hero_state().goal = orv::player::Tile{100, 100}; }, true},
      {"an NPC to talk to", [](FollowRig& t) { t.hero_state().talk_target = 9; }, true},
      {"the target leaving view", [](FollowRig& t) { t.remove_actor(300); }, true},
      {"the target dying", [](FollowRig& t) { t.world().get_mut<orv::actors::Actor>(t.world().resource<orv::actors::Actors>().by_index.at(300))->dying = true; }, true},
      {"the hero dying", [](FollowRig& t) { t.hero_state().dead = true; }, true},
      {"a map change", [](FollowRig& t) { t.world().write(orv::world::MapSwitched{}); }, true},
      {"nothing", [](FollowRig&) {}, false},
  };
  // A new rig for each case, since a dead hero or a removed actor would spoil the next one.
  for (const EndCase& c : cases) {
    FollowRig t;
    t.actor(300, "Rowan", {133, 120});
    t.follow(300);
    c.act(t);
    t.frame();
    // A second frame leaves time for a change noticed in the first to end the follow and post its
    // notice.
    t.frame();
    EXPECT_EQ(!t.following().active, c.ends) << c.what;
    const std::vector<std::string> notices = t.notices();
    // Calling back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(notices.empty());
    // Compares both ways: an ended follow must say so last, and one that goes on must not.
    EXPECT_EQ(notices.back() == "Stopped following Rowan.", c.ends) << c.what;
  }
}

TEST(Follow, AFollowReplacesAWalkFirstWhoseCommandThenEndsUnsent) {
  FollowRig t;
  t.actor(300, "Rowan", {134, 120});
  t.actor(301, "Mira", {120, 120});
  // Rowan is six tiles off, so the trade cannot go out yet and starts a walk.
  t.world().write(cmdwin::Command{CommandKind::Trade, 300});
  t.frame();
  ASSERT_TRUE(t.world().resource<cmdwin::Walking>().active);
  t.follow(301);
  t.frame();
  EXPECT_EQ(t.following().target, 301);
  // The name tells the two apart: a walk up to a trade target has none.
  EXPECT_EQ(t.following().name, std::optional<std::string>("Mira"));
  EXPECT_FALSE(t.world().resource<cmdwin::Walking>().active);
  // One tile from Rowan, where the trade would be sent if it were still waiting.
  t.hero_state().tile = {133, 120};
  for (int i = 0; i < 5; ++i) t.frame();
  // The size is tested first, so the element is not read from an empty list.
  EXPECT_TRUE(t.socials().size() == 1 && t.socials()[0].action == orv::ui::SocialAction::Follow)
      << "only the follow itself, never the trade";
}

}  // namespace
