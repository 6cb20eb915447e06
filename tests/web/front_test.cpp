#include "web/front.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

namespace {

using orv::shell::PackSource;

TEST(PackSources, SwitchesReplaceTheBuiltInSources) {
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
  EXPECT_EQ(sources[0].address.rfind("https://", 0), 0u);
  EXPECT_EQ(sources[1].address.rfind("https://", 0), 0u);
  EXPECT_NE(sources[1].address.find("/front/pack"), std::string::npos);
  EXPECT_EQ(sources[2], (PackSource{"http://game.example:44480/pack", false}));
}

TEST(FrontBase, FrontSwitchElseTheGameServersHostOnPort44480) {
  orv::test::ScopedEnv env;
  env.set("ORV_FRONT", "front.example:8080");
  EXPECT_EQ(orv::web::front_http_base(), "front.example:8080");
  env.unset("ORV_FRONT").set("ORV_SERVER", "game.example:55901");
  EXPECT_EQ(orv::web::front_http_base(), "game.example:44480");
}

}  // namespace
