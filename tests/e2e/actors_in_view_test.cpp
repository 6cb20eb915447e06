// Others in view, on the real program: the test server's actors script puts two monsters, an NPC
// and another player around the hero, walks two of them to their goals, has one swing at the hero
// and one fall (its death plays, its corpse is taken away), and takes the player out of view. The
// client's actors are read from its ORV_ACTORS_DUMP file between the script's stages; each stage
// waits for the test's gate file. The data folder carries the demo's character models, so the
// player has a body in the world's picture.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One dump line by network index:
// "257 monster class 0 name - tile 130,120 path 0 goal 130,120 dying 0 at 130,120 standing".
using Dump = std::map<int, std::string>;

Dump read_dump(const fs::path& file) {
  Dump dump;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line == "end") return dump;
    std::istringstream words(line);
    int index = 0;
    if (words >> index) dump[index] = line;
  }
  return {};  // not written yet
}

bool holds(const Dump& dump, int index, const std::string& part) {
  const auto it = dump.find(index);
  return it != dump.end() && it->second.find(part) != std::string::npos;
}

std::string text_of(const Dump& dump) {
  std::string out;
  for (const auto& [index, line] : dump) out += line + "\n";
  return out;
}

// Reads what the client printed (so it never blocks on a full pipe) until the dump satisfies
// `ready` or the time is up; generous, as a sanitized client on a loaded machine is slow.
Dump wait_for(orv::e2e::ClientOutput& client, const fs::path& file, const std::function<bool(const Dump&)>& ready,
              std::chrono::seconds limit = 240s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  Dump dump;
  while (std::chrono::steady_clock::now() < deadline) {
    dump = read_dump(file);
    if (ready(dump)) return dump;
    client.drain(100);
  }
  return dump;
}

TEST(ActorsInView, MonstersNpcAndPlayerAppearWalkDieAndLeave) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "actors"));
  const fs::path dump_file = w.home / "actors.txt";
  ASSERT_TRUE(orv::e2e::start_world_run(
      w, {.script = "actors_in_view.script", .env = {{"ORV_ACTORS_DUMP", dump_file.string()}}, .input = false, .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));

  // Stage 1: everyone appears where the server put them. 257 is new, so it fades in and does not
  // walk yet; 258 is not, so it takes its first walk at once.
  orv::e2e::open_gate(w.gate, "appear");
  Dump dump = wait_for(w.client, dump_file, [](const Dump& d) { return d.size() == 4; });
  ASSERT_EQ(dump.size(), 4u) << text_of(dump) << w.client.log;
  EXPECT_TRUE(holds(dump, 257, "monster class 0 ")) << text_of(dump);
  EXPECT_TRUE(holds(dump, 257, "tile 130,120 path 0 ")) << text_of(dump);
  EXPECT_TRUE(holds(dump, 258, "monster class 1 ")) << text_of(dump);
  EXPECT_TRUE(holds(dump, 258, "goal 124,121")) << text_of(dump);
  EXPECT_FALSE(holds(dump, 258, "path 0 ")) << text_of(dump);
  EXPECT_TRUE(holds(dump, 259, "monster class 230 ")) << text_of(dump);
  EXPECT_TRUE(holds(dump, 260, "player class 0 name Rowan tile 127,118")) << text_of(dump);
  // The world's picture, taken once the map has settled, shows them standing around the hero;
  // ORV_E2E_SHOTS (a folder) keeps a copy as world-actors.png.
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot world.png saved"));
  orv::e2e::keep_picture(w.shots / "world.png", "world-actors.png");

  // Stage 2: the walks queue paths to their goals, and the walkers are drawn there once they have
  // played: on the goal's tile, standing, with no path left (258 finishes its first walk too).
  orv::e2e::open_gate(w.gate, "walk");
  dump = wait_for(w.client, dump_file, [](const Dump& d) {
    return holds(d, 257, "goal 133,120") && holds(d, 260, "goal 125,118");
  });
  EXPECT_TRUE(holds(dump, 257, "goal 133,120")) << text_of(dump);
  EXPECT_TRUE(holds(dump, 260, "goal 125,118")) << text_of(dump);
  const auto walked = [](const Dump& d) {
    return holds(d, 257, "tile 133,120 path 0 goal 133,120 dying 0 at 133,120 standing") &&
           holds(d, 258, "tile 124,121 path 0 goal 124,121 dying 0 at 124,121 standing") &&
           holds(d, 260, "tile 125,118 path 0 goal 125,118 dying 0 at 125,118 standing");
  };
  dump = wait_for(w.client, dump_file, walked);
  EXPECT_TRUE(walked(dump)) << text_of(dump);

  // Stage 3: 257 swings at the hero where it stands; 258 falls: it plays its death where it is,
  // and its corpse is taken away after its time (four seconds of fading and sinking), not before.
  orv::e2e::open_gate(w.gate, "strike");
  dump = wait_for(w.client, dump_file, [](const Dump& d) { return holds(d, 258, "dying 1"); });
  ASSERT_TRUE(holds(dump, 258, "dying 1")) << text_of(dump) << w.client.log;
  EXPECT_TRUE(holds(dump, 258, "at 124,121 ")) << text_of(dump);
  const auto fell = std::chrono::steady_clock::now();
  dump = wait_for(w.client, dump_file, [](const Dump& d) { return !d.empty() && !d.contains(258); });
  EXPECT_FALSE(dump.contains(258)) << text_of(dump);
  EXPECT_GE(std::chrono::steady_clock::now() - fell, 3s) << "the corpse went before its time";
  EXPECT_TRUE(holds(dump, 257, "tile 133,120 path 0 goal 133,120 dying 0")) << text_of(dump);

  // Stage 4: the player leaves view; the others stay.
  orv::e2e::open_gate(w.gate, "leave");
  dump = wait_for(w.client, dump_file, [](const Dump& d) { return d.size() == 2 && !d.contains(260); });
  EXPECT_FALSE(dump.contains(260)) << text_of(dump);
  EXPECT_TRUE(dump.contains(257) && dump.contains(259)) << text_of(dump);

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace
