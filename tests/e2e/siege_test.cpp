// The castle siege and its war on the real program: the Guardsman's window with the server's
// status and registration answers, closed by its exit button; then the battle on the siege field:
// Tab opens the siege frame with the battle map (an NPC on it in green), a guild master's order
// goes out from the map, and the castle gate in view opens and closes as the server says.
#include "npc_world.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace siege_e2e {

namespace fs = std::filesystem;

// The siege field's folder: the test map again under the field's number, its battle map picture
// (one of the map's tile pictures stands in for it), and a body for the castle gate (a monster's).
bool make_siege_field(const fs::path& data) {
  std::error_code ec;
  const fs::path from = data / "World1", to = data / "World31";
  fs::create_directories(to, ec);
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("EncTerrain1.")) name = "EncTerrain31." + name.substr(12);
    fs::copy_file(entry.path(), to / name, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  fs::copy_file(from / "TileGrass01.OZJ", to / "map1.OZJ", fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  fs::copy_file(data / "Monster" / "Monster01.bmd", data / "Monster" / "Monster74.bmd", fs::copy_options::overwrite_existing, ec);
  return !ec;
}

TEST(Siege, TheGuardsmansWindowAndTheBattleMapWithAnOrderAndAGate) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "siege"));
  ASSERT_TRUE(make_siege_field(w.data));
  engine::os::SpawnOptions quiet;
  quiet.out = engine::os::Stdio::null;
  auto art = engine::os::spawn({ORV_FIXTURES_PATH, "--dialog-art", w.data.string()}, quiet);
  ASSERT_TRUE(art.ok());
  ASSERT_TRUE(art.value->wait().ok());
  ASSERT_TRUE(orv::e2e::start_world_run(
      w, {.script = "siege.script", .env = {{"ORV_HOVER", "1"}}, .server_args = {"--spawn", "128,120,30"}}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  std::this_thread::sleep_for(std::chrono::seconds(3));  // the arrival's circles fade

  orv::e2e::talk_to_the_npc(w);
  ASSERT_TRUE(orv::e2e::printed(w, "siege: the Guardsman's window, asking the status"));
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c104b200")) << "the status request\n" << w.client.log;
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c104b203")) << "the registration state after the status";
  ASSERT_TRUE(orv::e2e::printed(w, "siege: Registration { result: 1, marks: 2, giving_up: false }"));
  ASSERT_TRUE(orv::e2e::printed(w, "ui: siege_guard opens"));
  ASSERT_TRUE(orv::e2e::picture(w, "guard", "siege-guard.png"));
  orv::e2e::click_at(w, 450 + 13 + 18, 392 + 14);  // the window's exit button
  ASSERT_TRUE(orv::e2e::printed(w, "siege: window closed, the talk ends"));
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10331")) << "closing the window ends the talk\n" << w.client.log;

  orv::e2e::open_gate(w.gate, "war");
  ASSERT_TRUE(orv::e2e::printed(w, "siege_war: the siege frame takes TAB"));
  ASSERT_TRUE(orv::e2e::printed(w, "siege_war: gate 42 opens")) << "the gate in view follows the server";
  // The battle packet turns the world's siege light on: the field is drawn with its war light.
  ASSERT_TRUE(orv::e2e::printed(w, "world: Brennisk occupation 0, castle siege on"));
  ASSERT_TRUE(orv::e2e::printed(w, "reloaded in place for TerrainLight2"));
  orv::e2e::tap_key(w, "Tab");
  ASSERT_TRUE(orv::e2e::printed(w, "siege_war: the siege frame opens"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  orv::e2e::click_at(w, 473, 250);  // group 1
  orv::e2e::click_at(w, 445, 250);  // its attack order, beside the group
  // The hero at (128, 120) scrolls the map to (64, 72): the point (49, 58) of the map is tile (113, 126).
  orv::e2e::click_at(w, 560, 320);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c108b21d00717e00")) << "group 1 attacks (113, 126)\n" << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "siege_war: Command(0, 128, 128, 0)"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(orv::e2e::picture(w, "frame", "siege-frame.png"));
  // The NPC five tiles north of the hero is a green dot on the battle map, above the hero's.
  const auto frame = orv::e2e::read_picture(w.shots / "frame.png");
  ASSERT_TRUE(frame);
  const std::uint8_t* npc = &frame->pixels[(331u * frame->width + 575u) * 4];
  EXPECT_TRUE(npc[1] > npc[0] + 50 && npc[1] > npc[2] + 50)
      << "the NPC's dot: " << int(npc[0]) << "," << int(npc[1]) << "," << int(npc[2]);

  orv::e2e::open_gate(w.gate, "close");
  ASSERT_TRUE(orv::e2e::printed(w, "siege_war: gate 42 closes"));

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace siege_e2e
