#include "telemetry/device_facts.hpp"
#include "telemetry/session.hpp"
#include "paths/folders.hpp"
#include "shell/test_env.hpp"
#include "world/maps/loading_screen.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <map>
#include <cstdint>
#include <utility>

namespace {

namespace fs = std::filesystem;
using namespace orv::telemetry;

// A store folder of the test's own.
struct Store : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("orv-telemetry-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("ORV_STORE", dir.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("ORV_STORE");
    fs::remove_all(dir);
  }
};

std::map<std::string, std::string> fields(const std::string& line) {
  std::map<std::string, std::string> out;
  std::size_t at = line.find('\t');
  EXPECT_EQ(line.substr(0, at), "session");
  while (at != std::string::npos) {
    std::size_t next = line.find('\t', at + 1);
    std::string field = line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    auto eq = field.find('=');
    out[field.substr(0, eq)] = field.substr(eq + 1);
    at = next;
  }
  return out;
}

TEST_F(Store, InstallIdIsKeptAndMalformedOnesReplaced) {
  write_store_file("install.txt", std::string(32, 'a') + "\n");
  EXPECT_EQ(install_id(), std::string(32, 'a'));
  write_store_file("install.txt", std::string(31, 'a'));
  const std::string made = install_id();
  EXPECT_EQ(made.size(), 32u);
  EXPECT_NE(made, std::string(31, 'a'));
  EXPECT_EQ(install_id(), made);
  ::setenv("ORV_STORE", (dir / "missing").c_str(), 1);  // nothing can be kept: a new id each time
  EXPECT_NE(install_id(), install_id());
  EXPECT_FALSE(read_store_file("install.txt"));
}

// An install.txt that is there but cannot be read is not written over: it goes aside first, and
// when it cannot be moved it stays as it is and the new id is this run's only.
TEST_F(Store, AnUnreadableInstallIdIsKeptAside) {
  const fs::path file = dir / "install.txt";
  std::ofstream(file) << "x";
  fs::resize_file(file, (std::uintmax_t{16} << 20) + 1);  // past what a store file may be (sparse)
  const std::string made = install_id();
  EXPECT_EQ(made.size(), 32u);
  EXPECT_EQ(fs::file_size(dir / "install.txt.unreadable"), (std::uintmax_t{16} << 20) + 1) << "kept whole";
  EXPECT_EQ(read_store_file("install.txt"), made);

  fs::rename(dir / "install.txt.unreadable", file);
  for (int n = 0; n <= 9; ++n) std::ofstream(dir / (n == 0 ? std::string("install.txt.unreadable") : "install.txt.unreadable." + std::to_string(n))) << "older";
  EXPECT_NE(install_id(), install_id());
  EXPECT_EQ(fs::file_size(file), (std::uintmax_t{16} << 20) + 1) << "left as it was";
}

// Bytes that are not UTF-8 text are no id, and no file to write over either: they go aside whole.
// UTF-8 text that is no id (31 characters, here) is replaced by a new id.
TEST_F(Store, AnInstallIdInAnotherEncodingIsKeptAside) {
  const std::string odd = std::string(16, '5') + "\xff" + std::string(16, 'b');
  const std::string short_id = std::string(31, 'c') + "\n";
  std::ofstream(dir / "install.txt", std::ios::binary) << odd;
  const std::string made = install_id();
  EXPECT_EQ(made.size(), 32u);
  const auto text_of = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(text_of(dir / "install.txt.unreadable"), odd) << "kept whole";
  EXPECT_EQ(read_store_file("install.txt"), made);
  EXPECT_EQ(install_id(), made) << "the new id is kept";

  std::ofstream(dir / "install.txt", std::ios::binary | std::ios::trunc) << short_id;
  const std::string next = install_id();
  EXPECT_NE(next, made);
  EXPECT_EQ(read_store_file("install.txt"), next) << "overwritten with a new id";
  EXPECT_FALSE(fs::exists(dir / "install.txt.unreadable.1")) << "nothing more set aside";
  EXPECT_EQ(text_of(dir / "install.txt.unreadable"), odd) << "the first one untouched";
}

// The run marker, the run log and the others are replaced whole, never truncated and rewritten in
// place: a run killed mid-write leaves the old file or the new one. Only the owner reads them.
TEST_F(Store, StoreFilesAreReplacedWhole) {
  write_store_file("running.txt", "old marker");
  fs::create_hard_link(dir / "running.txt", dir / "seen-before.txt");
  write_store_file("running.txt", "new marker");
  EXPECT_EQ(read_store_file("running.txt"), "new marker");
  EXPECT_EQ(read_store_file("seen-before.txt"), "old marker") << "a new file took the name; the old one was not rewritten";
  EXPECT_EQ(fs::status(dir / "running.txt").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(Store, ASuccessfulSendRemovesOnlyTheLineItSent) {
  // A periodic line is on its way when the final line replaces it in the file; the periodic
  // line's success must not take the newer, unsent line with it.
  write_store_file("telemetry.txt", "session\tsid=new\tfinal=1");
  remove_store_file_if("telemetry.txt", "session\tsid=old\tfinal=0");
  EXPECT_EQ(read_store_file("telemetry.txt"), "session\tsid=new\tfinal=1");
  remove_store_file_if("telemetry.txt", "session\tsid=new\tfinal=1");
  EXPECT_FALSE(read_store_file("telemetry.txt"));
}

TEST_F(Store, ALogWithAStrayByteKeepsItsLines) {
  write_store_file("runlog.txt", "first line\nbroken \xFF byte\nlast line\n");
  EXPECT_FALSE(read_store_file("runlog.txt")) << "a record that is not UTF-8 is refused";
  EXPECT_EQ(read_store_log("runlog.txt"), "first line\nbroken \xEF\xBF\xBD byte\nlast line\n");
  EXPECT_FALSE(read_store_log("missing.txt"));
}

TEST(DeviceFacts, AnEmptyStoreSwitchIsNoFolder) {
  orv::test::ScopedEnv env;
  env.set("ORV_STORE", "");
  EXPECT_EQ(store_dir(), orv::paths::user_dir()) << "not the folder the program happens to run in";
  env.set("ORV_STORE", "/some/store");
  EXPECT_EQ(store_dir(), fs::path("/some/store"));
}

TEST(DeviceFacts, AdapterSummary) {
  EXPECT_EQ(parse_adapter_info(R"(AdapterInfo { name: "GPU X", vendor: 1, backend: Vulkan })"), "GPU X (Vulkan)");
  EXPECT_EQ(parse_adapter_info(R"(AdapterInfo { name: "GPU X" })"), "GPU X");
  EXPECT_EQ(parse_adapter_info("AdapterInfo { backend: Vulkan }"), "");
}

TEST(DeviceFacts, LocaleAndZone) {
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(locale_and_zone({"Europe/Berlin", "POSIX", "pt_BR.UTF-8", std::nullopt}), (P{"pt-BR", "Europe/Berlin"}));
  EXPECT_EQ(locale_and_zone({"/usr/share/zoneinfo/UTC", "C", "de_DE@euro", "/usr/share/zoneinfo/Asia/Tokyo"}),
            (P{"de-DE", "Asia/Tokyo"}));
  EXPECT_EQ(locale_and_zone({"UTC", ".UTF-8", "en_US", "/etc/elsewhere"}), (P{"", ""}));
}

TEST(DeviceFacts, TheServerKindIsOneXOnlyAtTheOffsetOfTheLowXpWorld) {
  const std::pair<std::uint16_t, const char*> cases[] = {{0, "500x"}, {999, "500x"}, {1000, "1x"}, {1001, "500x"}, {65535, "500x"}};
  for (const auto& [offset, kind] : cases) EXPECT_EQ(server_kind(offset), kind) << offset;
}

TEST(DeviceFacts, ReportFactsLeaveOutAnUnknownMap) {
  current_map().store(-1);
  auto facts = report_header_facts();
  ASSERT_EQ(facts.size(), 8u);
  EXPECT_EQ(facts[0], (std::pair<std::string, std::string>{"build", "1897"}));
  EXPECT_EQ(facts[1].second, "1.3.59");
  EXPECT_EQ(facts[3], (std::pair<std::string, std::string>{"os", ""}));
  current_map().store(3);
  facts = report_header_facts();
  ASSERT_EQ(facts.size(), 9u);
  EXPECT_EQ(facts[6], (std::pair<std::string, std::string>{"map", "3"}));
  current_map().store(-1);
}

// A line interval that is no number above 0 would send a line (a file write and a thread) every
// frame: it is refused, and the default stands.
TEST(SessionLine, TheLineIntervalIsSecondsAboveZero) {
  EXPECT_EQ(parse_line_interval("60"), 60.0f);
  EXPECT_EQ(parse_line_interval("0.5"), 0.5f);
  for (std::string_view bad : {"0", "-0", "-60", "nan", "NaN", "abc", ""}) EXPECT_EQ(parse_line_interval(bad), std::nullopt) << bad;
  orv::test::ScopedEnv env;
  env.set("ORV_TELEMETRY_EVERY", "nan");
  EXPECT_EQ(new_session().line_interval, 300.0f);
  env.set("ORV_TELEMETRY_EVERY", "45");
  EXPECT_EQ(new_session().line_interval, 45.0f);
}

TEST(SessionLine, DisconnectReasonsAreReworded) {
  EXPECT_EQ(reworded_reason("offline: read error 104 after 30 s"), "read error # after # s");
  EXPECT_EQ(reworded_reason("offline"), "");
  EXPECT_EQ(reworded_reason("offline: #12"), "#");
}

TEST_F(Store, ARunThatNeverReachedTheWorld) {
  Session s = new_session();
  count_frame(s, 0.016, 1.0, false);
  auto f = fields(build_session_line(s, {640, 480, 60, 100, 12.4, 0, true}));
  EXPECT_EQ(f.count("load"), 0u);
  EXPECT_EQ(f.count("os"), 0u);
  EXPECT_EQ(f.count("why"), 0u);
  EXPECT_EQ(f["world"], "0");
  EXPECT_EQ(f["fps"], "0");
  EXPECT_EQ(f["p95"], "0");
  EXPECT_EQ(f["mapload"], "0.0");
  EXPECT_EQ(f["final"], "1");
  EXPECT_EQ(f["screen"], "640x480");
  EXPECT_EQ(f["len"], "12");
  EXPECT_EQ(f["class"], "desktop");
  EXPECT_EQ(f["sid"].size(), 16u);
}

TEST_F(Store, WorldFramesMapsAndHitches) {
  Session s = new_session();
  s.map_known = true;
  for (std::uint16_t map = 0; map < 20; ++map) {
    s.map = map;
    count_frame(s, map == 19 ? 0.8 : 1.0 + map % 3, 5.0, true);  // maps 0..18 tie in threes
  }
  s.map = 7;
  count_frame(s, 0.2504, 6.0, true);  // a hitch in counter 250
  orv::world::record_map_load_seconds(2.0f);
  orv::world::record_map_load_seconds(3.0f);
  auto f = fields(build_session_line(s, {}));
  EXPECT_EQ(f["load"], "5.0");
  EXPECT_EQ(f["hitches"], "21");
  EXPECT_EQ(f["p95"], "1000");
  EXPECT_EQ(f["maploads"], "2");
  EXPECT_EQ(f["mapload"], "2.5");
  // The 15 maps with the most whole seconds, ties in map order; 0.8 s does not count.
  EXPECT_EQ(f["maps"], "2:3,5:3,8:3,11:3,14:3,17:3,1:2,4:2,7:2,10:2,13:2,16:2,0:1,3:1,6:1");
  EXPECT_EQ(current_map().load(), 7);
  count_frame(s, 0.016, 7.0, false);
  EXPECT_EQ(current_map().load(), -1);
}

}  // namespace
