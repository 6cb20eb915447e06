#pragma once
// The end-to-end runs with an NPC: the world of a script, the demo's interface pictures (its
// dialogs' among them) in its data folder, and the click on the NPC beside the hero (ORV_HOVER:
// the actor drawn nearest the middle of the screen is the one under the pointer).
#include "scripted_world.hpp"

#include <chrono>
#include <string>
#include <thread>

namespace orv::e2e {

inline ::testing::AssertionResult start_npc_world(ScriptedWorld& w, const std::string& name, const std::string& script,
                                                  WorldOptions options = {}) {
  if (auto made = make_world_home(w, name); !made) return made;
  options.script = script;
  options.interface_art = true;
  options.env.push_back({"ORV_HOVER", "1"});
  if (auto started = start_world_run(w, options); !started) return started;
  if (auto in = enter_world(w); !in) return in;
  std::this_thread::sleep_for(std::chrono::seconds(3));  // the arrival's circles fade
  return ::testing::AssertionSuccess();
}

inline void talk_to_the_npc(ScriptedWorld& w) { click_at(w, 320, 240); }

inline void tap_key(ScriptedWorld& w, const std::string& key) { send_input(w.input, "key " + key + "\n"); }

// A picture of the run, kept under `kept` for the documentation (ORV_E2E_SHOTS).
inline ::testing::AssertionResult picture(ScriptedWorld& w, const std::string& name, const std::string& kept) {
  if (auto shot = take_shot(w, name); !shot) return shot;
  keep_picture(w.shots / (name + ".png"), kept);
  return ::testing::AssertionSuccess();
}

}  // namespace orv::e2e
