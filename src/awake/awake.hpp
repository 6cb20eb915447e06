#pragma once
// While the keep-awake option is on, the system's idle inhibitor runs as a child: it holds the
// idle lock for as long as a `tail` that follows this process runs, so the lock never outlives
// the client even if the client dies without cleaning up.
#include "engine/core/app.hpp"

#include <string>
#include <vector>

namespace orv::awake {

struct AwakePlugin {
  void build(engine::App& app);
};

// The inhibitor's argument vector for a client process id.
std::vector<std::string> inhibitor_command(int pid);

// Every frame (update stage): follows GameOptions::keep_awake. Off to on starts one inhibitor,
// on to off kills it; an inhibitor that failed to start is not retried until the option is
// switched off and on again. Without GameOptions nothing happens.
void apply_keep_awake(engine::World& world);

}  // namespace orv::awake
