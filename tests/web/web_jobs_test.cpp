// The one-shot jobs other subsystems start: what each asks the front and the one message it sends.
#include "web/web_jobs.hpp"

#include "engine/http/test_server.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

using namespace orv;

// The tests call the jobs directly on their own thread, so a job's message is in the channel when
// the call returns and try_recv() needs no wait. The handler records paths under the mutex; front
// is declared last and so destroyed first, before the members the handler uses.
struct Jobs : ::testing::Test {
  orv::test::ScopedEnv env;
  std::mutex mutex;
  std::vector<std::string> paths;
  Reply answer = http_reply(200, "npc\tClerk\t10\t20\n");
  ::TestServer front{[this](const SeenRequest& r) {
    std::lock_guard lock(mutex);
    paths.push_back(r.path);
    return answer;
  }};
  // ORV_FRONT is given as host and port, so the seven characters of the scheme are cut from the
  // server's address.
  void SetUp() override { env.set("ORV_FRONT", front.url("").substr(std::string("http://").size())); }
  std::vector<std::string> asked() {
    std::lock_guard lock(mutex);
    return paths;
  }
};

TEST_F(Jobs, NpcListSendsTheAnswerOrWhyNotWithTheMap) {
  auto [tx, rx] = engine::channel<web::NpcListReply>();
  web::npc_list_job(tx, 7, 1002);
  auto got = rx.try_recv();
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(got->map, 7);
  EXPECT_EQ(got->result.text, "npc\tClerk\t10\t20\n");
  EXPECT_EQ(asked(), std::vector<std::string>{"/npcs?map=7&world=1002"});

  answer = http_reply(404, "no such map");
  web::npc_list_job(tx, 8, 0);
  got = rx.try_recv();
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(got->map, 8);
  // A failed status leaves text empty and puts HTTP and the number in error; the body, no such
  // map, is not passed on. The map number comes with it all the same.
  EXPECT_FALSE(got->result.text);
  EXPECT_EQ(got->result.error, "HTTP 404");
}

TEST_F(Jobs, NpcListWithNoFrontSendsTheRequestError) {
  env.set("ORV_FRONT", "127.0.0.1:1");
  auto [tx, rx] = engine::channel<web::NpcListReply>();
  web::npc_list_job(tx, 3, 0);
  auto got = rx.try_recv();
  ASSERT_TRUE(got.ok());
  EXPECT_FALSE(got->result.text);
  EXPECT_EQ(got->result.error, "no front service");
}

TEST_F(Jobs, AJobWhoseReceiverIsGoneEndsQuietly) {
  auto [tx, rx] = engine::channel<web::NpcListReply>();
  { auto gone = std::move(rx); }
  // The receiver was moved into the inner block and destroyed at its end, so the send finds none.
  // The request is still made, which the count of one shows.
  web::npc_list_job(tx, 1, 0);
  EXPECT_EQ(asked().size(), 1u);
}

TEST_F(Jobs, ShopReadsItsCatalogueFileElseAsksTheFront) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orv-shop-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // Each stream is a temporary, closed at the end of its statement, so the text is written out
    // before shop_catalogue() reads it.
    std::ofstream(dir / "good.txt") << "catalogue v1\n";
    std::ofstream(dir / "bad.txt") << "caf\xe9\n";  // not UTF-8
  }
  answer = http_reply(200, "from the front");
  struct Case {
    std::optional<std::string> file;
    std::optional<std::string> text;
    std::size_t requests;
  };
  const Case cases[] = {
      {(dir / "good.txt").string(), "catalogue v1\n", 0},
      {(dir / "missing.txt").string(), "from the front", 1},
      {(dir / "bad.txt").string(), "from the front", 1},
      {std::nullopt, "from the front", 1},
  };
  for (const Case& c : cases) {
    // The list of paths grows over all cases, so the requests of one case are the difference
    // between two counts.
    const std::size_t before = asked().size();
    EXPECT_EQ(web::shop_catalogue(c.file).text, c.text) << c.file.value_or("none");
    EXPECT_EQ(asked().size() - before, c.requests) << c.file.value_or("none");
  }
  EXPECT_EQ(asked().back(), "/shop");

  answer = http_reply(503, "down");
  EXPECT_EQ(web::shop_catalogue(std::nullopt).error, "HTTP 503");
  std::filesystem::remove_all(dir);
}

TEST(PlatformBuild, ReadsTheKeysBuildAndItsOwnSizeOnly) {
  // The windows size comes before its build and is still found, so the order of the lines does not
  // matter.
  const std::string version = "windows-size\t5000\nwindows\t41\nandroid\t17\nandroid-size\t900\nlinux\t12\nlinux-size\t77\n";
  struct Case {
    const char* key;
    std::optional<web::PlatformBuild> want;
  };
  const Case cases[] = {
      {"windows", web::PlatformBuild{41, 5000}},
      {"android", web::PlatformBuild{17, 900}},
      {"linux", web::PlatformBuild{12, 0}},  // only windows and android have a size
      {"mac", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(web::platform_build_of(version, c.key), c.want) << c.key;
  // A size that is no number counts as 0 and does not spoil the build.
  EXPECT_EQ(web::platform_build_of("windows\t9\nwindows-size\tbig\n", "windows"), (web::PlatformBuild{9, 0}));
  // The word must be followed by a tab: a blank after it makes no build line, nor no size line.
  EXPECT_EQ(web::platform_build_of("android 1950\nandroid-size 9000000\nandroid\t1900\nandroid-size\t2500001\n", "android"),
            (web::PlatformBuild{1900, 2500001}));
  EXPECT_EQ(web::platform_build_of("android 1950\n", "android"), std::nullopt);
}

TEST_F(Jobs, PlatformBuildReadsAnyStatusAndSendsNothingWithoutTheKey) {
  auto [tx, rx] = engine::channel<web::PlatformBuild>();
  answer = http_reply(500, "android\t3\n");
  web::platform_build_job(tx, "android");
  auto got = rx.try_recv();
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(*got, (web::PlatformBuild{3, 0}));
  EXPECT_EQ(asked().back(), "/version");
  // The answer still names android alone, so for windows there is no build and the channel stays
  // empty.
  web::platform_build_job(tx, "windows");
  EXPECT_FALSE(rx.try_recv().ok());
}

TEST_F(Jobs, MarketJobsSendEachAnswerThatCameWithItsKind) {
  auto [tx, rx] = engine::channel<web::MarketReply>();
  answer = http_reply(503, "busy");
  // One call makes two requests when a name is given: the market first, as kind 0, then that
  // name's stall, as kind 1, with the blank in the name sent as %20.
  web::market_job(tx, std::string("Ivo Bo"), "50x");
  auto got = rx.try_recv();
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(got->kind, 0);
  EXPECT_EQ(got->status, 503) << "any status goes to the market";
  EXPECT_EQ(got->text, "busy");
  got = rx.try_recv();
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(got->kind, 1);
  EXPECT_EQ(asked(), (std::vector<std::string>{"/market", "/stall/50x/Ivo%20Bo"}));

  web::market_job(tx, std::nullopt, "1x");
  ASSERT_TRUE(rx.try_recv().ok());
  EXPECT_FALSE(rx.try_recv().ok()) << "no name, no showcase of the hero";

  answer = http_reply(200, "{}");
  web::market_item_job(tx, 14, 13, "1x");
  got = rx.try_recv();
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(got->kind, 2);
  EXPECT_EQ(got->group, 14);
  EXPECT_EQ(got->index, 13);
  // Group 14 and index 13 are joined as 14-13 in the path, and the server goes into the query.
  EXPECT_EQ(asked().back(), "/market/v2/item/14-13?server=1x");

  env.set("ORV_FRONT", "127.0.0.1:1");
  web::market_job(tx, std::string("Ivo"), "1x");
  EXPECT_FALSE(rx.try_recv().ok()) << "a request that got no answer sends nothing";
}

}  // namespace
