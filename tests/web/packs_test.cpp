// Pack files: the index and the wanted list, and fetching from the ordered sources with their
// fall-through, the content-hash check and the minute a refused source is passed over.
#include "web/packs.hpp"

#include "engine/crypto/crypto.hpp"
#include "engine/http/test_server.hpp"
#include "engine/net/socket.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace orv;

TEST(PackIndex, FoldersExpandThroughTheIndexAndFilesTakeTheirHash) {
  const auto index = web::parse_pack_index("maps/a.bin\th1 \r\nmaps/b.bin\th2\nno tab here\nextra.bin\th3\n");
  ASSERT_EQ(index.size(), 3u);
  using Wanted = std::vector<std::pair<std::string, std::optional<std::string>>>;
  EXPECT_EQ(web::expand_wanted("maps/,extra.bin,other.bin", index),
            (Wanted{{"maps/a.bin", "h1"}, {"maps/b.bin", "h2"}, {"extra.bin", "h3"}, {"other.bin", std::nullopt}}));
  EXPECT_EQ(web::expand_wanted("x.bin,", {}), (Wanted{{"x.bin", std::nullopt}, {"", std::nullopt}}));
  EXPECT_EQ(web::url_path_escape("maps/x y.bin"), "maps/x%20y.bin");
}

// A content-addressed source is asked for the hash as it came, and the bytes must still match
// it. (It runs before the test below, whose refused source rests at the first place for a minute.)
TEST(PackGet, AHashIsAskedForAsItCameAndTheBytesMustMatchIt) {
  std::mutex mutex;
  std::vector<std::string> asked;
  ::TestServer here([&](const SeenRequest& r) {
    std::lock_guard lock(mutex);
    asked.push_back(r.path);
    return http_reply(200, "not the content of abc");
  });
  const std::vector<shell::PackSource> hashed{{here.url("/c"), true}};
  const web::PackFile got = web::pack_get(hashed, "maps/a.bin", std::string("abc"), {});
  EXPECT_FALSE(got.bytes);
  EXPECT_EQ(got.error, here.url("/c/h/abc") + ": the content does not match its hash");
  EXPECT_EQ(web::url_path_escape("a~b/c d"), "a%7Eb/c%20d");
  std::lock_guard lock(mutex);
  EXPECT_EQ(asked, std::vector<std::string>{"/c/h/abc"});
}

TEST(PackGet, FallsThroughShortOrForgedFilesAndPassesOverARefusedSource) {
  const std::string good = "the real pack";
  std::string digest;
  for (std::uint8_t b : engine::crypto::sha256(good)) digest += fmt::format("{:02x}", b);
  std::mutex mutex;
  std::vector<std::string> asked;
  ::TestServer forged([&](const SeenRequest& r) {
    std::lock_guard lock(mutex);
    asked.push_back("forged " + r.path);
    return http_reply(200, "not the pack");
  });
  ::TestServer short_one([&](const SeenRequest& r) {
    std::lock_guard lock(mutex);
    asked.push_back("short " + r.path);
    return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(60, 'x'), false, true};
  });
  ::TestServer plain([&](const SeenRequest& r) {
    std::lock_guard lock(mutex);
    asked.push_back("plain " + r.path);
    return http_reply(200, good);
  });
  const std::vector<shell::PackSource> sources{{forged.url("/p"), true}, {short_one.url("/p"), false}, {plain.url("/p"), false}};

  std::vector<std::uint64_t> progress;
  web::PackFile got = web::pack_get(sources, "maps/x y.bin", digest, [&](std::uint64_t n) { progress.push_back(n); });
  ASSERT_TRUE(got.bytes) << got.error;
  EXPECT_EQ(*got.bytes, good);
  EXPECT_NE(std::ranges::find(progress, 60u), progress.end()) << "the cut body's bytes were counted";
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), good.size()) << "the running count of the try that delivered";
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(asked, (std::vector<std::string>{"forged /p/h/" + digest, "short /p/maps/x%20y.bin", "plain /p/maps/x%20y.bin"}));
  }
  got = web::pack_get(sources, "f.bin", std::string(64, '0'), {});
  EXPECT_FALSE(got.bytes) << "no source has the content that hash names";
  EXPECT_NE(got.error.find(short_one.url("/p/f.bin") + ": 200, 60 of Some(100) bytes;"), std::string::npos)
      << "a cut body: the next source, and asked again: " << got.error;
  EXPECT_NE(got.error.find("the content does not match its hash"), std::string::npos) << got.error;

  // A body without an announced length that breaks off is no file, whatever arrived of it.
  ::TestServer broken([&](const SeenRequest&) {
    return Reply{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", false, true};
  });
  const std::vector<shell::PackSource> unannounced{{broken.url("/p"), false}, {plain.url("/p"), false}};
  got = web::pack_get(unannounced, "g.bin", std::nullopt, {});
  ASSERT_TRUE(got.bytes) << got.error;
  EXPECT_EQ(*got.bytes, good) << "the next source's whole file";

  // A source that refuses the connection is not asked again within the minute.
  std::uint16_t closed_port = 0;
  {
    auto l = engine::net::listen_loopback();
    closed_port = l->port;
  }
  const std::vector<shell::PackSource> gone{{"http://127.0.0.1:" + std::to_string(closed_port), false}};
  EXPECT_FALSE(web::pack_get(gone, "a.bin", std::nullopt, {}).bytes);
  EXPECT_EQ(web::pack_get(gone, "b.bin", std::nullopt, {}).error, "every place passed over for a minute");
}

// The test download as ORV_PACK_GET starts it: a folder piece fetches the index, then every
// indexed file under the folder with its hash, then the single file; the job counts them.
TEST(PackJob, AFolderPieceFetchesTheIndexAndEveryFileUnderIt) {
  const auto hex = [](std::string_view bytes) {
    std::string out;
    for (std::uint8_t b : engine::crypto::sha256(bytes)) out += fmt::format("{:02x}", b);
    return out;
  };
  const std::map<std::string, std::string> files{{"maps/a.bin", "first map"}, {"maps/b b.bin", "second map"}, {"extra.bin", "extra"}};
  std::string index = "other/c.bin\t" + hex("c") + "\n";
  for (const auto& [name, bytes] : files) index += name + "\t" + hex(bytes) + "\r\n";
  std::mutex mutex;
  std::vector<std::string> asked;
  ::TestServer server([&](const SeenRequest& r) {
    std::lock_guard lock(mutex);
    asked.push_back(r.path);
    if (r.path == "/p/files.txt") return http_reply(200, index);
    for (const auto& [name, bytes] : files)
      if (r.path == "/p/" + web::url_path_escape(name) || r.path == "/h/h/" + hex(bytes)) return http_reply(200, bytes);
    return http_reply(404, "");
  });
  // The content-addressed source first: the index (no hash) skips it; the files may come from
  // either, as the first source's minute of rest allows.
  test::ScopedEnv env;
  env.set("ORV_PACK", "hash:" + server.url("/h") + "," + server.url("/p"));
  test::LogCapture log;
  web::pack_job("maps/,extra.bin", {});

  std::lock_guard lock(mutex);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), "/p/files.txt") << "the index first";
  for (const auto& [name, bytes] : files)
    EXPECT_EQ(std::ranges::count(asked, "/p/" + web::url_path_escape(name)) + std::ranges::count(asked, "/h/h/" + hex(bytes)), 1)
        << name;
  EXPECT_EQ(std::ranges::count(asked, "/p/other/c.bin"), 0) << "outside the folder";
  EXPECT_EQ(log.count("web: pack get: 3 of 3 files"), 1);
}

// The index is asked of every source in turn, plain HTTP from another computer too: 0.0.0.0 is
// another computer by the rule, and the transport's own failure to reach it shows it was asked.
// (The content-addressed first source is passed over without a hash; the second place rests for
// a minute after, so this test comes last.)
TEST(PackJob, TheIndexIsAskedOfAPlainSourceOnAnotherComputer) {
  const std::vector<shell::PackSource> sources{{"http://0.0.0.0:9/h", true}, {"http://0.0.0.0:9/p", false}};
  test::LogCapture log;
  web::pack_job_from(sources, "maps/", {});
  EXPECT_EQ(log.count("web: pack files.txt from nowhere: http://0.0.0.0:9/p/files.txt: "), 1);
  EXPECT_EQ(log.count("not trusted"), 0);
  EXPECT_EQ(log.count("web: pack get: 0 of 0 files"), 1) << "no index, no file under the folder";
}

}  // namespace
