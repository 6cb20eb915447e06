/*
 * Compares the wanted state with the one last acted on and, when they differ, starts or ends a
 * child process. WakeLock carries both the last decision and the child from frame to frame, so a
 * frame without a change stops at the comparison.
 */
#include "awake/awake.hpp"

#include "menu/game_options.hpp"

#include "engine/log/log.hpp"
#include "engine/os/process.hpp"

#include <optional>

namespace orv::awake {
namespace {

constexpr const char* kTarget = "orv_client::awake";

struct WakeLock {
  bool applied = false;
  std::optional<engine::os::Child> child;
};

}  // namespace

std::vector<std::string> inhibitor_command(int pid) {
  return {"systemd-inhibit", "--what=idle", "--who=Tarnvale", "--why=Keep computer awake (Options)",
          "tail", "--pid=" + std::to_string(pid), "-f", "/dev/null"};
}

void apply_keep_awake(engine::World& world) {
  const menu::GameOptions* options = world.get_resource<menu::GameOptions>();
  if (!options) return;
  WakeLock& lock = world.local<WakeLock>();
  const bool want = options->keep_awake;
  if (want == lock.applied) return;
  // Recorded before the spawn is tried: a failed start leaves applied true and no child, and the
  // next frame returns early.
  lock.applied = want;

  std::optional<engine::os::Child> next;
  if (want) {
    engine::os::SpawnOptions stdio;
    stdio.in = stdio.out = stdio.err = engine::os::Stdio::null;
    auto started = engine::os::spawn(inhibitor_command(engine::os::current_pid()), stdio);
    if (started.ok()) next = std::move(*started.value);
    else ORV_LOG(warn, kTarget, "awake: {}", started.error);
  }
  // wait() follows kill() so that the ended child is reaped.
  if (lock.child) {
    (void)lock.child->kill();
    (void)lock.child->wait();
  }
  lock.child = std::move(next);
  ORV_LOG(info, kTarget, "awake: {}", lock.child ? "the computer stays awake" : "the computer may sleep");
}

void AwakePlugin::build(engine::App& app) { app.add_systems(engine::Update, apply_keep_awake); }

}  // namespace orv::awake
