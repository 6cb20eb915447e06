// The special-event maps on the real program: on the tower the gateway's record opens the gateway
// dialog, the first phase shows its time box, and Nyrathe's end flies the camera and drops the hero; on the fortress the server's
// answers bring up the HUD, the statue's barrier rises at war, a monster plays its skill's action,
// and the preparation plays the intro to its end, its forged monsters coming through the client's
// own packet reader.
#include "engine/image/image.hpp"
#include "npc_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>

namespace event_maps_e2e {
namespace {

namespace fs = std::filesystem;

// The generated map of World1 again as the folder of another map (and its objects).
void copy_map(const fs::path& data, int folder) {
  const std::string n = std::to_string(folder);
  fs::create_directories(data / ("World" + n));
  for (const auto& entry : fs::directory_iterator(data / "World1")) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("EncTerrain1.")) name = "EncTerrain" + n + "." + name.substr(12);
    fs::copy_file(entry.path(), data / ("World" + n) / name, fs::copy_options::overwrite_existing);
  }
  fs::copy(data / "Object1", data / ("Object" + n), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace

TEST(EventMaps, TowerFlightAndFallThenTheFortressHudAndIntro) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "event-maps"));
  copy_map(w.data, 40);  // the tower, map 39
  copy_map(w.data, 35);  // the fortress, map 34
  // The fortress statue's body (a monster's).
  fs::copy_file(w.data / "Monster" / "Monster01.bmd", w.data / "Object35" / "Object82.bmd", fs::copy_options::overwrite_existing);
  ASSERT_TRUE(orv::e2e::start_world_run(
      w, {.script = "event_maps.script", .server_args = {"--spawn", "128,120,39"}, .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));

  // The gateway dialog, and its Close button ending the talk. On a loaded machine the dialog's
  // first frames come a while after its answer: the run waits to see it over the tower's view.
  ASSERT_TRUE(orv::e2e::take_shot(w, "tower"));
  const auto tower = orv::e2e::read_picture(w.shots / "tower.png");
  ASSERT_TRUE(tower);
  orv::e2e::open_gate(w.gate, "gateway");
  ASSERT_TRUE(orv::e2e::printed(w, "vhoskar: state info state 2 detail 1 enter true users 3 remain 0 s")) << w.client.log;
  const auto dialog_shown = [&](const engine::ImageData& p) {
    return orv::e2e::changed_on_canvas(*tower, p, 205, 20, 435, 287) > 2000;
  };
  const auto opened = orv::e2e::picture_until(w, "gateway-opening", dialog_shown);
  ASSERT_TRUE(opened && dialog_shown(*opened)) << "the gateway dialog";
  ASSERT_TRUE(orv::e2e::picture(w, "gateway", "vhoskar-gateway.png"));
  const auto gateway = orv::e2e::read_picture(w.shots / "gateway.png");
  ASSERT_TRUE(gateway);
  orv::e2e::click_at(w, 362 + 26, 240 + 11);
  ASSERT_TRUE(orv::e2e::printed(w, "vhoskar: Close pressed"));
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10331")) << "the dialog's Close ends the talk";

  // The first phase's box: the time left in the digit glyphs beside the counts (the box's own
  // picture is not in the data, so nothing is drawn for it).
  orv::e2e::open_gate(w.gate, "box");
  ASSERT_TRUE(orv::e2e::printed(w, "vhoskar: time limit 125 s"));
  const auto box_shown = [&](const engine::ImageData& p) {
    return orv::e2e::changed_on_canvas(*gateway, p, 566, 404, 616, 418) > 40;
  };
  const auto boxed = orv::e2e::picture_until(w, "box-opening", box_shown);
  ASSERT_TRUE(boxed && box_shown(*boxed)) << "the tower's box and its time digits";
  ASSERT_TRUE(orv::e2e::picture(w, "box", "vhoskar-box.png"));

  // Nyrathe's end: the camera flies to the tower's heart, then the hero falls.
  orv::e2e::open_gate(w.gate, "flight");
  ASSERT_TRUE(orv::e2e::printed(w, "vhoskar: direction NyratheEnd: the camera flies to (196,85)"));
  ASSERT_TRUE(orv::e2e::printed(w, "vhoskar: direction NyratheEnd done"));
  ASSERT_TRUE(orv::e2e::printed(w, "vhoskar: the hero falls"));

  // The fortress: the state asked on arrival, the HUD following the answers.
  orv::e2e::open_gate(w.gate, "fortress");
  ASSERT_TRUE(orv::e2e::printed(w, "brennisk: entered the fortress, asking the state (BD 00)"));
  ASSERT_TRUE(orv::e2e::printed(w, "vhoskar: the hero's fall ends (state 2 detail 16)")) << "leaving the tower ends the fall";
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c104bd00"));
  ASSERT_TRUE(orv::e2e::printed(w, "brennisk: statue shield 60 %, altars [18, 33, 2, 0, 17]"));
  ASSERT_TRUE(orv::e2e::printed(w, "brennisk: panel shown"));
  ASSERT_TRUE(orv::e2e::printed(w, "brennisk: mission notice page"));
  // The new map's first frames are still black, and on a loaded machine they come slowly: the run
  // waits to see the fortress and its panel.
  const auto fortress_shown = [&](const engine::ImageData& p) {
    return orv::e2e::changed_on_canvas(p, *gateway, 205, 20, 435, 287) > 2000 &&
           orv::e2e::changed_on_canvas(*gateway, p, 518, 278, 640, 429) > 1000;
  };
  const auto arrived = orv::e2e::picture_until(w, "fortress-arriving", fortress_shown);
  ASSERT_TRUE(arrived && fortress_shown(*arrived)) << "the fortress and its panel";
  ASSERT_TRUE(orv::e2e::picture(w, "fortress", "brennisk-hud.png"));
  orv::e2e::open_gate(w.gate, "battle");
  ASSERT_TRUE(orv::e2e::printed(w, "brennisk: occupation 0 state 4"));

  // The statue in view; at war its barrier rises, drawn over the statue's parts, and a monster's
  // skill plays the action of its place in the class's skill list (the fixtures' class 1: 1, 2, 3).
  orv::e2e::open_gate(w.gate, "statue");
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 204 (300) at 129,122"));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(orv::e2e::picture(w, "statue-down", "brennisk-statue-down.png"));
  const auto down = orv::e2e::read_picture(w.shots / "statue-down.png");
  ASSERT_TRUE(down);
  orv::e2e::open_gate(w.gate, "war");
  ASSERT_TRUE(orv::e2e::printed(w, "brennisk: statue barrier up (shield 60 %)"));
  ASSERT_TRUE(orv::e2e::printed(w, "brennisk: monster 301 (Some(1)) uses skill 3 on 300: action 8"));
  const auto barrier_shown = [&](const engine::ImageData& p) {
    return orv::e2e::changed_on_canvas(p, *down, 160, 100, 480, 380) > 200;
  };
  const auto risen = orv::e2e::picture_until(w, "statue-rising", barrier_shown);
  ASSERT_TRUE(risen && barrier_shown(*risen)) << "the statue's barrier";
  ASSERT_TRUE(orv::e2e::picture(w, "statue-up", "brennisk-statue-up.png"));

  // The intro: forged monsters in the client's own ids reach the actors, and it plays to its end.
  orv::e2e::open_gate(w.gate, "intro");
  ASSERT_TRUE(orv::e2e::printed(w, "brennisk: intro starts"));
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 349 (65024) at 114,238"));
  ASSERT_TRUE(orv::e2e::printed(w, "brennisk: intro step 40"));
  ASSERT_TRUE(orv::e2e::picture(w, "intro", "brennisk-intro.png"));
  ASSERT_TRUE(orv::e2e::printed(w, "brennisk: intro done"));
  EXPECT_NE(w.client.log.find("actors: gone 65024"), std::string::npos) << "the staged monsters leave";

  // The cut-scene's camera shows the map (placed in the map's frame it showed only black).
  const auto intro = orv::e2e::read_picture(w.shots / "intro.png");
  ASSERT_TRUE(intro);
  std::size_t lit = 0, all = 0;
  for (std::uint32_t y = intro->height / 10; y < intro->height * 8 / 10; y += 4)
    for (std::uint32_t x = 0; x < intro->width; x += 4, ++all) {
      const std::uint8_t* p = &intro->pixels[(static_cast<std::size_t>(y) * intro->width + x) * 4];
      lit += p[0] + p[1] + p[2] > 60 ? 1 : 0;
    }
  EXPECT_GT(lit, all / 2) << "the intro's view of the fortress";

  const auto up = orv::e2e::read_picture(w.shots / "statue-up.png");
  ASSERT_TRUE(up);
  EXPECT_GT(orv::e2e::changed_on_canvas(*up, *down, 160, 100, 480, 380), 200) << "the statue's barrier";

  const auto fortress = orv::e2e::read_picture(w.shots / "fortress.png");
  ASSERT_TRUE(fortress);
  EXPECT_GT(orv::e2e::changed_on_canvas(*fortress, *gateway, 205, 20, 435, 287), 2000) << "the gateway dialog";
  EXPECT_GT(orv::e2e::changed_on_canvas(*gateway, *fortress, 518, 278, 640, 429), 1000) << "the fortress panel";
  const auto box = orv::e2e::read_picture(w.shots / "box.png");
  ASSERT_TRUE(box);
  EXPECT_GT(orv::e2e::changed_on_canvas(*gateway, *box, 566, 404, 616, 418), 40) << "the box's time digits";

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace event_maps_e2e
