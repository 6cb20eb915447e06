// The fan's input state machine, the handling of its choices, its opening and closing, the face
// of its key and the scripted test steps.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "cmdwin/command_state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/synthetic_keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/window/window.hpp"
#include "fan/fan_systems.hpp"
#include "fan/log_target.hpp"
#include "i18n/text_table.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"
#include "ui/social.hpp"
#include "ui/window_env.hpp"
#include "web/lookup.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace orv::fan {
namespace {

constexpr engine::Color kFanNotice = engine::Color::linear_rgba(1.0f, 210.0f / 255.0f, 100.0f / 255.0f, 1.0f);

bool in_box(const Box& b, float x, float y) { return b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1; }

bool chat_typing(engine::World& world) {
  const auto* typing = world.get_resource<canvas::Typing>();
  return typing && typing->chat_typing;
}

// Tells a click on one of the fan's buttons from one outside it; both kinds of button have to be
// asked.
bool any_fan_button_pressed(engine::World& world) {
  for (auto [e, key, interaction] : world.query<const FanKeyButton, const engine::Interaction>())
    if (interaction == engine::Interaction::Pressed) return true;
  for (auto [e, row, interaction] : world.query<const FanRowButton, const engine::Interaction>())
    if (interaction == engine::Interaction::Pressed) return true;
  return false;
}

// Indices of the buttons that became pressed since the system last ran. The Changed filter makes a
// button held down report once.
template <class Marker>
std::vector<std::size_t> tapped(engine::World& world) {
  std::vector<std::size_t> out;
  for (auto [e, marker, interaction] :
       world.query<const Marker, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) out.push_back(marker.index);
  return out;
}

// A target is hit within its radius plus 4. A row also answers in a box of 140 by 44 around its
// centre, so with radius 20 a point 60 aside and 10 down hits a row but not a key.
bool hits(const FanTarget& t, float x, float y) {
  const float dx = x - t.x, dy = y - t.y;
  if (std::sqrt(dx * dx + dy * dy) <= t.radius + 4.0f) return true;
  return t.kind == kRowTarget && std::abs(dx) <= 70.0f && std::abs(dy) <= 22.0f;
}

void notice(engine::World& world, std::string text) {
  if (auto* log = world.get_resource_mut<chat::ChatLog>()) chat::post_notice(*log, std::move(text), kFanNotice);
}

// The rows Normal, Party, Guild and Whisper share their numbers with the chat line's channels.
static_assert(static_cast<int>(ChatRow::Normal) == static_cast<int>(chat::ChatChannel::Normal) &&
              static_cast<int>(ChatRow::Party) == static_cast<int>(chat::ChatChannel::Party) &&
              static_cast<int>(ChatRow::Guild) == static_cast<int>(chat::ChatChannel::Guild) &&
              static_cast<int>(ChatRow::Whisper) == static_cast<int>(chat::ChatChannel::Whisper));
// The cast holds only for the four rows asserted above; the Global row must go through choose_key
// instead.
void open_chat_line(engine::World& world, ChatRow row) {
  world.write(chat::SayTo{static_cast<chat::ChatChannel>(row)});
}

// Carries out one fan key. Map and Command act through a synthetic key press, Look arms the web
// look-up, Party and Trade arm a command, and Global asks for the social chat. Keys pressed here
// are added to pending, which do_fan_choice releases on its next run.
void choose_key(engine::World& world, FanKey key, std::vector<engine::KeyCode>& pending) {
  ORV_LOG(info, kLog, "fan: {}", fan_key_name(key));
  switch (key) {
    case FanKey::Map:
    case FanKey::Command: {
      for (const FanKeyEntry& row : kFanKeys) {
        if (row.action != key || !row.emulated) continue;
        // Without a window there is no press and nothing joins pending, so no release goes out
        // without its press.
        if (const std::optional<engine::Entity> window = engine::primary_window(world)) {
          world.write(engine::synthetic_key(*row.emulated, engine::ButtonState::Pressed, *window));
          pending.push_back(*row.emulated);
        }
      }
      break;
    }
    case FanKey::Look:
      world.init_resource<web::Lookup>().on = true;
      ORV_LOG(info, kLog, "wiki: look-up armed");
      notice(world, shell::switch_present("ORV_PHONE")
                        ? "Tap an item, monster, NPC or player to open its wiki page. Double-tap bare ground to cancel."
                        : "Click an item, monster, NPC or player to open its wiki page. Double-click bare ground to cancel.");
      break;
    case FanKey::Party:
      world.write(cmdwin::Arm{cmdwin::CommandKind::Party});
      notice(world, std::string(i18n::tr("fan.tap_a_player_next_to")));
      break;
    case FanKey::Trade:
      world.write(cmdwin::Arm{cmdwin::CommandKind::Trade});
      notice(world, std::string(i18n::tr("fan.tap_a_player_next_to_2")));
      break;
    case FanKey::Global:
      world.write(ui::Social{ui::SocialAction::Chat});
      break;
  }
}

}  // namespace

// Turns holds, presses, taps and releases into the fan's state and into Do messages, which
// do_fan_choice carries out. open (the keys) and rows_open (the chat rows) exclude each other: a
// branch that sets one clears the other. release_armed says that the next release may choose the
// target under it; acted says that this run already used a hold or press, which keeps the folding
// at the end from undoing it.
void handle_fan_input(engine::World& world) {
  const bool typing = chat_typing(world);
  const std::optional<LayoutInputs> in = layout_inputs(world);
  Fan& fan = world.resource_mut<Fan>();
  bool acted = false;

  std::vector<Held> holds;
  for (const Held& h : world.read<Held>()) holds.push_back(h);
  for (const Held& h : holds) {
    if (!in || typing) continue;
    if (in_box(in->chat_key, h.x, h.y)) {
      ORV_LOG(info, kLog, "fan: the Chat key held");
      fan.rows_open = true;
      fan.open = false;
      fan.release_armed = true;
      acted = true;
    } else if (in_box(in->fan_key, h.x, h.y)) {
      ORV_LOG(info, kLog, "fan: the fan's key held");
      fan.open = true;
      fan.rows_open = false;
      fan.release_armed = true;
      acted = true;
    }
  }

  std::vector<Press> presses;
  for (const Press& p : world.read<Press>()) presses.push_back(p);
  for (const Press& p : presses) {
    // Tested before typing, so the Chat key opens its rows even while the chat line is open.
    if (p.key == 1) {
      ORV_LOG(info, kLog, "fan: the Chat key held");
      fan.open = false;
      fan.rows_open = true;
      fan.release_armed = true;
      acted = true;
    } else if (typing) {
      ORV_LOG(info, kLog, "fan: not while the chat line is open");
    } else if (fan.armed || (world.get_resource<web::Lookup>() && world.resource<web::Lookup>().on) ||
               world.resource<cmdwin::Armed>().active) {
      // With something armed, the press only disarms and leaves the fan as it was. fan.armed is a
      // copy that show_fan_face refreshes, so the condition asks the look-up and the command
      // directly as well.
      world.init_resource<web::Lookup>().on = false;
      world.resource_mut<cmdwin::Armed>().active = false;
      ORV_LOG(info, kLog, "fan: disarmed");
      acted = true;
    } else {
      fan.open = !fan.open;
      fan.rows_open = false;
      // A press that opens the fan lets its own release choose; a press that folds it must not.
      fan.release_armed = fan.open;
      ORV_LOG(info, kLog, "fan: {}", fan.open ? "open" : "folded");
      acted = true;
    }
  }

  for (std::size_t i : tapped<FanKeyButton>(world))
    if (fan.open && i < kFanKeys.size()) world.write(Do{kKeyTarget, static_cast<std::uint8_t>(kFanKeys[i].action)});
  for (std::size_t i : tapped<FanRowButton>(world))
    if (i < kChatRows.size()) world.write(Do{kRowTarget, static_cast<std::uint8_t>(kChatRows[i].channel)});

  std::optional<Lifted> last_lift;
  for (const Lifted& l : world.read<Lifted>()) last_lift = l;
  const auto& mouse = world.resource<engine::ButtonInput<engine::MouseButton>>();
  const bool released = mouse.just_released(engine::MouseButton::Left);
  if ((last_lift || released) && fan.release_armed) {
    // Spent whether or not a target is hit: a release over bare ground chooses nothing, and
    // another release counts only after a new hold or press.
    fan.release_armed = false;
    std::optional<Point> at;
    if (last_lift) {
      at = Point{last_lift->x, last_lift->y};
    } else if (const std::optional<engine::Entity> window = engine::primary_window(world)) {
      // The window's cursor is kept in logical units already.
      if (const auto& cursor = world.get<engine::Window>(*window)->cursor_position) at = Point{cursor->x, cursor->y};
    }
    if (at) {
      for (const FanTarget& t : fan.targets) {
        // The first target hit ends the search, so one release gives one choice even where targets
        // overlap.
        if (!hits(t, at->x, at->y)) continue;
        world.write(Do{t.kind, t.id});
        break;
      }
    }
  }

  // Set by a click outside on the run before. A hold or press on this run cancels it; otherwise
  // the fan folds now.
  if (fan.fold_pending && !acted) {
    fan.fold_pending = false;
    if (fan.open || fan.rows_open) {
      fan.open = fan.rows_open = false;
      ORV_LOG(info, kLog, "fan: folded");
    }
  }
  fan.fold_pending = false;
  // Skipped after a hold or press, or the same click that opened the fan could mark it for
  // folding.
  if ((fan.open || fan.rows_open) && !acted) {
    // A click outside folds the fan next frame, so a click on one of its buttons still reaches it.
    if (mouse.just_pressed(engine::MouseButton::Left) && !any_fan_button_pressed(world)) fan.fold_pending = true;
    const auto& keys = world.resource<engine::ButtonInput<engine::KeyCode>>();
    if (keys.just_pressed(engine::KeyCode::Escape) || typing) {
      fan.open = fan.rows_open = false;
      ORV_LOG(info, kLog, "fan: folded");
    }
  }
}

// Releases the keys pressed on the run before, then carries out the choices received, in order.
// The gap of one run lets other systems see a key down before it comes up.
void do_fan_choice(engine::World& world) {
  auto& pending = world.local<std::vector<engine::KeyCode>>();
  if (!pending.empty()) {
    const std::optional<engine::Entity> window = engine::primary_window(world);
    for (engine::KeyCode k : pending)
      if (window) world.write(engine::synthetic_key(k, engine::ButtonState::Released, *window));
    pending.clear();
  }
  std::vector<Do> choices;
  for (const Do& d : world.read<Do>()) choices.push_back(d);
  for (const Do& d : choices) {
    if (d.kind == kRowTarget) {
      if (d.value < kChatRows.size()) {
        const auto row = static_cast<ChatRow>(d.value);
        ORV_LOG(info, kLog, "fan: chat menu {}", chat_row_name(row));
        // Global is not opened as a channel of the chat line; it goes the same way as the fan's
        // Global key.
        if (row == ChatRow::Global) choose_key(world, FanKey::Global, pending);
        else open_chat_line(world, row);
      }
    } else if (d.kind == kKeyTarget && d.value < kFanKeys.size()) {
      choose_key(world, static_cast<FanKey>(d.value), pending);
    }
    // The click that chose is the fan's, not the world's.
    world.resource_mut<engine::ButtonInput<engine::MouseButton>>().clear_just_pressed(engine::MouseButton::Left);
    // Closes both menus and spends release_armed, so the release that follows a tap cannot choose
    // a second time.
    Fan& fan = world.resource_mut<Fan>();
    fan.open = fan.rows_open = fan.release_armed = false;
  }
}

// Reads the slow-down factor, where 1 is normal speed. The whole text must be a finite number of
// at least 1: "2.5" gives 2.5, while "2x", "0.5", "inf" and no value give 1, so the division by it
// never meets zero.
float parse_fan_slow(std::optional<std::string_view> value) {
  if (!value) return 1.0f;
  const std::string text(*value);
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v < 1.0f) return 1.0f;
  return v;
}

void advance_fan_progress(engine::World& world) {
  auto& slow = world.local<std::optional<float>>();
  if (!slow) {
    const std::optional<std::string> value = shell::env_text("ORV_FAN_SLOW");
    slow = parse_fan_slow(value ? std::optional<std::string_view>(*value) : std::nullopt);
  }
  // A long frame counts as 0.1 s at most, so the fan does not jump open after a stall.
  const float dt = std::min(world.resource<engine::Time>().delta_secs, 0.1f) / *slow;
  const Fan& fan = world.resource<Fan>();
  // Folding runs 1.7 times as fast: with a factor of 2, a frame of 0.05 s adds 0.025 or takes off
  // 0.0425.
  const float next = fan.open ? std::min(fan.progress + dt, kOpenSecs) : std::max(fan.progress - 1.7f * dt, 0.0f);
  // At rest the clamped value equals the old one, so the log lines below appear once per movement
  // and not on each frame.
  if (next == fan.progress) return;
  if (next >= kOpenSecs) ORV_LOG(info, kLog, "fan: landed ({} keys, {:.2f} s)", kFanKeys.size(), kOpenSecs * *slow);
  else if (next == 0.0f) ORV_LOG(info, kLog, "fan: gone");
  world.resource_mut<Fan>().progress = next;
}

void show_fan_face(engine::World& world) {
  std::string_view name = "more";
  const auto* lookup = world.get_resource<web::Lookup>();
  const cmdwin::Armed& armed = world.resource<cmdwin::Armed>();
  // The look-up goes before a command; an active command other than Party shows as trade.
  if (lookup && lookup->on) name = "look";
  else if (armed.active) name = armed.command == cmdwin::CommandKind::Party ? "party" : "trade";
  const bool is_armed = name != "more";
  if (world.resource<Fan>().armed != is_armed) world.resource_mut<Fan>().armed = is_armed;
  const Face want{name, world.resource<Fan>().open || is_armed};
  world.set_resource_if_neq(want);
}

// Splits at semicolons and drops empty steps: "1 open;; 2 fold" gives "1 open" and "2 fold". The
// views point into the script, which has to outlive them.
std::vector<std::string_view> script_steps(std::string_view script) {
  std::vector<std::string_view> out;
  while (!script.empty()) {
    const std::size_t cut = script.find(';');
    const std::string_view step = shell::trim(script.substr(0, cut));
    if (!step.empty()) out.push_back(step);
    if (cut == std::string_view::npos) break;
    script.remove_prefix(cut + 1);
  }
  return out;
}

// Splits at the first space: "1.5 row:party" is the command row:party at 1.5 s. A first word that
// is no finite number leaves the time empty, and the step runs at its turn; without a space there
// is no step.
std::optional<ScriptStep> parse_script_step(std::string_view step) {
  const std::size_t space = step.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  ScriptStep out;
  const std::string time(step.substr(0, space));
  char* end = nullptr;
  const float at = std::strtof(time.c_str(), &end);
  if (end != time.c_str() && *end == '\0' && std::isfinite(at)) out.at = at;
  out.command = shell::trim(step.substr(space + 1));
  return out;
}

// Runs at most one scripted step per call, in order; a step whose time has not come holds back
// those after it. Fan::script_step counts the steps begun.
void run_fan_script(engine::World& world) {
  // The outer optional says whether the variable was read, the inner one whether it was set.
  auto& script = world.local<std::optional<std::optional<std::string>>>();
  if (!script) script = shell::env_text("ORV_FAN");
  if (!*script) return;
  const std::vector<std::string_view> steps = script_steps(**script);
  const std::uint64_t done = world.resource<Fan>().script_step;
  if (done >= steps.size()) return;
  const std::string_view text = steps[done];
  const std::optional<ScriptStep> step = parse_script_step(text);
  if (!step) return;  // a step without a time never runs, nor do the steps after it
  if (step->at && *step->at > world.resource<engine::Time>().elapsed_secs) return;
  // Counted before the command is looked at, so an unknown one is passed over and not repeated.
  world.resource_mut<Fan>().script_step += 1;
  ORV_LOG(info, kLog, "fan: dev step {}", text);
  const std::string_view command = step->command;
  if (command == "open") {
    // Goes the way of a real press, so it toggles: an open fan folds, and with something armed it
    // only disarms.
    world.write(Press{0});
  } else if (command == "chat") {
    world.write(Press{1});
  } else if (command == "fold") {
    Fan& fan = world.resource_mut<Fan>();
    fan.open = fan.rows_open = false;
  } else if (command.starts_with("row:")) {
    const std::string_view name = shell::trim(command.substr(4));
    // The first row whose lower-cased label starts with the name wins; the name is compared as
    // written, so it has to be in lower case.
    const auto row = std::find_if(kChatRows.begin(), kChatRows.end(),
                                  [&](const ChatRowEntry& r) { return shell::ascii_lower(r.label).starts_with(name); });
    if (row == kChatRows.end()) ORV_LOG(info, kLog, "fan: no row {}", name);
    else world.write(Do{kRowTarget, static_cast<std::uint8_t>(row->channel)});
  } else if (command.starts_with("pick:")) {
    const std::string_view name = shell::trim(command.substr(5));
    // As for the rows, but a key is also found by its exact picture name.
    const auto key = std::find_if(kFanKeys.begin(), kFanKeys.end(), [&](const FanKeyEntry& k) {
      return shell::ascii_lower(k.label).starts_with(name) || k.picture == name;
    });
    if (key == kFanKeys.end()) ORV_LOG(info, kLog, "fan: no key {}", name);
    else world.write(Do{kKeyTarget, static_cast<std::uint8_t>(key->action)});
  }
}

}  // namespace orv::fan
