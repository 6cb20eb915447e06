/*
 * Checks how the pack sources and the web front's address are picked from switches, the game
 * server's address and the kind of build. The pack source and local front cases hand their inputs
 * over as arguments, while the front base case sets ORV_FRONT and ORV_SERVER through a ScopedEnv.
 * The order of the pack sources is part of what is checked, since fetching tries them in turn.
 */
#include "web/front.hpp"

#include "settings/trust_switches.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using orv::shell::PackSource;

TEST(PackSources, SwitchesReplaceTheBuiltInSources) {
  // The switch is split at commas, blanks around an entry go, and the blank middle entry is
  // dropped. A "hash:" prefix is cut off and marks its source content addressed. The front "x"
  // plays no part once this switch is set.
  EXPECT_EQ(orv::web::pack_sources_for(std::string(" hash:https://a/p , ,http://b/p"), std::string("x"), "base:1"),
            (std::vector<PackSource>{{"https://a/p", true}, {"http://b/p", false}}));
  EXPECT_EQ(orv::web::pack_sources_for(std::nullopt, std::string("f:9"), "f:9"),
            (std::vector<PackSource>{{"http://f:9/pack", false}}));
  EXPECT_TRUE(orv::web::pack_sources_for(std::string(""), std::nullopt, "b").empty());
}

TEST(PackSources, BuiltInSourcesPutTheContentAddressedPacksFirst) {
  auto sources = orv::web::pack_sources_for(std::nullopt, std::nullopt, "game.example:44480");
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_TRUE(sources[0].content_addressed);
  // rfind with position 0 looks at the start alone, so 0 means the address begins with https.
  EXPECT_EQ(sources[0].address.rfind("https://", 0), 0u);
  EXPECT_EQ(sources[1].address.rfind("https://", 0), 0u);
  EXPECT_NE(sources[1].address.find("/front/pack"), std::string::npos);
  EXPECT_EQ(sources[2], (PackSource{"http://game.example:44480/pack", false}));
}

TEST(FrontBase, FrontSwitchElseTheGameServersHostOnPort44480) {
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes ORV_FRONT only for this computer";
  orv::test::ScopedEnv env;
  env.set("ORV_FRONT", "front.example:8080");
  EXPECT_EQ(orv::web::front_http_base(), "front.example:8080");
  env.unset("ORV_FRONT").set("ORV_SERVER", "game.example:55901");
  EXPECT_EQ(orv::web::front_http_base(), "game.example:44480");
}

TEST(FrontBase, APlayersBuildTakesOnlyALocalFrontForALocalServer) {
  const struct {
    const char* front;
    const char* game_host;
    bool taken;
  } cases[] = {
      {"127.0.0.1:9", "127.0.0.1", true},         // the demo's local front
      {"[::1]:9", "localhost", true},
      {"127.0.0.1:9", "203.0.113.5", false},      // a local listener must not take a remote server's requests
      {"front.example:80", "127.0.0.1", false},
      {"10.0.2.2:9", "10.0.2.2", false},
      {"127.0.0.1:9@0.0.0.0", "127.0.0.1", false},  // the transport would connect to 0.0.0.0
      {"::1", "localhost", true},                   // a bare IPv6 literal
  };
  for (const auto& c : cases) {
    // Only the last argument differs between the two calls: true hands back each front unchanged,
    // even those the false call refuses.
    EXPECT_EQ(orv::web::orv_front_taken(std::string(c.front), c.game_host, false).has_value(), c.taken) << c.front;
    EXPECT_EQ(orv::web::orv_front_taken(std::string(c.front), c.game_host, true), c.front) << "a developer's build";
  }
}

}  // namespace
