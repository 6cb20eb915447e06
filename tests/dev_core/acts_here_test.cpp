// The gate of the switches that act for the player: only while the game server is this computer,
// by the session's host when there is one, else by the configured address; a refusal is named once.
#include "dev_core/acts_here.hpp"
#include "engine/core/world.hpp"
#include "net/server.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"
#include "support/recording_session.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orv;

TEST(ActsHere, OnlyAgainstAServerOnThisComputer) {
  test::ScopedEnv env;
  test::LogCapture log;
  engine::World world;
  env.set("ORV_SERVER", "127.0.0.1:44406");
  EXPECT_TRUE(dev::acts_here(world, "ORV_TEST_A")) << "no session yet: the configured address";
  env.set("ORV_SERVER", "10.0.2.2:44406");
  EXPECT_FALSE(dev::acts_here(world, "ORV_TEST_A")) << "10.0.2.2 may be another machine";

  engine::Receiver<net::Packet> sent;
  std::shared_ptr<net::SessionShared> session;
  world.insert_resource(test_support::recording_server(sent, session));
  world.resource_mut<net::Server>().state->host = "[::1]";
  EXPECT_TRUE(dev::acts_here(world, "ORV_TEST_B")) << "the session's host decides once there is one";
  for (const char* host : {"192.168.1.5", "game.example.net", "localhost.example.net"}) {
    world.resource_mut<net::Server>().state->host = host;
    EXPECT_FALSE(dev::acts_here(world, "ORV_TEST_B")) << host;
  }
  EXPECT_EQ(log.count("dev: ORV_TEST_A refused: the game server 10.0.2.2 is not this computer"), 1);
  EXPECT_EQ(log.count("dev: ORV_TEST_B refused: the game server 192.168.1.5 is not this computer"), 1);
  EXPECT_EQ(log.count("ORV_TEST_B refused"), 1) << "one line for a switch, however often it is asked";
}

}  // namespace
