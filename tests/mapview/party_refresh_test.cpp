// The party list asked for every 2 s while the map is open and the hero is in a party, through
// the map view's plugin in the world screen.
#include "engine/core/time.hpp"
#include "mapview/mapview.hpp"
#include "net/server.hpp"
#include "party_core/party.hpp"
#include "support/recording_session.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

struct MapRig : toolkit_test::Toolkit {
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;
  MapRig() : toolkit_test::Toolkit(false) {
    app.add_plugins(mapview::MapViewPlugin{});
    world().insert_resource(engine::TimeUpdateStrategy{0.5});
    world().init_resource<party::Party>();
    world().insert_resource(test_support::recording_server(out, shared));
    go(screen::Screen::Playing);
  }
  std::size_t requests() {
    std::size_t n = 0;
    for (const net::Packet& p : test_support::drain(out)) n += p == net::Packet{0xC1, 0x03, 0x42};
    return n;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

TEST(PartyOnMap, AskedEveryTwoSecondsWhileTheMapIsOpenWithAParty) {
  MapRig t;
  t.world().resource_mut<ui::Panes>().open("map", 0, 0, 640, 430);
  t.frames(4);
  EXPECT_EQ(t.requests(), 0u) << "no party";
  t.world().resource_mut<ui::Panes>().close("map");
  t.world().resource_mut<party::Party>().members.push_back({"Hero"});
  t.frames(4);
  EXPECT_EQ(t.requests(), 0u) << "no map";
  t.world().resource_mut<ui::Panes>().open("map", 0, 0, 640, 430);
  t.frame();
  EXPECT_EQ(t.requests(), 1u) << "the first frame with both asks at once";
  t.frames(3);  // 1.5 s
  EXPECT_EQ(t.requests(), 0u);
  t.frame();  // 2 s
  EXPECT_EQ(t.requests(), 1u);
  // Offline: nothing leaves, and the wait still restarts.
  t.shared->online = false;
  t.frames(4);
  EXPECT_EQ(t.requests(), 0u);
  t.shared->online = true;
  t.frames(3);
  EXPECT_EQ(t.requests(), 0u) << "2 s after the dropped attempt";
  t.frame();
  EXPECT_EQ(t.requests(), 1u);
}

}  // namespace
