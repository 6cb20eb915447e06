// The party's look-up spots: the party window's rules button and member boxes, the rules
// window's rows, and the lead hand-over only for the leader.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "party/rules_help.hpp"
#include "party_core/party.hpp"
#include "ui/panes.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

TEST(PartyHelp, EachAreaLeadsToItsGuidePage) {
  engine::World w;
  ui::Panes panes;
  // The two windows touch at x 450, so x alone decides which one a point hits: 530 the party
  // window, 300 the rules window.
  panes.open("party", 450, 0, 190, 429);
  panes.open("party_rules", 260, 0, 190, 429);
  w.insert_resource(std::move(panes));
  party::Party party;
  // The first member counts as the leader, so Hero, the player's own name in Stats, starts as a
  // plain member.
  party.members = {{"Wren"}, {"Hero"}};
  w.insert_resource(party);
  canvas::Stats stats;
  stats.name = "Hero";
  w.insert_resource(stats);
  // Joins page and title so one comparison checks both, and turns an empty result into "none".
  auto page = [&](float x, float y) {
    const auto spot = party::party_help_spot(w, x, y);
    return spot ? spot->page + " " + spot->title : std::string("none");
  };
  EXPECT_EQ(page(530, 400), "guide-party-rules.html Party Rules");
  EXPECT_EQ(page(500, 120), "guide-party-pk-and-commands.html#party-tools Hero");
  EXPECT_EQ(page(500, 200), "none") << "no third member";
  EXPECT_EQ(page(300, 50), "guide-party-rules.html#pelk-to-the-picker-or-shared-equally Pelk rule");
  EXPECT_EQ(page(300, 180), "guide-party-rules.html#auto-accept-for-the-leader-who-steps-away Join level");
  EXPECT_EQ(page(300, 300), "none") << "Wren leads, not us";
  // Swapping the order in the world's own copy makes Hero the leader, and the same point now
  // yields a spot.
  w.resource_mut<party::Party>().members = {{"Hero"}, {"Wren"}};
  EXPECT_EQ(page(300, 300), "guide-party-rules.html#handing-on-the-lead Hand on the lead");
}

}  // namespace
