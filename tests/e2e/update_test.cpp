// The self-update on the real program, against a test update source on this computer (file
// addresses, a manifest signed by a key the test makes): while the check waits for the manifest
// the showcase shows the start-up status line, its bar and a tip; a manifest signed by another
// key, a part whose content is not the manifest's and a cut part each leave the notice up with
// its reason and nothing installed; Retry with a sound release installs it beside the running copy and restarts
// into it, and its session line goes to the web front on the way out; the next start of the old
// installation hands over to the new release with its arguments. A stand-in download shows over
// the showcase, and once the showcase is gone, on the loading picture. The bars are drawn with the
// demo's pictures; the notice's buttons lack their face picture and are its plain buttons. On a
// phone's small canvas the notice's buttons, with their pictures, grow with its box.
#include "scripted_world.hpp"
#include "settings/trust_switches.hpp"
#include "test_web.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

// One pixel of a picture: red, green, blue.
const std::uint8_t* pixel(const engine::ImageData& image, int x, int y) {
  return &image.pixels[(static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4];
}

// The bar's fill (the demo's picture): gold.
bool gold(const std::uint8_t* p) { return p[0] > 150 && p[0] > p[2] + 60; }

// Pixels of a band of rows that are light (text), within x0..x1.
int light_pixels(const engine::ImageData& image, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += pixel(image, x, y)[0] > 150 && pixel(image, x, y)[1] > 140;
  return n;
}

// The share of a box's pixels that show something brighter than the dark clear colour.
float lit_share(const engine::ImageData& image, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += pixel(image, x, y)[0] + pixel(image, x, y)[1] + pixel(image, x, y)[2] > 120;
  return static_cast<float>(n) / static_cast<float>((x1 - x0) * (y1 - y0));
}

// Where a bar stands: a point its fill has reached, one it has not yet reached, and its
// caption's band.
struct BarSpot {
  int filled_x, empty_x, y;
  int caption_x0, caption_x1, caption_y0, caption_y1;
};
constexpr BarSpot kShowcaseBar{166, 470, 437, 80, 560, 406, 420};
// The loading screen's bar: the frame at 9 % to 91 % across, 90 % down, the caption above.
constexpr BarSpot kLoadingBar{62, 570, 438, 58, 582, 412, 430};

::testing::AssertionResult bar_drawn(const engine::ImageData& image, const BarSpot& bar) {
  if (!gold(pixel(image, bar.filled_x, bar.y))) return ::testing::AssertionFailure() << "the fill has not started";
  if (gold(pixel(image, bar.empty_x, bar.y))) return ::testing::AssertionFailure() << "the fill is already at its end";
  if (light_pixels(image, bar.caption_x0, bar.caption_x1, bar.caption_y0, bar.caption_y1) <= 150)
    return ::testing::AssertionFailure() << "no caption";
  return ::testing::AssertionSuccess();
}

// The client's picture `name` (in `shots`), a copy kept for the documentation; none when it was
// not saved or cannot be read.
std::optional<engine::ImageData> picture(orv::e2e::ScriptedWorld& run, const fs::path& shots, const std::string& name) {
  if (!orv::e2e::take_shot(run, name)) return std::nullopt;
  orv::e2e::keep_picture(shots / (name + ".png"), name + ".png");
  return orv::e2e::read_picture(shots / (name + ".png"));
}

// Hands the manifest to the check that waits on its pipe; false when nobody reads the pipe.
bool hand_over_manifest(const fs::path& pipe, const std::string& text) {
  int fd = -1;
  for (int i = 0; i < 100 && fd < 0; ++i) {
    fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) std::this_thread::sleep_for(100ms);
  }
  if (fd < 0) return false;
  const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return whole;
}

TEST(SelfUpdate, FaultsKeepTheOldReleaseThenRetryInstallsAndTheNextStartHandsOver) {
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes no ORV_UPDATE";
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "update", false));
  // The demo's interface pictures, so the bars are drawn as the demo draws them, without the
  // buttons' face pictures: the notice's buttons are then its plain buttons, which still answer.
  ASSERT_TRUE(orv::e2e::write_interface_art(w.data));
  for (const char* face : {"newui_btn_empty_small.OZT", "newui_btn_empty.OZT", "newui_btn_empty_big.OZT"})
    ASSERT_TRUE(fs::remove(w.data / "Interface" / face)) << face;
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
  // The check waits on the manifest until the test hands it over: the manifest is a pipe.
  const fs::path manifest_pipe = source / "linux-x86_64" / "manifest.txt";
  const std::string stranger_manifest = read(manifest_pipe);
  ASSERT_FALSE(stranger_manifest.empty());
  fs::remove(manifest_pipe);
  ASSERT_EQ(::mkfifo(manifest_pipe.c_str(), 0600), 0);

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
                                         {"ORV_SHOTS", w.shots.string()},
                                         // The showcase stays over the login whatever the check does.
                                         {"ORV_SHOWCASE", "1"}});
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
  // While the check runs: the start-up status line, its bar a third full and the showcase's tip.
  auto checking = picture(w, w.shots, "update-checking");
  ASSERT_TRUE(checking) << w.client.log;
  EXPECT_TRUE(bar_drawn(*checking, BarSpot{245, 262, 437, 80, 560, 406, 420})) << "the bar at 0.3 with the status line";
  EXPECT_GT(light_pixels(*checking, 80, 560, 12, 26), 150) << "the tip line";
  EXPECT_GT(lit_share(*checking, 100, 540, 60, 380), 0.9f) << "under them the showcase's map, seen by the main camera";
  ASSERT_TRUE(hand_over_manifest(manifest_pipe, stranger_manifest));
  ASSERT_TRUE(orv::e2e::printed(w, "update: failed: the manifest's signature is wrong (Could not verify signature.)"));
  ASSERT_TRUE(orv::e2e::printed(w, "update: window \"Couldn't update Tarnvale\" with Retry at"));
  ASSERT_TRUE(orv::e2e::printed(w, "update: the login's form hidden under the window"));
  std::this_thread::sleep_for(500ms);
  const auto notice = picture(w, w.shots, "update-notice");
  ASSERT_TRUE(notice) << w.client.log;
  // Retry without its face picture: a plain button of one fill, sRGB about (111, 101, 85), under its label.
  const auto retry_place = button_at(w.client.log, "Retry");
  ASSERT_TRUE(retry_place);
  const std::uint8_t* face = pixel(*notice, retry_place->first - 40, retry_place->second - 8);
  EXPECT_NEAR(face[0], 111, 12);
  EXPECT_NEAR(face[1], 101, 12);
  EXPECT_NEAR(face[2], 85, 12);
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
  // installation: no hand-over, no update source). The download holds the showcase; it breaks
  // off halfway, the showcase ends, and Retry's download shows on the loading picture instead.
  std::erase_if(env, [](const auto& v) {
    return v.first == "ORV_UPDATE" || v.first == "ORV_TELEMETRY" || v.first == "ORV_SHOWCASE";
  });
  env.push_back({"ORV_FAKE_UPDATE", "40,16,fail"});  // breaks off after 8 s
  orv::e2e::ScriptedWorld d;
  d.home = w.home;
  d.input = w.input;
  d.shots = w.shots;
  spawn.extra_env = env;
  auto third = engine::os::spawn({ORV_CLIENT_PATH}, spawn);
  ASSERT_TRUE(third.ok());
  d.child = std::move(*third.value);
  d.client.fd = d.child->stderr_fd();
  const std::string holding = "update: holding the login for the download (40 MB)";
  ASSERT_TRUE(orv::e2e::printed(d, holding));
  // Frames come late on a loaded machine: each picture waits for the bar it checks.
  auto shot = orv::e2e::picture_until(d, "update-download", [](const engine::ImageData& p) {
    return static_cast<bool>(bar_drawn(p, kShowcaseBar));
  });
  ASSERT_TRUE(shot) << d.client.log;
  EXPECT_TRUE(bar_drawn(*shot, kShowcaseBar)) << "over the showcase";

  ASSERT_TRUE(orv::e2e::printed(d, "update: failed, the login waits for Retry or Play anyway"));
  ASSERT_TRUE(orv::e2e::printed(d, "showcase: done, on to the login screen"));
  ASSERT_TRUE(orv::e2e::printed(d, "update: window \"Couldn't update Tarnvale\" with Retry at"));
  auto retry_fake = button_at(d.client.log, "Retry");
  ASSERT_TRUE(retry_fake);
  orv::e2e::click_at(d, retry_fake->first, retry_fake->second);
  ASSERT_TRUE(orv::e2e::printed_times(d, holding, 2));
  auto loading = orv::e2e::picture_until(d, "update-loading", [](const engine::ImageData& p) {
    return static_cast<bool>(bar_drawn(p, kLoadingBar));
  });
  ASSERT_TRUE(loading) << d.client.log;
  EXPECT_TRUE(bar_drawn(*loading, kLoadingBar)) << "on the loading picture";
  EXPECT_TRUE(orv::e2e::stops_cleanly(d));
  fs::remove_all(w.home);
}

// The notice on a phone's small canvas: the box grows (x1.66 at 640 x 480), and its buttons with
// it: the face's one band stretched to 29 units of the box, 48 pixels high, the label as much
// larger. A button's height is read down the face's left part, between the box's body above and
// below it.
TEST(SelfUpdate, OnAPhoneTheNoticesButtonsGrowWithItsBox) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "update-phone", false));
  ASSERT_TRUE(orv::e2e::start_world_run(
      w, {.env = {{"ORV_PHONE", "1"}, {"ORV_FAKE_NEWER", "android"}}, .auto_login = false, .interface_art = true}));
  ASSERT_TRUE(orv::e2e::printed(w, "update: window \"A new Tarnvale is out\" with Download at"));
  ASSERT_TRUE(orv::e2e::printed(w, " (x1.66)"));
  const auto download = button_at(w.client.log, "Download");
  ASSERT_TRUE(download);
  std::this_thread::sleep_for(1s);
  const auto notice = picture(w, w.shots, "update-notice-phone");
  ASSERT_TRUE(notice) << w.client.log;
  // The box's body, read beside the button well above its face, whatever colour the back has.
  const int x = download->first - 70;
  const std::uint8_t* body = pixel(*notice, x, download->second - 36);
  const auto on_body = [&](int y) {
    const std::uint8_t* p = pixel(*notice, x, y);
    return std::abs(p[0] - body[0]) + std::abs(p[1] - body[1]) + std::abs(p[2] - body[2]) < 24;
  };
  int top = download->second, bottom = download->second;
  while (top > download->second - 40 && !on_body(top - 1)) --top;
  while (bottom < download->second + 40 && !on_body(bottom + 1)) ++bottom;
  EXPECT_NEAR(bottom - top + 1, 48, 4) << "the face's band from " << top << " to " << bottom;
  // The label's rows of white: the word at the box's text size, not the toolkit's.
  int rows = 0;
  for (int y = top + 2; y < bottom - 1; ++y) {
    bool white = false;
    for (int x = download->first - 50; x < download->first + 50 && !white; ++x) {
      const std::uint8_t* p = pixel(*notice, x, y);
      white = p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
    rows += white;
  }
  EXPECT_GE(rows, 10) << "the label's height in pixels";
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace update_e2e
