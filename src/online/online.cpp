/*
 * Moves the network's events into the world once a frame and looks after the connection from
 * there. pump_net_events takes them from the server, holds them back if a lag is set, and passes
 * each through publish, where DeadFilter may drop it before other systems read it. The alive
 * report and the dead-line watch then run in Update and start afresh whenever the server is not
 * online. The leave hook carries out one timed action from the environment, and leave_on_exit
 * waits for the logout answer at the end.
 */
#include "online/online.hpp"
#include "online/session_record.hpp"

#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "net/builders.hpp"
#include "net/wire.hpp"
#include "shell/text.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace orv::online {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kAliveEverySecs = 20.0;

std::uint64_t lag_ms() {
  // The static makes the environment count once, at the first call; later changes to the variable
  // have no effect and the log line appears once.
  static const std::uint64_t lag = [] {
    const char* text = std::getenv("ORV_LAG_MS");
    auto parsed = text ? parse_lag_ms(text) : std::nullopt;
    if (parsed) {
      ORV_LOG(info, "orv_client::online", "online: every server packet held back {} ms (ORV_LAG_MS)", *parsed);
    }
    return parsed.value_or(0);
  }();
  return lag;
}

struct PumpState {
  // Each entry holds the time it is due. The delay is the same for all, so the front is the next
  // one due and the server's order is kept.
  std::deque<std::pair<Clock::time_point, NetEvent>> lagged;
  DeadFilter filter;
};

void set_title(engine::World& world, const std::string& title) {
  for (auto [entity, window] : world.query<engine::Window>(engine::With<engine::PrimaryWindow>{})) {
    if (window.title != title) window.title = title;
  }
}

void publish(engine::World& world, PumpState& state, NetEvent event) {
  // The filter comes first, so a dropped event reaches neither the log, the title nor a reader.
  // With a lag it judges events as they are released, in step with what the world has seen.
  if (!state.filter.publish(event)) return;
  // Before any reader: the login flow answers this event with its login in the same frame.
  if (std::holds_alternative<net::Connected>(event)) note_connection_up();
  if (auto* status = std::get_if<net::Status>(&event)) {
    ORV_LOG(info, "orv_client::online", "server: {}", status->text);
    set_title(world, title_for_status(status->text));
  }
  if (auto* view = std::get_if<net::InView>(&event)) {
    if (auto* look = std::get_if<net::PlayerLook>(&view->kind); look && look->ring) {
      ORV_LOG(info, "orv_client::online", "server: player {} ({}) wears a transformation ring: monster {}",
              look->name, view->index, *look->ring);
    }
  }
  world.write(std::move(event));
}

}  // namespace

std::optional<std::uint64_t> parse_lag_ms(std::string_view text) {
  // from_chars does not accept a plus sign, so one is removed: "+250" gives 250. "250ms", "-5" and
  // "0" all give nothing, as the whole text must be a number above 0.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

std::optional<LeavePlan> parse_leave(std::string_view text) {
  // Trimmed first, as a leading space would otherwise leave the delay empty. Only the first space
  // splits: "12.5 freeze 3" waits 12.5 s and keeps "freeze 3" as the action.
  text = shell::trim(text);
  const auto space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::optional<double> delay = shell::parse_double(text.substr(0, space));
  if (!delay) return std::nullopt;
  return LeavePlan{*delay, std::string(text.substr(space + 1))};
}

double parse_freeze_secs(std::string_view text) {
  const std::optional<double> secs = shell::parse_double(text);
  // NaN must be caught here, because clamp cannot order it. Infinity does reach the clamp and
  // becomes the longest time nanoseconds can hold, about 9.2e9 s; a negative number becomes 0.
  if (!secs || std::isnan(*secs)) return kDefaultFreezeSecs;
  const double longest = std::chrono::duration<double>(std::chrono::nanoseconds::max()).count();
  return std::clamp(*secs, 0.0, longest);
}

bool DeadFilter::publish(const NetEvent& event) {
  // The state changes before the event is judged, so the event that revives the hero passes. His
  // own death, a Killed without a victim, passes as well, since none of the drops below match it.
  if (std::holds_alternative<net::EnteredWorld>(event) || std::holds_alternative<net::Respawned>(event)) {
    dead = false;
  } else if (auto* vitals = std::get_if<net::Vitals>(&event); vitals && vitals->life != 0) {
    dead = false;
  } else if (auto* killed = std::get_if<net::Killed>(&event); killed && !killed->victim) {
    dead = true;
  }
  if (!dead) return true;
  // A swing at someone else, or at no one, still passes while the hero is dead.
  if (auto* swing = std::get_if<net::Swing>(&event)) return !(swing->target && *swing->target == net::kHeroIndex);
  if (auto* hit = std::get_if<net::Hit>(&event); hit && !hit->target) {
    ORV_LOG(info, "orv_client::online", "online: a hit of {} on our corpse dropped", hit->damage);
    return false;
  }
  if (auto* raw = std::get_if<net::Raw>(&event); raw && !raw->bytes.empty() && raw->bytes[0] == 0xC1) {
    const auto& b = raw->bytes;
    // The same two packets in raw form: the target's index lies at byte 7 here and at byte 4 in
    // the next, in opposite byte orders. The sizes 9 and 6 cover its two bytes.
    if (b.size() >= 9 && b[2] == 0x18 && net::be_index(b, 7) == net::kHeroIndex) return false;
    if (b.size() >= 6 && b[2] == 0x11 && net::le_index(b, 4) == net::kHeroIndex) return false;
  }
  return true;
}

std::string title_for_status(std::string_view status) {
  // A prefix test: whatever follows "offline" in the status is left out of the title.
  if (status.rfind("offline", 0) == 0) return "Tarnvale - offline";
  return "Tarnvale - " + std::string(status);
}

void pump_net_events(engine::World& world) {
  auto& state = world.local<PumpState>();
  const net::Server* server = world.get_resource<net::Server>();
  // Events still held back stay queued while there is no server and are released once one is back.
  if (!server || !server->state) return;
  std::uint64_t delay = lag_ms();
  std::vector<NetEvent> taken = net::take_events(*server);
  if (delay == 0) {
    for (NetEvent& e : taken) publish(world, state, std::move(e));
    return;
  }
  auto now = Clock::now();
  // With a lag of 200 ms, an event taken at 1.000 s is published in the first frame at or after
  // 1.200 s.
  for (NetEvent& e : taken) state.lagged.emplace_back(now + std::chrono::milliseconds(delay), std::move(e));
  while (!state.lagged.empty() && state.lagged.front().first <= now) {
    NetEvent e = std::move(state.lagged.front().second);
    state.lagged.pop_front();
    publish(world, state, std::move(e));
  }
}

void alive_report_system(engine::World& world) {
  struct AliveState {
    std::optional<double> next;
    std::uint16_t attack_speed = 0;
  };
  auto& state = world.local<AliveState>();
  // Read before the online check, so a speed that arrives while offline is not missed by the next
  // report.
  for (const NetEvent& e : world.read<NetEvent>()) {
    if (auto* speeds = std::get_if<net::Speeds>(&e)) state.attack_speed = speeds->attack;
  }
  const net::Server* server = world.get_resource<net::Server>();
  if (!server || !net::is_online(*server)) {
    state.next.reset();
    return;
  }
  double now = world.resource<engine::Time>().elapsed_secs_f64;
  // An empty next means the hero has just come online: the first report goes out at once.
  if (state.next && *state.next > now) return;
  if (!state.next) {
    ORV_LOG(info, "orv_client::online", "online: in the world, an alive report (C3 0E) every {} s", 20);
  }
  // Counted from now and not from the missed time, so a long stall is followed by one report and
  // not by a burst.
  state.next = now + kAliveEverySecs;
  // Goes through 64 bits because a double too large for 32 bits has no defined conversion. The
  // count instead wraps to 0 after about 49.7 days.
  auto millis = static_cast<std::uint32_t>(static_cast<std::uint64_t>(now * 1000.0));
  net::send_alive_report(*server, millis, state.attack_speed);
}

void line_dead_watch(engine::World& world) {
  struct WatchState {
    std::optional<double> since;
    bool fired = false;
  };
  auto& state = world.local<WatchState>();
  const net::Server* server = world.get_resource<net::Server>();
  if (!server || !net::is_online(*server)) {
    state = {};
    return;
  }
  float wait = net::answer_wait_secs(*server);
  // An answer brings the wait below 15 s and takes back the suspicion. Otherwise it must last 3 s
  // more: first seen at 100.0 s, the line is cut in the first frame from 103.0 s on.
  if (wait < 15.0f) {
    state.since.reset();
    return;
  }
  // One cut per connection: the mark is cleared only by the offline branch above, so the cut is
  // not repeated while the server still counts as online.
  if (state.fired) return;
  double now = world.resource<engine::Time>().elapsed_secs_f64;
  if (!state.since) {
    state.since = now;
    return;
  }
  if (now - *state.since < 3.0) return;
  state.fired = true;
  ORV_LOG(warn, "orv_client::online",
          "online: line dead: nothing from the server for {} s after a step, swing or cast; closing it", wait);
  net::cut_line(*server);
}

void leave_hook(engine::World& world) {
  struct HookState {
    bool parsed = false;
    bool done = false;
    std::optional<LeavePlan> plan;
  };
  auto& state = world.local<HookState>();
  if (!state.parsed) {
    state.parsed = true;
    const char* text = std::getenv("ORV_LEAVE");
    if (text) state.plan = parse_leave(text);
  }
  if (state.done || !state.plan) return;
  // The delay runs on the app's clock and not from the login, so the action can come due before
  // there is a server; the actions that need one then do nothing.
  if (world.resource<engine::Time>().elapsed_secs_f64 < state.plan->delay_secs) return;
  // Set before the action, so it is not tried again in a later frame whatever comes of it.
  state.done = true;
  const std::string& action = state.plan->action;
  ORV_LOG(info, "orv_client::online", "online: ORV_LEAVE {}", action);
  // The action's words are the runs between white space, as in any command line.
  const std::vector<std::string_view> words = shell::words(action);
  const std::string_view first = words.empty() ? std::string_view() : words[0];
  const std::string_view second = words.size() > 1 ? words[1] : std::string_view();
  const net::Server* server = world.get_resource<net::Server>();
  if (first == "cut") {
    if (server) net::cut_line(*server);
  } else if (first == "mute") {
    net::mute_line();
  } else if (first == "switch") {
    if (server) net::send_logout(*server, net::kLogoutSwitchCharacter);
  } else if (first == "drop") {
    // The server pointer refers to the resource removed here and must not be used after this line.
    if (server) (void)world.remove_resource<net::Server>();
  } else if (first == "kill") {
    // Ends the process on the spot, without destructors or exit handlers, so leave_on_exit does
    // not get to run.
    std::_Exit(9);
  } else if (first == "close") {
    // Asks for the close as a message and leaves the closing to its readers; one window is enough.
    for (auto [entity, window] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) {
      world.write(engine::WindowCloseRequested{entity});
      break;
    }
  } else if (first == "freeze") {
    const double secs = parse_freeze_secs(second);
    // Blocks the thread this system runs on for the whole time, and with it the frame.
    std::this_thread::sleep_for(std::chrono::duration<double>(secs));
    ORV_LOG(info, "orv_client::online", "online: ORV_LEAVE freeze over");
  } else {
    ORV_LOG(info, "orv_client::online", "online: ORV_LEAVE '{}' unknown (close, drop, kill, freeze <s>, switch, cut, mute)",
            action);
  }
}

void leave_on_exit(engine::World& world) {
  bool exiting = false, closed = false;
  for (const engine::AppExit& exit : world.read<engine::AppExit>()) {
    (void)exit;
    exiting = true;
  }
  for (const engine::WindowClosed& window : world.read<engine::WindowClosed>()) {
    (void)window;
    closed = true;
  }
  if (!exiting && !closed) return;
  // When both messages came in the same frame, the reason given is "app exit".
  if (const net::Server* server = world.get_resource<net::Server>()) {
    net::await_logout_answer(*server, exiting ? "app exit" : "window closed", true);
  }
}

void OnlinePlugin::build(engine::App& app) {
  app.add_message<NetEvent>();
  app.add_message<engine::WindowClosed>();
  app.add_systems(engine::Last, leave_on_exit);
  // PreUpdate puts the events into the world before the Update systems run, so those read them in
  // the same frame.
  app.add_systems(engine::PreUpdate, pump_net_events);
  app.add_systems(engine::Update, {alive_report_system, line_dead_watch});
  // The variable must be set when the app is built; without it the hook is not scheduled at all.
  if (std::getenv("ORV_LEAVE")) app.add_systems(engine::Update, leave_hook);
}

}  // namespace orv::online
