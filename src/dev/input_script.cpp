/*
 * Turns a timed script, or a file dropped in at run time, into the window and input messages a
 * user would cause. Each frame run_input_script first sends the releases left by the frame before,
 * then carries out the commands that are due, then lays the scripted pointer over the window's
 * cursor. restore_real_cursor must run later in the same frame to undo that last step. FakeCursor
 * carries the state between them: the pointer's place, the pending releases, the end of a tap, the
 * touch mode and the saved real cursor.
 */
#include "dev/input_script.hpp"

#include "actors/actor.hpp"
#include "dev/log_target.hpp"
#include "dev/script_keys.hpp"
#include "dev_core/acts_here.hpp"
#include "dev_core/input_records.hpp"
#include "dev_core/switches.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/input_file.hpp"
#include "engine/window/window.hpp"
#include "shell/text.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/menu_row.hpp"
#include "ui/window_env.hpp"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace orv::dev {
namespace {

using engine::ButtonState;
using engine::Entity;

// An argument without a comma, such as a key name, gives nothing, and the caller then leaves the
// pointer where it is.
std::optional<glm::vec2> coordinates(std::string_view arg) {
  const auto comma = arg.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = parse_f32(arg.substr(0, comma));
  const auto y = parse_f32(arg.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return glm::vec2(*x, *y);
}

// The result has two special values: NaN makes the caller drop the command, and infinity makes it
// wait at that command. A strike time of 0 counts as no strike yet. With a strike at 12.5, "+2" is
// due at 14.5.
float due_time(std::string_view time) {
  if (time.starts_with('+')) {
    const auto after = parse_f32(time.substr(1));
    if (!after) return std::numeric_limits<float>::quiet_NaN();
    const float strike = bot_strike_time();
    return strike == 0.0f ? std::numeric_limits<float>::infinity() : strike + *after;
  }
  return parse_f32(time).value_or(std::numeric_limits<float>::quiet_NaN());
}

std::optional<Entity> primary(engine::World& world) {
  for (auto [e, w] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) return e;
  return std::nullopt;
}

// The pointer's place for canvas units: the bottom bar's placement from row 429 down.
glm::vec2 canvas_to_window(engine::World& world, glm::vec2 canvas) {
  // Without window metrics the canvas point passes through unscaled.
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return canvas;
  const ui::PlacementEnv env = ui::placement_env();
  const ui::CanvasPlacement fit = canvas.y < 429.0f ? ui::ui_canvas_fit(*metrics, env) : ui::ui_canvas_fit_sliding(*metrics, env);
  // With a scale of 1.5 and an x offset of 100, canvas x 200 lands at 400.
  return {canvas.x * fit.scale + fit.x, canvas.y * fit.scale + fit.y};
}

// Presses go out now, while releases are queued for the next frame, so a "key" chord is held
// across a frame boundary. An "up" therefore also takes effect one frame later. Names that
// key_from_name does not know are skipped and the rest of the chord still counts.
void press_chord(engine::World& world, FakeCursor& cursor, Entity window, std::string_view chord, bool press, bool release) {
  for (std::string_view piece : split_at(chord, '+')) {
    const auto key = key_from_name(piece);
    if (!key) continue;
    if (press) world.write(key_message(*key, ButtonState::Pressed, window));
    if (release) cursor.releases.push_back({*key, std::nullopt});
  }
}

// Only moves the scripted pointer; the cursor message follows at the end of run_input_script. On
// any failure the pointer keeps its earlier place. When several living actors share the name, the
// first one the query yields is taken.
void point_over(engine::World& world, FakeCursor& cursor, std::string_view name) {
  std::optional<glm::vec3> at;
  std::string found;
  std::uint16_t index = 0;
  for (auto [e, actor, tf] : world.query<const actors::Actor, const engine::GlobalTransform>()) {
    if (actor.dying || !shell::equals_ascii_ignoring_case(actor.name, name)) continue;
    // Aims 60 units above the actor's origin rather than at the origin itself.
    at = tf.translation() + glm::vec3(0.0f, 60.0f, 0.0f);
    found = actor.name;
    index = actor.index;
    break;
  }
  std::optional<std::pair<engine::ComputedCamera, engine::GlobalTransform>> camera;
  for (auto [e, cam, computed, tf] : world.query<const engine::Camera, const engine::ComputedCamera, const engine::GlobalTransform>(
           engine::With<engine::Camera3d>{}, engine::Without<engine::OverlayCamera>{})) {
    // There is no break here, so the last active 3D camera with a valid projection wins.
    if (cam.is_active && computed.valid) camera = {computed, tf};
  }
  if (!at || !camera) {
    ORV_LOG(info, kLog, "input: over {}: nobody of that name in view", name);
    return;
  }
  const auto point = engine::world_to_viewport(camera->first, camera->second, *at);
  if (!point) {
    ORV_LOG(info, kLog, "input: over {}: not on screen ({})", name, "behind the camera");
    return;
  }
  const auto metrics = ui::primary_window_metrics(world);
  // Missing metrics give a window of 0 by 0, which makes the check below turn away every point but
  // the exact origin.
  const float w = metrics ? metrics->width() : 0.0f, h = metrics ? metrics->height() : 0.0f;
  if (point->x < 0.0f || point->y < 0.0f || point->x > w || point->y > h) {
    ORV_LOG(info, kLog, "input: over {}: off the window at {:.0f},{:.0f} px", name, point->x, point->y);
    return;
  }
  cursor.pos = *point;
  ORV_LOG(info, kLog, "input: over {} ({}) at {:.0f},{:.0f} px", found, index, point->x, point->y);
}

void set_physical_size(engine::Window& window, std::uint32_t w, std::uint32_t h) {
  window.resolution.physical_width = w;
  window.resolution.physical_height = h;
}

// Expects the caller to have stored the command's coordinates in cursor.pos already, since the
// verbs read the place from there. Touch verbs do nothing until the pointer has a place, and an
// unknown verb falls through without effect.
void carry_out(engine::World& world, FakeCursor& cursor, Entity window_entity, std::string_view verb, std::string_view arg,
               std::string_view rest) {
  const auto touch = [&](engine::TouchPhase phase, glm::vec2 at) {
    world.write(engine::TouchInput{phase, at, 0, window_entity});
  };
  const auto button = [&](engine::MouseButton b, bool press, bool release) {
    if (press) world.write(engine::MouseButtonInput{b, ButtonState::Pressed, window_entity});
    if (release) cursor.releases.push_back({std::nullopt, b});
  };
  if (verb == "tap" && cursor.pos) {
    touch(engine::TouchPhase::Started, *cursor.pos);
    // The finger lifts at the start of the next run, so the tap's start and end reach the game in
    // different frames.
    cursor.tap_end = cursor.pos;
  } else if (verb == "touch" && cursor.pos) {
    touch(engine::TouchPhase::Started, *cursor.pos);
  } else if (verb == "drag" && cursor.pos) {
    touch(engine::TouchPhase::Moved, *cursor.pos);
  } else if (verb == "lift" && cursor.pos) {
    touch(engine::TouchPhase::Ended, *cursor.pos);
  } else if (verb == "click") {
    button(engine::MouseButton::Left, true, true);
  } else if (verb == "rclick") {
    button(engine::MouseButton::Right, true, true);
  } else if (verb == "ldown" || verb == "rdown") {
    button(verb == "ldown" ? engine::MouseButton::Left : engine::MouseButton::Right, true, false);
  } else if (verb == "lup" || verb == "rup") {
    button(verb == "lup" ? engine::MouseButton::Left : engine::MouseButton::Right, false, true);
  } else if (verb == "key" || verb == "down" || verb == "up") {
    press_chord(world, cursor, window_entity, arg, verb != "up", verb != "down");
  } else if (verb == "char") {
    // Exactly one character (one UTF-8 sequence); its physical key only when it names one.
    const auto lead = arg.empty() ? 0u : static_cast<unsigned char>(arg.front());
    // The first byte tells how long the UTF-8 sequence is: "a" takes 1 byte, a lead byte of 0xC3
    // means 2, 0xE2 means 3 and 0xF0 means 4. An argument of another length, such as "ab", is
    // dropped.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (arg.empty() || arg.size() != length) return;
    const auto key = key_from_name(arg).value_or(engine::KeyCode::Unidentified);
    // The character is sent as written, so "A" stays upper case here, whereas key_message would
    // send "a".
    world.write(engine::KeyboardInput{key, {engine::NamedKey::Character, std::string(arg)}, ButtonState::Pressed,
                                      std::string(arg), false, window_entity});
    cursor.releases.push_back({key, std::nullopt});
  } else if (verb == "wheel" || verb == "wheelpx") {
    const float amount = parse_f32(arg).value_or(0.0f);
    world.write(engine::MouseWheel{verb == "wheel" ? engine::MouseScrollUnit::Line : engine::MouseScrollUnit::Pixel, 0.0f,
                                   amount, window_entity});
  } else if (verb == "focus" || verb == "blur") {
    world.write(engine::WindowFocused{window_entity, verb == "focus"});
  } else if (verb == "turn") {
    engine::Window& w = *world.get_mut<engine::Window>(window_entity);
    const auto width = w.resolution.physical_width, height = w.resolution.physical_height;
    if (switch_text("ORV_TURN_BY") == "wm") {
      ORV_LOG(info, kLog, "dev: turn: asks the window manager for {:.0f}x{:.0f}", w.resolution.height(), w.resolution.width());
      return;
    }
    set_physical_size(w, height, width);
    ORV_LOG(info, kLog, "dev: turn: the window {}x{} px -> {}x{}", width, height, height, width);
  } else if (verb == "minimize") {
    set_physical_size(*world.get_mut<engine::Window>(window_entity), 0, 0);
    // While this flag is set, run_input_script sets the size back to zero whenever the width is
    // found to be anything else.
    set_window_minimized(true);
    ORV_LOG(info, kLog, "dev: minimize: the window is 0x0 px");
  } else if (verb == "restore") {
    // The flag has to go, or the next run would shrink the window to zero again.
    set_window_minimized(false);
    std::uint32_t w = 1280, h = 720;
    if (const auto x = arg.find('x'); x != std::string_view::npos) {
      const auto pw = shell::parse_unsigned<std::uint32_t>(arg.substr(0, x));
      const auto ph = shell::parse_unsigned<std::uint32_t>(arg.substr(x + 1));
      // Both halves must parse: "1600x900" is taken whole, while one bad half keeps 1280x720 for
      // both.
      if (pw && ph) w = *pw, h = *ph;
    }
    set_physical_size(*world.get_mut<engine::Window>(window_entity), w, h);
    ORV_LOG(info, kLog, "dev: restore: the window is {}x{} px", w, h);
  } else if (verb == "tapmenu") {
    const auto number = shell::parse_unsigned<std::uint64_t>(arg);
    const auto* fingers = world.get_resource<touch::Fingers>();
    const auto* rows = world.get_resource<touch::MenuRows>();
    // Rows are only used while the menu is open; otherwise the command ends in the warning below.
    if (number && fingers && fingers->menu_open && rows) {
      for (const auto& [command, at] : rows->rows) {
        if (command != *number) continue;
        cursor.pos = at;
        touch(engine::TouchPhase::Started, at);
        cursor.tap_end = at;
        return;
      }
    }
    ORV_LOG(warn, kLog, "input: no open menu row for command {}", arg);
  } else if (verb == "over") {
    point_over(world, cursor, rest);
  }
}

}  // namespace

void run_input_script(engine::World& world) {
  const auto script = switch_text("ORV_INPUT");
  if (!script || !acts_here(world, "ORV_INPUT")) return;
  const auto window_entity = primary(world);
  if (!window_entity) return;
  FakeCursor& cursor = world.resource_mut<FakeCursor>();

  // The exchange empties the list before any command runs, so releases queued below wait for the
  // next frame.
  for (const Release& r : std::exchange(cursor.releases, {})) {
    if (r.key) world.write(key_message(*r.key, ButtonState::Released, *window_entity));
    if (r.button) world.write(engine::MouseButtonInput{*r.button, ButtonState::Released, *window_entity});
  }
  if (cursor.tap_end) {
    world.write(engine::TouchInput{engine::TouchPhase::Ended, *std::exchange(cursor.tap_end, std::nullopt), 0, *window_entity});
  }
  if (window_minimized()) {
    engine::Window& w = *world.get_mut<engine::Window>(*window_entity);
    if (w.resolution.physical_width != 0) set_physical_size(w, 0, 0);
  }

  const float now = world.resource<engine::Time>().elapsed_secs;
  // The place in the script lasts between frames, so each command is passed once and is not
  // repeated.
  std::size_t& index = world.local<std::size_t>();
  const std::vector<std::string_view> commands = split_at(*script, ';');
  while (index < commands.size()) {
    const std::string_view command = commands[index];
    const std::vector<std::string_view> words = shell::words(command);
    // Skips pieces without both a time and a verb, such as the empty one after a trailing
    // semicolon.
    if (words.size() < 2) {
      ++index;
      continue;
    }
    const float due = due_time(words[0]);
    if (std::isnan(due)) {
      ++index;
      continue;
    }
    // Commands run strictly in script order, so one that is not due holds back all behind it: in
    // "5 click;3 click" both run at 5 s. Commands that are due together run in the same frame.
    if (due > now) break;
    ++index;
    std::string_view verb = words[1];
    const std::string_view arg = words.size() > 2 ? words[2] : std::string_view{};
    // The verbs are listed one by one so that only these lose their first letter. "ptap 100,200"
    // becomes a tap at exactly 100,200, without the canvas scaling.
    const bool pixels = verb == "ptap" || verb == "pdrag" || verb == "pclick" || verb == "ptouch";
    if (pixels) verb.remove_prefix(1);
    const auto at = coordinates(arg);
    if (at) cursor.pos = pixels ? *at : canvas_to_window(world, *at);
    std::string_view rest;
    if (verb == "over") {
      // The words are views into the command, so the pointer difference is the offset just behind
      // the verb. Taking everything after it keeps names that contain spaces, which arg would cut
      // at the first one.
      const std::size_t after_verb = static_cast<std::size_t>(words[1].data() + words[1].size() - command.data());
      rest = shell::trim(command.substr(after_verb));
    }
    // A touch verb switches to touch mode; another verb leaves it only when it brings coordinates,
    // so a key press in between changes nothing.
    if (verb == "tap" || verb == "touch" || verb == "drag" || verb == "lift" || verb == "tapmenu") cursor.touch_mode = true;
    else if (at) cursor.touch_mode = false;
    ORV_LOG(info, kLog, "input: {}", command);
    carry_out(world, cursor, *window_entity, verb, arg, rest);
  }

  // In touch mode the window's cursor is left alone, except with ORV_OFFSCREEN set.
  if (cursor.pos && !(cursor.touch_mode && !switch_set("ORV_OFFSCREEN"))) {
    engine::Window& w = *world.get_mut<engine::Window>(*window_entity);
    const auto real = w.cursor_position;
    // A real cursor outside the window is saved as none, and that is what restore_real_cursor will
    // put back.
    if (real && real->x >= 0.0f && real->y >= 0.0f && real->x < w.resolution.width() && real->y < w.resolution.height())
      cursor.saved_cursor = real;
    else
      cursor.saved_cursor.reset();
    if (w.cursor_position != cursor.pos) {
      std::optional<glm::vec2> delta;
      if (w.cursor_position) delta = *cursor.pos - *w.cursor_position;
      world.write(engine::CursorMoved{*window_entity, *cursor.pos, delta});
    }
    w.cursor_position = cursor.pos;
  }
}

// Its conditions mirror those of the override in run_input_script, so that a cursor which was not
// replaced is not overwritten with an old saved value.
void restore_real_cursor(engine::World& world) {
  if (!switch_text("ORV_INPUT")) return;
  const auto* cursor = world.get_resource<FakeCursor>();
  if (!cursor || !cursor->pos || (cursor->touch_mode && !switch_set("ORV_OFFSCREEN"))) return;
  const auto window_entity = primary(world);
  if (!window_entity) return;
  world.get_mut<engine::Window>(*window_entity)->cursor_position = cursor->saved_cursor;
}

void read_input_file(engine::World& world) {
  static const std::optional<std::string> path = switch_text("ORV_INPUT_FILE");
  if (!path || path->empty() || !acts_here(world, "ORV_INPUT_FILE")) return;
  std::vector<engine::KeyCode>& tapped = world.local<std::vector<engine::KeyCode>>();
  // Keys tapped by an earlier file are released before the check for a new one, so they come up
  // even when no file follows.
  engine::release_tapped_keys(world, std::exchange(tapped, {}));
  // The error_code overloads report failure without throwing, so a file system error does not end
  // the run.
  std::error_code ec;
  if (!std::filesystem::exists(*path, ec)) return;
  std::ifstream in(*path);
  std::stringstream text;
  text << in.rdbuf();
  // The stream is closed before the removal because Windows may refuse to delete an open file.
  in.close();
  std::filesystem::remove(*path, ec);
  tapped = engine::apply_input_lines(world, text.str());
}

}  // namespace orv::dev
