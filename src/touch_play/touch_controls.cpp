/*
 * Turns touch messages into the cursor moves, mouse and key events and game commands that other
 * systems act on. Each run first sends out input queued earlier, then advances the timers, takes a
 * snapshot of the actors and passes each touch message down a fixed chain of branches, with the
 * plain finger-as-mouse handling last. Fingers holds the state between runs: a branch that takes a
 * finger stores its id, and that finger's later messages return to the same branch until it lifts.
 * After the messages, a held attack and the stick place the cursor again, so they have the last
 * word on where it stands.
 */
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "actors/actor.hpp"
#include "engine/input/events.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "cmdwin/command_state.hpp"
#include "fan/fan_state.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "touch/aim.hpp"
#include "touch/round_icons.hpp"
#include "touch/buttons.hpp"
#include "touch/finger_mouse.hpp"
#include "touch/frame_steps.hpp"
#include "touch/target_choice.hpp"
#include "touch/target_lock.hpp"
#include "touch/ping_choice.hpp"
#include "mapview/map_state.hpp"
#include "pings/marks.hpp"
#include "player/hero_access.hpp"
#include "skills/cursor_targeting.hpp"
#include "ui/panes.hpp"
#include "siege_war/siege_war.hpp"
#include "skills_core/skills.hpp"
#include "touch/touch.hpp"
#include "touch_play/touch_plugin.hpp"
#include "ui/window_env.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <utility>

namespace orv::touch_play {
namespace {

using touch::Fingers;
using touch::Phase;

Phase phase_of(engine::TouchPhase p) {
  switch (p) {
    case engine::TouchPhase::Started: return Phase::Started;
    case engine::TouchPhase::Moved: return Phase::Moved;
    case engine::TouchPhase::Ended: return Phase::Ended;
    case engine::TouchPhase::Canceled: return Phase::Canceled;
  }
  // Reached only by a value outside the enum. Canceled counts as a lift, so such a message ends a
  // finger's hold on a button rather than prolonging it.
  return Phase::Canceled;
}

// The cursor goes where a finger acts, as a real pointer's motion would bring it.
void move_cursor(engine::World& world, engine::Entity window, glm::vec2 p) {
  engine::Window* w = world.get_mut<engine::Window>(window);
  if (!w) return;
  std::optional<glm::vec2> delta;
  // The delta stays empty when the cursor had no position before, as there is nothing to measure
  // from.
  if (w->cursor_position) delta = p - *w->cursor_position;
  // No event goes out for a cursor already in place, so callers may repeat the same point every
  // frame.
  if (w->cursor_position == p) return;
  w->cursor_position = p;
  world.write(engine::CursorMoved{window, p, delta});
}

// Gives the hero's point in the window, or nothing when there is no camera, no hero or the hero is
// outside the view. Callers that need a direction from the hero give up on nothing.
std::optional<glm::vec2> hero_on_screen(engine::World& world, glm::vec2 size) {
  const auto camera = engine::sole_active_camera_3d(world);
  if (!camera) return std::nullopt;
  for (auto [e, t] : world.query<const engine::GlobalTransform>(engine::With<player::Player>{})) {
    const auto q = engine::world_to_viewport(camera->computed, camera->transform, t.translation());
    if (q && q->x >= 0.0f && q->y >= 0.0f && q->x < size.x && q->y < size.y) return q;
    return std::nullopt;
  }
  return std::nullopt;
}

// The three lists run in step: index i means the same actor in each, so whatever adds to one must
// add to all.
struct Scene {
  std::vector<touch::TargetCandidate> candidates;
  std::vector<glm::vec2> screen;  // each candidate's screen point
  std::vector<std::optional<glm::vec2>> top;  // 150 units above its feet
  std::optional<glm::vec3> hero;
};

bool inside(glm::vec2 q, glm::vec2 size) { return q.x >= 0.0f && q.y >= 0.0f && q.x < size.x && q.y < size.y; }

// The actors as the attack's target choice sees them this frame.
Scene scene_of(engine::World& world, glm::vec2 size) {
  Scene out;
  const auto camera = engine::sole_active_camera_3d(world);
  // Set before the camera check, so the hero's place is known even when there is no camera and the
  // lists stay empty.
  for (auto [e, t] : world.query<const engine::GlobalTransform>(engine::With<player::Player>{})) out.hero = t.translation();
  if (!camera) return out;
  for (auto [e, a, t] : world.query<const actors::Actor, const engine::GlobalTransform>()) {
    const glm::vec3 at = t.translation();
    const auto q = engine::world_to_viewport(camera->computed, camera->transform, at);
    out.candidates.push_back({a.index, at, a.kind == actors::ActorKind::Player, a.class_number, a.dying || a.dead_time > 0.0f,
                              a.owner.has_value(), q && inside(*q, size)});
    // An actor that cannot be projected still gets a filler point, which keeps the lists in step.
    // Check on_screen before using a point from here, as points outside the window are stored too.
    out.screen.push_back(q.value_or(glm::vec2(-1.0f)));
    // The first sight of a few players, for whoever scripts a finger onto them.
    std::vector<std::uint16_t>& seen = world.local<std::vector<std::uint16_t>>();
    if (a.kind == actors::ActorKind::Player && a.index != 512 && q && inside(*q, size) && seen.size() < 16 &&
        std::ranges::find(seen, a.index) == seen.end()) {
      // The list lasts between runs, so a player is logged once, and at most 16 are.
      seen.push_back(a.index);
      ORV_LOG(info, "orv_client::touch", "touch: player {} in view at {:.0f},{:.0f}", a.index, q->x, q->y);
    }
    const auto up = engine::world_to_viewport(camera->computed, camera->transform, at + glm::vec3(0.0f, 0.0f, 150.0f));
    out.top.push_back(up && inside(*up, size) ? up : std::nullopt);
  }
  return out;
}

// Another player whose figure (feet to 150 units up) lies within 36 px of the finger.
std::optional<std::uint16_t> player_under_finger(const Scene& scene, glm::vec2 p) {
  std::optional<std::uint16_t> best;
  // Shrinks to the nearest distance found so far, so the closest figure wins. On an equal distance
  // the later one does.
  float best_d = 36.0f;
  for (std::size_t i = 0; i < scene.candidates.size(); ++i) {
    const touch::TargetCandidate& c = scene.candidates[i];
    if (!c.player || c.dead || c.id == 512 || !c.on_screen) continue;
    const glm::vec2 feet = scene.screen[i];
    // Without a usable head point the figure stands 100 px up from its feet.
    glm::vec2 top = scene.top[i].value_or(feet);
    // Covers both a missing head point, where top equals feet and the distance is 0, and a figure
    // seen so steeply that it is nearly flat on the screen.
    if (glm::distance(top, feet) < 20.0f) top = feet - glm::vec2(0.0f, 100.0f);
    const glm::vec2 spine = top - feet;
    const float len2 = glm::dot(spine, spine);
    // Finds the nearest point on the line from feet to head, held to its ends by the clamp. With
    // feet (200, 400), top (200, 300) and the finger at (220, 350), t is 0.5 and the distance 20,
    // which is a hit.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - feet, spine) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::distance(p, feet + t * spine);
    if (d <= best_d) {
      best_d = d;
      best = c.id;
    }
  }
  return best;
}

// A target that is dead, off the screen or no longer in the scene gives nothing. The held attack
// takes that as the sign to look for another.
std::optional<glm::vec2> target_on_screen(const Scene& scene, std::uint16_t id) {
  for (std::size_t i = 0; i < scene.candidates.size(); ++i)
    if (scene.candidates[i].id == id && scene.candidates[i].on_screen && !scene.candidates[i].dead) return scene.screen[i];
  return std::nullopt;
}

// The choice is measured from the hero's place in the world, so without a hero there is none.
std::optional<std::uint16_t> pick_target(const Scene& scene, const Fingers& f) {
  if (!scene.hero) return std::nullopt;
  return touch::preferred_target(f, scene.candidates, *scene.hero, siege_war::crown_open());
}

// The flick's direction runs from where the finger went down to p, and is applied from the hero's
// point on the screen. Where the button itself lies does not matter.
std::optional<std::uint16_t> flicked(engine::World& world, const Scene& scene, const Fingers& f, glm::vec2 size, glm::vec2 p) {
  const auto hero = hero_on_screen(world, size);
  if (!hero) return std::nullopt;
  return touch::flick_target(scene.candidates, scene.screen, *hero, p - f.target_start, f.players_mode == 1,
                             siege_war::crown_open());
}

std::string id_or_nothing(std::optional<std::uint16_t> id) { return id ? std::to_string(*id) : "nothing"; }

std::optional<touch::PingTile> map_tile_at(engine::World& world, glm::vec2 p) {
  const auto* view = world.get_resource<mapview::View>();
  const auto metrics = ui::primary_window_metrics(world);
  if (!view || !metrics) return std::nullopt;
  // Only notes whether a hero exists. The tile lookup below starts from the hero's tile, so
  // without one there is no answer.
  bool hero = false;
  for (auto&& row : world.query<const player::Player>()) {
    (void)row;
    hero = true;
  }
  if (!hero) return std::nullopt;
  const ui::PlacementEnv env = ui::placement_env();
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(*metrics, env);
  const float height = metrics->height();
  // The small layout applies when touch is active and the window is under 460 high. The corner
  // button's rectangle goes along with the point so that the lookup can take it into account.
  const auto corner = touch::corner_button_rect(env.touch_active && height < 460.0f, height, fit.scale);
  return touch::map_point_to_tile(p, {fit.x, fit.y}, fit.scale, view->pan, view->zoom, mapview::hero_tile_pos(world), corner);
}

// The camera's ray through p walked down to the terrain.
std::optional<touch::PingTile> ground_tile_at(engine::World& world, glm::vec2 p) {
  const auto camera = engine::sole_active_camera_3d(world);
  if (!camera) return std::nullopt;
  const auto ray = skills::cursor_ray(*camera, p);
  if (!ray) return std::nullopt;
  // The terrain height is passed as a function, so the march can ask for it at any point along the
  // ray. No camera, no ray or no ground met all give nothing.
  const auto q = skills::march_to_ground(*ray, [&](float x, float y) { return player::ground_height(world, x, y); });
  if (!q) return std::nullopt;
  return touch::PingTile{skills::tile_of_units(q->x), skills::tile_of_units(q->y)};
}

// The Ping button's lift: a tap pings the hero's tile, a drag the map's or the ground's tile.
void ping_finger_lifted(engine::World& world, Fingers& f, bool cancelled, glm::vec2 p) {
  // Cleared before anything else, so the button is free again however the ping turns out.
  f.ping_finger.reset();
  std::optional<touch::PingTile> hero;
  for (auto [e, h] : world.query<const player::Player>()) hero = h.tile;
  const auto* panes = world.get_resource<ui::Panes>();
  // The map and ground lookups are passed as functions, so neither needs to run unless the choice
  // calls for it.
  const auto choice = touch::ping_choice(
      cancelled, glm::distance(p, f.ping_start), hero, panes && panes->is_open("map"), [&] { return map_tile_at(world, p); },
      [&] { return ground_tile_at(world, p); });
  if (!choice) {
    ORV_LOG(info, "orv_client::touch", "touch: ping let go on nothing");
    return;
  }
  ORV_LOG(info, "orv_client::touch", "touch: {} {}, tile ({}, {})", choice->pin ? "pin" : "ping", choice->words,
          choice->tile.first, choice->tile.second);
  world.write(pings::Place{choice->pin, choice->tile});
}

// The Target button's finger: a flick previews and locks, a tap lets the lock go or toggles players mode.
void target_finger_message(engine::World& world, Fingers& f, const Scene& scene, glm::vec2 size, Phase phase, glm::vec2 p) {
  if (phase == Phase::Moved) {
    f.target_pos = p;
    // Inside the slop the preview keeps its last value, as a short move has no clear direction
    // yet.
    if (glm::distance(p, f.target_start) <= touch::kFlickSlop) return;
    const auto found = flicked(world, scene, f, size, p);
    // True when a target appears or goes, or when one target gives way to another. The log line is
    // therefore written on a change and not on every move.
    if (found.has_value() != f.preview_found || (found && *found != f.preview_id)) {
      ORV_LOG(info, "orv_client::touch", "touch: Target flicked toward {}", id_or_nothing(found));
      f.preview_found = found.has_value();
      f.preview_id = found.value_or(0);
    }
    return;
  }
  if (phase != Phase::Ended && phase != Phase::Canceled) return;
  const bool flick = glm::distance(p, f.target_start) > touch::kFlickSlop;
  // The target is looked up afresh from the lifting point and not taken from the preview. A
  // cancelled finger or a mere tap passes nothing on.
  const auto found = phase == Phase::Ended && flick ? flicked(world, scene, f, size, p) : std::nullopt;
  switch (touch::end_target_finger(f, p, phase == Phase::Canceled, found)) {
    case touch::TargetEnd::Locked:
      ORV_LOG(info, "orv_client::touch", "touch: target locked on {} {}", f.players_mode == 1 ? "player" : "monster",
              f.lock_player);
      break;
    case touch::TargetEnd::LetGo: ORV_LOG(info, "orv_client::touch", "touch: target lock let go"); break;
    case touch::TargetEnd::PlayersOn: ORV_LOG(info, "orv_client::touch", "touch: Target takes players (Ctrl held)"); break;
    case touch::TargetEnd::PlayersOff: ORV_LOG(info, "orv_client::touch", "touch: Target takes monsters"); break;
    case touch::TargetEnd::Nothing: break;
  }
}

// Quick slot n (the hot bar's slot n + 5) casts its skill on the target: a tap's is the nearest
// monster, an aim's the one the drag points at.
void cast_quick_slot(engine::World& world, std::uint8_t n, std::optional<std::uint16_t> target) {
  auto* skills = world.get_resource_mut<skills::Skills>();
  if (!skills) return;
  // n counts from 0, so quick slot 0 is hot_slots[5], while the log lines count from 1.
  const std::optional<std::uint16_t> skill = skills->hot_slots[5 + n];
  if (!skill) {
    ORV_LOG(info, "orv_client::touch", "touch: slot {} is empty, the skill list opens for it", n + 1);
    skills->list_open = true;
    // Remembers which quick slot the opened skill list is to fill.
    touch::set_quick_slot_choice(n);
    return;
  }
  // A slot may still name a skill that is not among the learned ones. Nothing is cast then.
  if (std::ranges::none_of(skills->learned, [&](const skills::ListedSkill& l) { return l.skill == *skill; })) return;
  if (!target) {
    ORV_LOG(info, "orv_client::touch", "touch: slot {} (skill {}): no monster near, nothing cast", n + 1, *skill);
    return;
  }
  ORV_LOG(info, "orv_client::touch", "touch: slot {} casts skill {} at {}", n + 1, *skill, *target);
  const skills::CastAim aim{skills::AimKind::Monster, *target};
  skills->request = aim;
  // The request alone is enough when the skill is already the current one. Otherwise the skill and
  // its aim are also left as a pending cast.
  if (skills->current_skill != skill) skills->pending = skills::PendingCast{*skill, aim};
}

// At most one key event leaves the queue per run of touch_controls, so the press and the release
// reach the game in different frames.
void queue_key_tap(Fingers& f, engine::KeyCode k) {
  f.key_queue.push_back({k, engine::ButtonState::Pressed});
  f.key_queue.push_back({k, engine::ButtonState::Released});
}

// The Pick, Names and potion buttons for a finger going down in the world off the interface; true
// when one of them took the finger.
bool key_button_down(engine::World& world, Fingers& f, const touch::ButtonSpots& spots, engine::Entity window,
                     touch::FingerId id, glm::vec2 p, glm::vec2 size) {
  if (touch::button_hit(spots, touch::ButtonKind::Pick, p)) {
    ORV_LOG(info, "orv_client::touch", "touch: pick up");
    // Pick is the one button here that keeps its finger, because holding it repeats the tap until
    // the lift.
    f.pick_held = true;
    f.pick_finger = id;
    // Starting from 0, the next tap comes on the 15th run after this one, then on the 30th and so
    // on.
    f.pick_frames = 0;
    queue_key_tap(f, engine::KeyCode::Space);
    if (const auto hero = hero_on_screen(world, size)) move_cursor(world, window, *hero);
    return true;
  }
  if (touch::button_hit(spots, touch::ButtonKind::Names, p)) {
    ORV_LOG(info, "orv_client::touch", "touch: item names");
    queue_key_tap(f, engine::KeyCode::AltLeft);
    return true;
  }
  if (const auto n = touch::potion_button_hit(spots, p)) {
    // Index 0 is Q and any other index is W.
    const engine::KeyCode key = *n == 0 ? engine::KeyCode::KeyQ : engine::KeyCode::KeyW;
    ORV_LOG(info, "orv_client::touch", "touch: potion button {}", *n == 0 ? "KeyQ" : "KeyW");
    queue_key_tap(f, key);
    return true;
  }
  return false;
}

}  // namespace

// Gathers the measures the button layout depends on. Without a primary window it returns the
// default frame.
touch::ButtonFrame button_frame(engine::World& world) {
  touch::ButtonFrame frame;
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return frame;
  const ui::PlacementEnv env = ui::placement_env();
  const ui::CanvasPlacement phone = ui::place_for_phone(*metrics, env);
  const ui::Margins inset = ui::inset_offset(env);
  frame.width = metrics->width();
  // This is the usable height and not the window's full height, and the test for the eased bar
  // below uses it too.
  frame.height = ui::usable_height(*metrics, env);
  frame.inset_top = inset.top;
  frame.inset_side = inset.right;
  frame.canvas_scale = phone.scale;
  frame.canvas_y = phone.y;
  frame.upright = env.upright_on && !env.upright_wide;
  // The slide of the bar counts only with touch active and a height under 460. Otherwise the value
  // is fixed at 1.
  frame.bar_eased = env.touch_active && frame.height < 460.0f ? touch::eased_slide(env.bar_slide) : 1.0f;
  return frame;
}

// Meant to run once per frame, ahead of the engine's own input systems, as the frame counts and
// the queues assume. The order inside matters: queued input leaves before new touches are read, so
// a click queued by a touch goes out in a later frame, after the cursor has moved to it.
void touch_controls(engine::World& world) {
  Fingers& f = world.resource_mut<Fingers>();
  const auto window = engine::primary_window(world);
  if (!window) return;
  const engine::Window* win = world.get<engine::Window>(*window);
  const glm::vec2 size{win->resolution.width(), win->resolution.height()};
  const bool in_world = screen::current_screen(world) == screen::Screen::World;
  // The touched flag is set further down when a message arrives, so the first touch makes the
  // controls active from the next run on.
  touch::set_touch_active(in_world && f.touched);

  // What the queues release this frame.
  const touch::FrameInput out = touch::take_frame_input(f);
  if (out.mouse) {
    if (out.mouse->button == engine::MouseButton::Left && out.mouse->state == engine::ButtonState::Pressed) {
      const auto* over = world.get_resource<windows::PointerOverUi>();
      // Tells the touch state at the moment the left press really goes out, along with whether the
      // pointer is then over the interface in the world.
      touch::left_press_delivered(f, in_world && over && over->value, false);
    }
    world.write(engine::MouseButtonInput{out.mouse->button, out.mouse->state, *window});
  }
  if (out.key)
    world.write(engine::KeyboardInput{out.key->code, touch::logical_key_for(out.key->code), out.key->state, {}, false, *window});
  if (out.wheel != 0) world.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, static_cast<float>(out.wheel), *window});

  // Ctrl stays held while the controls target players.
  if (f.players_mode == 1 && !in_world) {
    // Leaving the world ends players mode, and the release must be queued with it or Ctrl would
    // stay down on the next screen.
    f.players_mode = 0;
    f.key_queue.push_back({engine::KeyCode::ControlLeft, engine::ButtonState::Released});
  } else if (f.players_mode == 1 && f.key_queue.empty()) {
    // Looked at only when the key queue is empty, so a press still waiting there is not queued a
    // second time. It also brings Ctrl back after something else has released it.
    const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
    if (keys && !keys->pressed(engine::KeyCode::ControlLeft))
      f.key_queue.push_back({engine::KeyCode::ControlLeft, engine::ButtonState::Pressed});
  }

  const float dt = world.resource<engine::Time>().delta_secs;
  // When the timers report a long hold, it is announced at the point where the first finger went
  // down, not where it is now.
  if (touch::advance_timers(f, dt)) world.write(fan::Held{f.first_start.x, f.first_start.y});

  const touch::ButtonSpots spots = touch::button_spots(button_frame(world));
  // A held Pick keeps picking up.
  if (f.pick_held && ++f.pick_frames % 15 == 0) queue_key_tap(f, engine::KeyCode::Space);

  // Outside the world the scene is empty, so the target and player lookups below find nothing.
  const Scene scene = in_world ? scene_of(world, size) : Scene{};
  // The clock runs only in hold state 0, where a finger waits on a player. State 1 means the rest
  // of that finger is swallowed, and kNone that no finger is held.
  if (f.hold_state == 0 && (f.hold_time += dt) >= touch::kInspectHold) {
    f.hold_state = 1;
    f.menu_open = true;
    f.menu_player = f.hold_player;
    ORV_LOG(info, "orv_client::touch", "touch: player {} held, the menu opens", f.hold_player);
  }

  if (f.lock && !touch::keep_lock(f, scene.candidates, siege_war::crown_open()))
    ORV_LOG(info, "orv_client::touch", "touch: target lock on {} gone", f.lock_player);

  // Read once, before the loop, so all messages of this run are judged by the same answer.
  const bool over_ui = [&] {
    const auto* over = world.get_resource<windows::PointerOverUi>();
    return over && over->value;
  }();
  // The checks for fingers already taken come before most of those for new ones, and each ends in
  // continue. A new branch that keeps a finger needs its own check up here, or the later messages
  // would fall through to the mouse handling.
  for (const engine::TouchInput& m : world.read<engine::TouchInput>()) {
    f.touched = true;
    const Phase phase = phase_of(m.phase);
    const bool lifts = phase == Phase::Ended || phase == Phase::Canceled;
    glm::vec2 p = m.position;
    // Sent before the snap offset is added, so it carries the finger's true position.
    if (lifts && f.first == m.id && f.press != touch::kNone && f.inspect_sent) world.write(fan::Lifted{p.x, p.y});
    // A finger may carry a fixed offset, which is added to each of its positions. It is dropped on
    // the lift, or a later finger with the same id would inherit it.
    if (const auto snap = std::ranges::find(f.snaps, m.id, &std::pair<touch::FingerId, glm::vec2>::first); snap != f.snaps.end()) {
      p += snap->second;
      if (lifts) f.snaps.erase(snap);
    }
    if (phase == Phase::Started && f.attack_found == touch::kNone)
      ORV_LOG(info, "orv_client::touch", "touch: finger {} at {:.0f},{:.0f}", m.id, p.x, p.y);
    // While the attack button is held, its finger's moves are ignored, so sliding off the button
    // does not stop the attack.
    if (f.attack_found != touch::kNone && f.attack_finger == m.id) {
      if (lifts) touch::release_attack_button(f);
      continue;
    }
    if (f.ping_finger == m.id) {
      if (phase == Phase::Moved) f.ping_pos = p;
      if (lifts) ping_finger_lifted(world, f, phase == Phase::Canceled, p);
      continue;
    }
    if (f.target_finger == m.id) {
      target_finger_message(world, f, scene, size, phase, p);
      continue;
    }
    if (f.hold_state != touch::kNone && f.hold_finger == m.id) {
      if (lifts) {
        // A short hold is a tap: the player is clicked as the mouse would.
        if (f.hold_state == 0 && phase == Phase::Ended) {
          // The click lands where the finger went down, on the player it was held on, and not
          // where it lifted. The cursor moves now and the queued press follows in a later run.
          move_cursor(world, *window, f.hold_start);
          f.mouse_queue.push_back({engine::MouseButton::Left, engine::ButtonState::Pressed});
          f.mouse_queue.push_back({engine::MouseButton::Left, engine::ButtonState::Released});
        }
        f.hold_state = touch::kNone;
      }
      continue;
    }
    // With the menu open, any new finger closes it, and one that lands on a row sends that row's
    // command first.
    if (phase == Phase::Started && f.menu_open) {
      const auto row = std::ranges::find_if(f.menu_rows, [&](const auto& r) {
        // A row is a box of 150 by 34 px around its centre. With a row at (400, 200), a finger at
        // (460, 215) hits it and one at (460, 220) does not.
        return std::abs(p.x - r.second.x) <= 75.0f && std::abs(p.y - r.second.y) <= 17.0f;
      });
      if (row != f.menu_rows.end()) {
        if (const auto kind = cmdwin::command_of_value(row->first)) {
          ORV_LOG(info, "orv_client::touch", "touch: menu picks command {} on player {}", row->first, f.menu_player);
          world.write(cmdwin::Command{*kind, f.menu_player});
        }
      } else {
        ORV_LOG(info, "orv_client::touch", "touch: player menu closed");
      }
      f.menu_open = false;
      f.hold_finger = m.id;  // the rest of this finger goes nowhere
      f.hold_state = 1;
      continue;
    }
    if (f.slot_held && f.slot_finger == m.id) {
      f.slot_pos = p;
      const float pulled = glm::distance(p, f.slot_start);
      // Stays set once the finger has strayed, even if it comes back. A lift that moved but was
      // never pulled far enough to aim casts nothing.
      if (phase == Phase::Moved && pulled > touch::kMoveSlop) f.moved = true;
      if (phase == Phase::Moved && pulled > touch::kStickPull && !f.slot_aimed) {
        f.slot_aimed = true;
        ORV_LOG(info, "orv_client::touch", "touch: slot {} aims, a drag picks the target", f.slot_index + 1);
      }
      if (lifts) {
        f.slot_held = false;
        // Reads the flag and clears it in one step, ahead of the cancel check, so that a cancelled
        // finger leaves no aim behind.
        const bool aimed = std::exchange(f.slot_aimed, false);
        if (phase != Phase::Ended) continue;
        if (aimed) {
          const auto hero = hero_on_screen(world, size);
          // The pull is measured from the finger's start and applied from the hero, as with the
          // Target button. If the hero is not in view there is no target, and the slot reports
          // that nothing was cast.
          const auto target = hero ? touch::flick_target(scene.candidates, scene.screen, *hero, p - f.slot_start,
                                                         f.players_mode == 1, siege_war::crown_open())
                                   : std::nullopt;
          ORV_LOG(info, "orv_client::touch", "touch: slot {} aimed toward {:.0f},{:.0f}, at {}", f.slot_index + 1,
                  (p - f.slot_start).x, (p - f.slot_start).y, target ? std::to_string(*target) : "nothing");
          cast_quick_slot(world, f.slot_index, target);
        } else if (!f.moved) {
          cast_quick_slot(world, f.slot_index, pick_target(scene, f));
        }
      }
      continue;
    }
    if (f.pick_held && f.pick_finger == m.id) {
      // The lift ends the repeated taps. Moves of this finger do nothing.
      if (lifts) f.pick_held = false;
      continue;
    }
    if (phase == Phase::Started && in_world && bar_tab_hit(world, p)) {
      touch::set_touch_bar_down(!touch::touch_bar_down());
      ORV_LOG(info, "orv_client::touch", "touch: bar tab, the touch bar goes {}", touch::touch_bar_down() ? "down" : "up");
      f.hold_finger = m.id;  // the rest of this finger goes nowhere
      f.hold_state = 1;
      continue;
    }
    if (phase == Phase::Started && in_world && !over_ui && f.attack_found == touch::kNone &&
        touch::button_hit(spots, touch::ButtonKind::Attack, p)) {
      const auto target = pick_target(scene, f);
      ORV_LOG(info, "orv_client::touch", "touch: attack button, swing on {}", target ? std::to_string(*target) : "nothing");
      // The button takes the finger even with no target. The 0 is then only a filler, as the flag
      // beside it says none was found, and the code after the loop keeps looking while the button
      // is held.
      touch::press_attack_button(f, m.id, engine::MouseButton::Left, target.has_value(), target.value_or(0));
      if (target)
        if (const auto q = target_on_screen(scene, *target)) move_cursor(world, *window, *q);
      continue;
    }
    if (phase == Phase::Started && in_world && !over_ui && !f.target_finger &&
        touch::button_hit(spots, touch::ButtonKind::Target, p)) {
      f.target_finger = m.id;
      f.target_start = f.target_pos = p;
      // Clears what an earlier flick left, so the new finger starts without a preview.
      f.preview_found = false;
      continue;
    }
    if (phase == Phase::Started && in_world && !over_ui && !f.ping_finger && touch::button_hit(spots, touch::ButtonKind::Ping, p)) {
      f.ping_finger = m.id;
      f.ping_start = f.ping_pos = p;
      continue;
    }
    if (phase == Phase::Started && in_world && !over_ui && key_button_down(world, f, spots, *window, m.id, p, size)) continue;
    if (phase == Phase::Started && in_world && f.attack_found == touch::kNone)
      if (const auto player = player_under_finger(scene, p)) {
        f.hold_finger = m.id;
        f.hold_start = p;
        f.hold_time = 0.0f;
        f.hold_player = *player;
        // Starts the hold clock. Lifting before kInspectHold clicks the player, and staying longer
        // opens the menu at the top of a later run.
        f.hold_state = 0;
        continue;
      }
    if (phase == Phase::Started && in_world && !over_ui)
      if (const auto n = touch::slot_button_hit(spots, p)) {
        ORV_LOG(info, "orv_client::touch", "touch: cluster slot {}", *n + 1);
        f.slot_held = true;
        f.slot_finger = m.id;
        f.slot_index = *n;
        f.slot_start = f.slot_pos = p;
        // Both flags may be left over from an earlier finger and would turn a clean tap into a
        // drag.
        f.moved = f.slot_aimed = false;
        continue;
      }
    // Gestures (the stick, the pinch) belong to the view, not to a finger on the interface.
    const bool gestures = !over_ui;
    // Reached by fingers that no branch above has taken. The result tells whether the cursor
    // should follow this message.
    if (touch::finger_as_mouse(f, m.id, phase, gestures, p)) move_cursor(world, *window, p);
  }

  // The held attack follows its target, or goes on to the next one.
  if (f.attack_found != touch::kNone) {
    // Nothing here means that no target had been found yet or that the last one died or left the
    // screen.
    std::optional<glm::vec2> at = f.attack_found == 1 ? target_on_screen(scene, f.attack_target) : std::nullopt;
    if (!at) {
      if (const auto next = pick_target(scene, f)) {
        ORV_LOG(info, "orv_client::touch", "touch: attack goes on to {}", *next);
        // The old press is let go before the new one is queued, so the game sees a fresh press on
        // the new target.
        if (f.attack_pressed) f.mouse_queue.push_back({f.attack_button, engine::ButtonState::Released});
        f.mouse_queue.push_back({f.attack_button, engine::ButtonState::Pressed});
        f.attack_pressed = true;
        f.attack_found = 1;
        f.attack_target = *next;
        at = target_on_screen(scene, *next);
      }
    }
    // Repeated every frame, so the cursor stays on a target that walks.
    if (at) move_cursor(world, *window, *at);
  }

  // The stick walks the hero toward the pull: the held left button follows a cursor kept at the
  // stick's radius from the hero.
  if (!f.second && f.stick && glm::length(f.stick_vec) > 0.0f) {
    // Only the direction of the pull counts, not its length. With the hero at (640, 360), a height
    // of 720 and a pull of (3, 4), the direction is (0.6, 0.8) and the radius 158.4, so the cursor
    // goes to about (735, 487).
    if (const auto hero = hero_on_screen(world, size))
      move_cursor(world, *window, *hero + glm::normalize(f.stick_vec) * (0.22f * size.y));
  }
}

void TouchPlugin::build(engine::App& app) {
  // Created even when the switch is absent, so that code asking for the finger state still finds
  // it. The systems and the other resources need the switch.
  app.init_resource<touch::Fingers>();
  if (!shell::switch_present("ORV_PHONE")) return;
  // Must come before the input systems, so that the events written here are taken in during the
  // same frame.
  app.add_systems(engine::PreUpdate, touch_controls).before(engine::InputSystems{});
  app.init_resource<touch::Aiming>();
  app.init_resource<touch::RoundIcons>();
  app.add_systems(engine::Startup, load_touch_pictures);
  app.add_systems(engine::Update, {layout_touch_buttons, show_player_menu, show_lock_mark, show_bar_tab, place_head_bars,
                                   show_stick, show_ping_pin, tap_position_box, show_choice_pads});
  app.add_systems(engine::Update, track_aim);
  // These run after track_aim in order to draw this frame's aim and not the last one's.
  app.add_systems(engine::Update, {show_aim_pieces, show_aim_marks}).after(track_aim);
  ORV_LOG(info, "orv_client::touch", "touch: controls on (phone layout)");
}

}  // namespace orv::touch_play
