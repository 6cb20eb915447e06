// The self-update on the real program, against a test update source on this computer (file
// addresses, a manifest signed by a key the test makes): a manifest signed by another key, a part
// whose content is not the manifest's and a cut part each leave the notice up with its reason and
// nothing installed; Retry with a sound release installs it beside the running copy and restarts
// into it, and its session line goes to the web front on the way out; the next start of the old
// installation hands over to the new release with its arguments.
#include "scripted_world.hpp"
#include "test_web.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

namespace update_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

::testing::AssertionResult tool(std::vector<std::string> args) {
  std::vector<std::string> argv{orv::net::testing::python(),
                                orv::net::testing::source_dir() + "/tools/test-update/make_release.py"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto run = orv::net::testing::run_program(argv);
  if (run.exit_code != 0) return ::testing::AssertionFailure() << run.err;
  return ::testing::AssertionSuccess();
}

// The centre of the notice's button `label` from the client's "update: window" line.
std::optional<std::pair<int, int>> button_at(const std::string& log, const std::string& label) {
  std::smatch m;
  const std::regex pattern(label + " at ([0-9]+),([0-9]+)");
  std::string::const_iterator from = log.begin();
  std::optional<std::pair<int, int>> last;
  while (std::regex_search(from, log.end(), m, pattern)) {
    last = std::pair{std::stoi(m[1]), std::stoi(m[2])};
    from = m[0].second;
  }
  return last;
}

TEST(SelfUpdate, FaultsKeepTheOldReleaseThenRetryInstallsAndTheNextStartHandsOver) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "update", false));
  // The installation the player started: the program beside Resources with the data and a
  // manifest of release 5.
  const fs::path install = w.home / "install";
  fs::create_directories(install / "Resources");
  fs::create_directory_symlink(w.data, install / "Resources" / "Data");
  std::ofstream(install / "Resources" / "manifest.txt") << "release 5\n";
  std::error_code ec;
  fs::create_hard_link(ORV_CLIENT_PATH, install / "tarnvale", ec);
  if (ec) fs::copy_file(ORV_CLIENT_PATH, install / "tarnvale");

  // Release 6: a program that notes how it was started.
  const fs::path release = w.home / "release";
  fs::create_directories(release / "share");
  std::ofstream(release / "tarnvale") << "#!/bin/sh\n"
                                         "printf 'started by %s with' \"${ORV_ORIGIN:-the restart}\" >> \"$HOME/started.txt\"\n"
                                         "for a in \"$@\"; do printf ' [%s]' \"$a\" >> \"$HOME/started.txt\"; done\n"
                                         "echo >> \"$HOME/started.txt\"\n";
  std::ofstream(release / "share" / "notes.txt") << std::string(20000, 'x');
  const fs::path source = w.home / "source", key = w.home / "key", stranger = w.home / "stranger";
  ASSERT_TRUE(tool({"--new-key", key.string()}));
  ASSERT_TRUE(tool({"--new-key", stranger.string()}));
  auto publish = [&](const fs::path& signer, std::vector<std::string> extra) {
    fs::remove_all(source);
    std::vector<std::string> args{"--key", signer.string(), "--out", source.string(), "--release", "6",
                                  "--build", "1898", "--files", release.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return tool(args);
  };
  ASSERT_TRUE(publish(stranger, {}));

  // The session telemetry rides along: its final line goes to the test front as the client ends.
  std::ofstream(w.home / "answers.json") << R"({"POST /telemetry": [200, "ok"]})";
  auto web = orv::e2e::TestWeb::start(w.home, {"--plain"});
  ASSERT_TRUE(web);
  auto env = orv::e2e::world_client_env(w.home, w.data, "127.0.0.1:1",
                                        {{"ORV_FRONT", "127.0.0.1:" + std::to_string(web->port)},
                                         {"ORV_TELEMETRY", ""},
                                         {"ORV_UPDATE", "file://" + source.string()},
                                         {"ORV_UPDATE_SIGNER", read(key.string() + ".pub")},
                                         {"ORV_INPUT_FILE", w.input.string()},
                                         {"ORV_SHOTS", w.shots.string()}});
  // No account: the client stays at the login screen, where the notice holds it.
  std::erase_if(env, [](const auto& v) { return v.first == "ORV_USER" || v.first == "ORV_PASS" || v.first == "ORV_CHAR"; });
  engine::os::SpawnOptions spawn;
  spawn.kill_on_drop = true;
  spawn.in = engine::os::Stdio::null;
  spawn.err = engine::os::Stdio::pipe;
  spawn.extra_env = env;
  auto child = engine::os::spawn({(install / "tarnvale").string()}, spawn);
  ASSERT_TRUE(child.ok()) << child.error;
  w.child = std::move(*child.value);
  w.client.fd = w.child->stderr_fd();

  const fs::path user = w.home / "user" / "orv-client";
  ASSERT_TRUE(orv::e2e::printed(w, "update: failed: the manifest's signature is wrong (Could not verify signature.)"));
  ASSERT_TRUE(orv::e2e::printed(w, "update: window \"Couldn't update Tarnvale\" with Retry at"));
  ASSERT_TRUE(orv::e2e::printed(w, "update: the login's form hidden under the window"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "update-notice"));
  orv::e2e::keep_picture(w.shots / "update-notice.png", "update-notice.png");
  EXPECT_FALSE(fs::exists(user / "app"));

  // Retry against a part whose bytes differ from the manifest's, then a part cut short.
  const struct {
    const char* option;
    const char* line;
  } faults[] = {{"--wrong", "update: failed: share/notes.txt came damaged"},
                {"--cut", "update: failed: share/notes.txt: "}};
  for (const auto& fault : faults) {
    ASSERT_TRUE(publish(key, {fault.option, "share/notes.txt"}));
    auto retry = button_at(w.client.log, "Retry");
    ASSERT_TRUE(retry);
    orv::e2e::click_at(w, retry->first, retry->second);
    ASSERT_TRUE(orv::e2e::printed(w, fault.line));
    EXPECT_FALSE(fs::exists(user / "app")) << fault.option;
    EXPECT_EQ(read(install / "Resources" / "manifest.txt"), "release 5\n");
  }

  // A sound release: installed beside the running copy, then the client restarts into it.
  ASSERT_TRUE(publish(key, {}));
  auto retry = button_at(w.client.log, "Retry");
  ASSERT_TRUE(retry);
  orv::e2e::click_at(w, retry->first, retry->second);
  ASSERT_TRUE(orv::e2e::printed(w, "update: release 6 installed in " + user.string() + "/app"));
  ASSERT_TRUE(orv::e2e::printed(w, "update: restarting into the new version"));
  auto status = w.child->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text();
  EXPECT_EQ(read(user / "app" / "share" / "notes.txt"), std::string(20000, 'x'));
  EXPECT_EQ(fs::read_symlink(user / "app" / "Resources" / "Data"), fs::canonical(w.data));
  EXPECT_FALSE(fs::exists(user / "app.parts"));
  EXPECT_EQ(web->requests_with("final=1"), 1u) << w.client.log;
  EXPECT_EQ(web->requests_with(R"(\tgpu=llvmpipe)"), 1u) << "the line names the graphics card the renderer chose";
  EXPECT_TRUE(orv::e2e::printed(w, "telemetry: session line sent"));
  EXPECT_FALSE(fs::exists(user / "telemetry.txt"));
  for (int i = 0; i < 100 && !fs::exists(w.home / "started.txt"); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(read(w.home / "started.txt"), "started by the restart with\n");

  // The next start of the old installation hands over at once, arguments and all.
  fs::remove(w.home / "started.txt");
  engine::os::SpawnOptions again;
  again.kill_on_drop = true;
  again.err = engine::os::Stdio::pipe;
  again.extra_env = env;
  auto second = engine::os::spawn({(install / "tarnvale").string(), "--alpha", "two words"}, again);
  ASSERT_TRUE(second.ok());
  orv::e2e::ClientOutput out{second.value->stderr_fd(), {}};
  EXPECT_TRUE(out.wait_line("update: handing over to release 6 in " + user.string() + "/app", 60s)) << out.log;
  auto ended = second.value->wait();
  ASSERT_TRUE(ended.ok());
  EXPECT_TRUE(ended.value->success());
  EXPECT_EQ(read(w.home / "started.txt"), "started by " + w.home.string() + " with [--alpha] [two words]\n");

  // The download screen, from the test switch's stand-in download (a copy without an
  // installation: no hand-over, no update source).
  std::erase_if(env, [](const auto& v) { return v.first == "ORV_UPDATE" || v.first == "ORV_TELEMETRY"; });
  env.push_back({"ORV_FAKE_UPDATE", "40,60"});
  orv::e2e::ScriptedWorld d;
  d.home = w.home;
  d.input = w.input;
  spawn.extra_env = env;
  auto third = engine::os::spawn({ORV_CLIENT_PATH}, spawn);
  ASSERT_TRUE(third.ok());
  d.child = std::move(*third.value);
  d.client.fd = d.child->stderr_fd();
  ASSERT_TRUE(orv::e2e::printed(d, "update: holding the login for the download (40 MB)"));
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(orv::e2e::take_shot(d, "update-download"));
  orv::e2e::keep_picture(w.shots / "update-download.png", "update-download.png");
  auto shot = orv::e2e::read_picture(w.shots / "update-download.png");
  ASSERT_TRUE(shot);
  // The bar's fill has started at its left end (gold where the fixtures have no bar picture).
  const std::uint8_t* px = &shot->pixels[(static_cast<std::size_t>(437) * shot->width + 166) * 4];
  EXPECT_GT(px[0], 150);
  EXPECT_GT(px[0], px[2] + 60);
  EXPECT_TRUE(orv::e2e::stops_cleanly(d));
  fs::remove_all(w.home);
}

}  // namespace update_e2e
