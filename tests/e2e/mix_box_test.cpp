// The combination machine on the real program: the player talks to the machine's NPC beside the
// hero; the server's answer opens the mix box (its menu comes up as a question), the zaldrin tax
// and the box's contents arrive, and while the box is open a click on the ground does not walk.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace mix_box_e2e {

using namespace std::chrono_literals;

TEST(MixBox, TheMachinesTalkOpensTheBoxWithTheServersContentsAndHoldsTheHero) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "mix-box", {.script = "mix_box.script"}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  std::this_thread::sleep_for(3s);  // the arrival's circles fade

  // The NPC stands one tile east of the hero, just right of and below the middle of the screen.
  orv::e2e::send_input(w.input, "cursor 358 262\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "press left\n");
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "mix: window type 0")) << "the machine's box opens";
  ASSERT_TRUE(orv::e2e::printed(w, "mix: zaldrin tax 5%"));
  ASSERT_TRUE(orv::e2e::printed(w, "mix: box now holds 1 items")) << "the server's list fills the box";

  // The machine's menu is up as a question: Enter picks its first machine.
  orv::e2e::send_input(w.input, "key Enter\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "cursor 120 300\npress left\n");
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "player: click ignored, the mix box is open: the move is refused")) << w.client.log;
  EXPECT_EQ(w.client.log.find("player: walk to"), std::string::npos) << "the hero stays at the machine";

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace mix_box_e2e
