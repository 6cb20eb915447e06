// The hero's own summons: taken from summon records whose owner is exactly the hero, two only of
// the two pairing kinds, dropped when they leave view, die or the hero is carried elsewhere.
#include "canvas/canvas.hpp"
#include "engine/core/app.hpp"
#include "hud/targets/summons.hpp"
#include "net/events.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace orv;
using Entries = std::vector<hud::SummonEntry>;

// A summon record (C2 .. .. 1F): id big-endian at 5..6, class at 7..8, owner name at 14..23.
net::NetEvent summon_record(std::uint16_t id, std::uint16_t kind, std::string owner) {
  // Zero filling terminates an owner's name shorter than ten bytes. A ten-byte name runs to the
  // packet's end, and a longer one must not be passed, as it would be copied beyond it. The top
  // bit set in byte 5 is not part of the id: 303 is 0x012F and goes out as 81 2F.
  std::vector<std::uint8_t> p(24, 0);
  p[0] = 0xC2, p[3] = 0x1F, p[4] = 1;
  p[5] = static_cast<std::uint8_t>(0x80 | (id >> 8)), p[6] = static_cast<std::uint8_t>(id);
  p[7] = static_cast<std::uint8_t>(kind >> 8), p[8] = static_cast<std::uint8_t>(kind);
  std::copy(owner.begin(), owner.end(), p.begin() + 14);
  return net::Raw{p};
}

// Events are written before the update, so the system sees them within the same frame() call. The
// list carries over between calls, and the returned reference is to the live list, which a later
// call can change.
struct SummonRig {
  engine::App app;
  SummonRig() {
    app.add_systems(engine::Update, hud::track_own_summons);
    app.world().init_resource<canvas::Stats>().name = "Aldric";
  }
  const Entries& frame(std::vector<net::NetEvent> events) {
    for (auto& e : events) app.world().write(std::move(e));
    app.update();
    return app.world().resource<hud::Summon>().entries;
  }
};

TEST(OwnSummons, OnlyTheHerosOwnAreTaken) {
  SummonRig t;
  EXPECT_EQ(t.frame({summon_record(300, 30, "aldric"), summon_record(301, 700, "Aldric"),
                     summon_record(302, 701, "Aldric")}),
            Entries{})
      << "another case of the name; classes 700 and 701";
  EXPECT_EQ(t.frame({summon_record(303, 30, "Aldric")}), (Entries{{303, "Summon"}})) << "an unnamed kind is \"Summon\"";
  // The hero's name is a prefix of this owner's, so the whole field has to match. Summon 303 stays
  // because a stranger's record leaves the list alone.
  EXPECT_EQ(t.frame({summon_record(304, 30, "AldricTheG")}), (Entries{{303, "Summon"}})) << "ten bytes, no terminator";
}

TEST(OwnSummons, LeaveWithTheViewADeathOrATeleport) {
  SummonRig t;
  t.frame({summon_record(303, 30, "Aldric")});
  EXPECT_EQ(t.frame({net::OutOfView{{5, 303}}}), Entries{});
  t.frame({summon_record(303, 30, "Aldric")});
  // An empty victim means the hero, and the summon outlives that; the same event naming 303
  // removes it. Moved is similar: without a map the list stays, with one it is cleared.
  EXPECT_EQ(t.frame({net::Killed{std::nullopt, 303}}).size(), 1u) << "the hero's death";
  EXPECT_EQ(t.frame({net::Killed{std::uint16_t{303}, 512}}), Entries{});
  t.frame({summon_record(303, 30, "Aldric")});
  EXPECT_EQ(t.frame({net::Moved{std::nullopt, std::nullopt, 3, 4}}).size(), 1u) << "a walk is no teleport";
  EXPECT_EQ(t.frame({net::Moved{std::nullopt, std::uint16_t{2}, 3, 4}}), Entries{});
}

TEST(OwnSummons, TwoPairingKindsGoTogetherAnyOtherReplacesTheList) {
  const std::array<std::string, 2> pairing{"Wolf", "Sprite"};
  Entries list;
  hud::place_summon(list, {1, "Wolf"}, pairing);
  hud::place_summon(list, {2, "Sprite"}, pairing);
  EXPECT_EQ(list, (Entries{{1, "Wolf"}, {2, "Sprite"}}));
  hud::place_summon(list, {3, "Goblin"}, pairing);
  EXPECT_EQ(list, (Entries{{3, "Goblin"}})) << "a non-pairing kind leaves only itself";
  list = {{1, "Wolf"}};
  hud::place_summon(list, {4, "Wolf"}, pairing);
  EXPECT_EQ(list, (Entries{{4, "Wolf"}})) << "the same kind replaces";
  // With both kinds present, a new Sprite does not just take the old one's place beside the Wolf:
  // the list is left with the newcomer alone.
  list = {{1, "Wolf"}, {2, "Sprite"}};
  hud::place_summon(list, {5, "Sprite"}, pairing);
  EXPECT_EQ(list, (Entries{{5, "Sprite"}})) << "a third pairing summon starts over";
}

}  // namespace
