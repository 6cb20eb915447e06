/*
 * Holds one pending click at a time and lets it go when the hero's state changes or when the wait
 * runs out. freeze_step keeps its state in the caller's FreezeWatch and touches no globals.
 * report_freeze turns the click it returned into the log line and feeds the count and the short
 * history that freeze_count and recent_freezes read. The count is atomic and the history sits
 * behind a mutex, so other threads may read them during a report.
 */
#include "freeze/freeze.hpp"

#include "engine/log/log.hpp"

#include <deque>
#include <mutex>

namespace orv::freeze {
namespace {

constexpr double kStallSecs = 1.5;

std::atomic<std::uint64_t> g_count{0};
std::mutex g_recent_mutex;
std::deque<std::string> g_recent;

}  // namespace

std::optional<PendingClick> freeze_step(FreezeWatch& watch, const FreezeInput& in) {
  const char* label = in.right_pressed ? "right click" : (in.left_pressed || in.touch_started) ? "click" : nullptr;
  // While a click is pending, further ones are ignored, so repeated clicking does not restart the
  // wait.
  if (label && !watch.pending && !in.pointer_over_ui) {
    PendingClick click;
    click.text = label;
    if (in.pointer) click.text += fmt::format(" at ({}, {})", in.pointer->first, in.pointer->second);
    click.at = in.now;
    click.control_a = in.control_a;
    click.control_b = in.control_b;
    click.action = in.action;
    click.animation_frame = in.animation_frame;
    watch.pending = std::move(click);
    return std::nullopt;
  }
  if (!watch.pending) return std::nullopt;
  PendingClick& click = *watch.pending;
  click.longest_frame = std::max(click.longest_frame, in.frame_secs);
  // An animation that merely runs on is no change, but one that falls back is: from frame 5.0 to
  // 0.2 it has begun again. The 0.01 absorbs small jitter.
  bool changed = in.control_a != click.control_a || in.control_b != click.control_b || in.action != click.action ||
                 in.animation_frame < click.animation_frame - 0.01f;
  if (changed) {
    watch.pending.reset();
    return std::nullopt;
  }
  if (in.now - click.at < kStallSecs) return std::nullopt;
  // Moved out first, since click refers to the value that the reset destroys.
  PendingClick due = std::move(click);
  watch.pending.reset();
  return due;
}

std::string report_freeze(const PendingClick& click, double now, const FreezeFacts& f) {
  std::string quiet = f.quiet_secs ? fmt::format("{:.1f} s", *f.quiet_secs) : "never";
  std::string message = fmt::format(
      "freeze: a {} did nothing for {} s: focus {}, over ui {}, typing {} npc {}, menu {}, dead {}, action {} frame "
      "{:.1f} acting {} striking {}, {}, path {} goal {}, target {} hovered {}, swing cd {:.2f} s, tokens {:.1f} "
      "awaiting {}, helper on {} paused {}, in world {}, warp {}, server unanswered {:.1f} s quiet {}, longest frame {} ms",
      click.text, now - click.at, f.focus, f.over_ui, f.typing, f.npc, f.menu, f.dead, f.action, f.frame, f.acting,
      f.striking, f.unechoed, f.path, f.goal, f.target, f.hovered, f.swing_cooldown, f.tokens, f.awaiting, f.helper_on,
      f.helper_paused, f.in_world, f.warp_recent, f.unanswered_secs, quiet,
      static_cast<long long>(click.longest_frame * 1000.0f + 0.5f));
  ORV_LOG(info, "orv_client::freeze", "{}", message);
  g_count.fetch_add(1);
  // Cuts at the first colon, the one after the leading word, so later colons in the text stay.
  std::string record = message.substr(message.find(':') + 1);
  record.erase(0, record.find_first_not_of(' '));
  {
    std::lock_guard lock(g_recent_mutex);
    g_recent.push_back(fmt::format("{:.1f} s: {}", now, record));
    if (g_recent.size() > 5) g_recent.pop_front();
  }
  return message;
}

std::uint64_t freeze_count() { return g_count.load(); }

std::vector<std::string> recent_freezes() {
  std::lock_guard lock(g_recent_mutex);
  return {g_recent.begin(), g_recent.end()};
}

}  // namespace orv::freeze
