// A ground item on the real program: the test server drops a sword next to the hero, the client
// lets it fall in with its name, a tap of Alt shows the names, Space (pressed through the
// ORV_INPUT_FILE test input) asks for it with the pick-up packet, and the server's answer and
// out-of-view message take it off the ground.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace ground_item_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;


// Taps a key through the engine's input file: the client reads the file and removes it.
void press(const fs::path& input, const std::string& key) { orv::e2e::send_input(input, "key " + key + "\n"); }

TEST(GroundItem, DroppedSwordFallsInShowsItsNameAndIsPickedUpWithSpace) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "drops", {.script = "ground_item_pick_up.script", .shots = false}));
  // Keys reach the world only once the loading screen is gone.
  ASSERT_TRUE(orv::e2e::enter_world(w));

  // The sword arrives marked as new: it falls in from above, named by its kind and level.
  orv::e2e::open_gate(w.gate, "drop");
  ASSERT_TRUE(orv::e2e::printed(w, "drop 5 at [129, 120]: "));
  const std::size_t at = w.client.log.find("drop 5 at [129, 120]: ");
  const std::string line = w.client.log.substr(at, w.client.log.find('\n', at) - at);
  EXPECT_NE(line.find("+3"), std::string::npos) << line;
  EXPECT_NE(line.find(", falling in"), std::string::npos) << line;

  // A lone Alt tap shows every name: once Alt is up again, the pointer on the sword's name box
  // (over the item, right of the hero) finds the sword by its name.
  press(w.input, "AltLeft");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "cursor 358 225\n");
  ASSERT_TRUE(orv::e2e::printed(w, "drops: 5 at [129, 120] under the cursor (its name)")) << w.client.log;

  // Space takes the one item within three tiles; the packet carries its index high byte first.
  press(w.input, "Space");
  ASSERT_TRUE(orv::e2e::printed(w, "drops: pick up 5 at [129, 120] (Space, from [128, 120])"));

  // The answer is logged and the out-of-view message takes the item off the ground.
  ASSERT_TRUE(orv::e2e::printed(w, "drops: picked up into slot 12"));
  const std::vector<std::string> sent = w.server->recorded("game");
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "c3 05 22 00 05"), 1) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "drops: gone [5]"));

  // Space again: nothing is left to take.
  press(w.input, "Space");
  EXPECT_TRUE(w.client.wait_line("drops: Space, nothing within 3 tiles of [128, 120] (0 lying in view)", 60s))
      << w.client.log;

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace ground_item_e2e
