/*
 * Fixed input tables check how an address is split, which kind of server an offset means and which
 * offset a start picks. The fixture tests then run the whole path: the address comes from
 * ORV_SERVER, server.txt or loopback, choose_world_offset() stores an offset from it, and later
 * server_address() calls add that offset to the port. The offset is shared by the whole process,
 * so the fixture resets it around each test.
 */
#include "net/server_address.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

namespace {

using orv::net::HostPort;

// A port that is missing, malformed or beyond 16 bits gives 44406, yet 0 is kept as a real port.
// In both rows with several colons the whole text stays the host, so "[::1]:80" gets 44406 and not
// 80.
TEST(HostPort, SplitsAtTheLastColonWithTheDefaultPortForAnythingUnusable) {
  struct Case {
    std::string_view text;
    HostPort expected;
  };
  const Case cases[] = {
      {"h", {"h", 44406}},
      {"h:1234", {"h", 1234}},
      {"h:", {"h", 44406}},
      {"h:+", {"h", 44406}},
      {"h:+80", {"h", 80}},
      {"h:99999", {"h", 44406}},
      {"h:-1", {"h", 44406}},
      {"h:0", {"h", 0}},
      {"  h:81  ", {"h", 81}},
      {"::1", {"::1", 44406}},
      {"[::1]:80", {"[::1]:80", 44406}},
      {"", {"", 44406}},
  };
  for (const auto& c : cases) EXPECT_EQ(orv::net::parse_host_port(c.text), c.expected) << c.text;
}

// One rule names the server's kind from the world offset; the front's paths and the reports spell
// it their own way.
TEST(WorldOffset, TheServerKindAndItsWords) {
  using orv::net::ServerKind;
  struct Case {
    std::uint16_t offset;
    ServerKind kind;
    std::string_view tag, name;
  };
  // 999 and 1000 are the two sides of the limit. The two spellings differ only for Playground.
  const Case cases[] = {{0, ServerKind::Playground, "50x", "500x"},
                        {999, ServerKind::Playground, "50x", "500x"},
                        {1000, ServerKind::LowXp, "1x", "1x"},
                        {2000, ServerKind::LowXp, "1x", "1x"}};
  for (const Case& c : cases) {
    EXPECT_EQ(orv::net::server_kind(c.offset), c.kind) << c.offset;
    EXPECT_EQ(orv::net::front_tag(c.kind), c.tag);
    EXPECT_EQ(orv::net::report_name(c.kind), c.name);
  }
}

TEST(WorldOffset, StartupChoiceByHostAndOrvWorld) {
  struct Case {
    std::string_view host;
    std::optional<std::string_view> orv_world;
    std::uint16_t expected;
  };
  // A usable orv_world wins over the host; otherwise the host decides. So "70000", too big for 16
  // bits, gives 1000 for game.example but 0 for 127.0.0.1. Spaces are not trimmed here: " 5" is
  // unusable.
  const Case cases[] = {
      {"127.0.0.1", std::nullopt, 0},
      {"localhost", std::nullopt, 0},
      {"10.0.2.2", std::nullopt, 0},
      {"LOCALHOST", std::nullopt, 1000},  // letter case matters
      {"game.example", std::nullopt, 1000},
      {"game.example", "0", 0},
      {"game.example", "+7", 7},
      {"game.example", "65535", 65535},
      {"game.example", "70000", 1000},
      {"game.example", "-3", 1000},
      {"game.example", "", 1000},
      {"game.example", "+", 1000},
      {"game.example", " 5", 1000},
      {"127.0.0.1", "70000", 0},
      {"127.0.0.1", "12", 12},
  };
  for (const auto& c : cases)
    EXPECT_EQ(orv::net::startup_world_offset(c.host, c.orv_world), c.expected)
        << c.host << " " << (c.orv_world ? *c.orv_world : "(unset)");
}

class ServerAddress : public ::testing::Test {
 protected:
  // Variables set on the developer's machine must not decide the result, and XDG_DATA_HOME moves
  // the search for server.txt into the temporary folder.
  void SetUp() override {
    env.set("XDG_DATA_HOME", home.path().string()).unset("ORV_SERVER").unset("ORV_WORLD");
    env.unset("ORV_BUNDLE_DATA").unset("ORV_READS");
    orv::net::set_world_offset(0);
  }
  void TearDown() override { orv::net::set_world_offset(0); }
  std::filesystem::path user() const { return home.path() / "orv-client"; }

  orv::test::TempDir home;
  orv::test::ScopedEnv env;
};

TEST_F(ServerAddress, FallsBackToLoopbackAndStaysLocal) {
  EXPECT_EQ(orv::net::server_address(), "127.0.0.1");
  orv::net::choose_world_offset();
  EXPECT_EQ(orv::net::world_offset(), 0);
  EXPECT_EQ(orv::net::parse_host_port(orv::net::server_address()).port, 44406);
}

TEST_F(ServerAddress, OrvServerIsUsedAsItIsAndARemoteHostGetsWorld1000) {
  env.set("ORV_SERVER", " game.example ");
  EXPECT_EQ(orv::net::server_address(), " game.example ");
  env.set("ORV_SERVER", "");
  EXPECT_EQ(orv::net::server_address(), "");

  env.set("ORV_SERVER", "game.example");
  orv::net::choose_world_offset();
  EXPECT_EQ(orv::net::world_offset(), 1000);
  EXPECT_EQ(orv::net::server_address(), "game.example:45406");
  env.set("ORV_SERVER", "game.example:1234");
  EXPECT_EQ(orv::net::server_address(), "game.example:2234");
  // 65000 + 1000 = 66000, and 66000 - 65536 = 464.
  env.set("ORV_SERVER", "game.example:65000");
  EXPECT_EQ(orv::net::server_address(), "game.example:464");  // wraps in 16 bits

  env.set("ORV_WORLD", "0");
  orv::net::choose_world_offset();
  EXPECT_EQ(orv::net::world_offset(), 0);
  EXPECT_EQ(orv::net::server_address(), "game.example:65000");
}

TEST_F(ServerAddress, ServerTxtFirstLineOnlyAnyLetterCase) {
  home.write("orv-client/SERVER.TXT", "  game.example:50000 \r\nignored\n");
  EXPECT_EQ(orv::net::read_server_txt(user()), "game.example:50000");
  EXPECT_EQ(orv::net::server_address(), "game.example:50000");

  // A blank first line means no address; the search does not go on to the host below it.
  home.write("blank/server.txt", "   \nhost.later:1\n");
  EXPECT_EQ(orv::net::read_server_txt(home.path() / "blank"), std::nullopt);
  // The byte e9 followed by a full stop is not valid UTF-8.
  home.write("latin1/server.txt", "caf\xe9.example\n");
  EXPECT_EQ(orv::net::read_server_txt(home.path() / "latin1"), std::nullopt);
  EXPECT_EQ(orv::net::read_server_txt(home.path() / "none"), std::nullopt);
}

}  // namespace
