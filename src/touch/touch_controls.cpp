#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "actors/actor.hpp"
#include "engine/input/events.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "cmdwin/command_state.hpp"
#include "fan/fan_state.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "touch_core/aim.hpp"
#include "touch_core/round_icons.hpp"
#include "touch_core/buttons.hpp"
#include "touch_core/choice_pads.hpp"
#include "touch_core/finger_mouse.hpp"
#include "touch_core/finger_picks.hpp"
#include "touch_core/frame_steps.hpp"
#include "touch_core/menu_row.hpp"
#include "touch_core/target_choice.hpp"
#include "touch_core/target_lock.hpp"
#include "touch_core/ping_choice.hpp"
#include "touch_core/quick_slots.hpp"
#include "combat_core/pk_states.hpp"
#include "combat_core/targeting.hpp"
#include "player_core/hero_state.hpp"
#include "player_core/skill_kinds.hpp"
#include "skills/bar/bar_rules.hpp"
#include "skills/casting/cast_rules.hpp"
#include "skills/casting/cast_world.hpp"
#include "mapview/map_state.hpp"
#include "orv/terrain/terrain.hpp"
#include "pings/marks.hpp"
#include "player/hero_access.hpp"
#include "player/records.hpp"
#include "skills/casting/cursor_targeting.hpp"
#include "ui/panes.hpp"
#include "upright_core/upright.hpp"
#include "world/maps/loading_screen.hpp"
#include "siege_war/siege_war.hpp"
#include "skills_core/skills.hpp"
#include "touch_core/touch.hpp"
#include "touch/actor_points.hpp"
#include "touch/finger_cover.hpp"
#include "touch/touch_plugin.hpp"
#include "ui/window_env.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <string>
#include <utility>

namespace orv::touch_play {
namespace {

constexpr float kDefaultReach = 6.0f;  // tiles
constexpr std::uint8_t kSkillButton = touch::kSkillButtonSlot;

using touch::Fingers;
using touch::Phase;

Phase phase_of(engine::TouchPhase p) {
  switch (p) {
    case engine::TouchPhase::Started: return Phase::Started;
    case engine::TouchPhase::Moved: return Phase::Moved;
    case engine::TouchPhase::Ended: return Phase::Ended;
    case engine::TouchPhase::Canceled: return Phase::Canceled;
  }
  return Phase::Canceled;
}

// The cursor goes where a finger acts, as a real pointer's motion would bring it.
void move_cursor(engine::World& world, engine::Entity window, glm::vec2 p) {
  engine::Window* w = world.get_mut<engine::Window>(window);
  if (!w) return;
  std::optional<glm::vec2> delta;
  if (w->cursor_position) delta = p - *w->cursor_position;
  if (w->cursor_position == p) return;
  w->cursor_position = p;
  world.write(engine::CursorMoved{window, p, delta});
}

std::optional<glm::vec2> hero_on_screen(engine::World& world, glm::vec2 size) {
  for (auto [e, t] : world.query<const engine::GlobalTransform>(engine::With<player::Player>{}))
    return viewport_point_in_window(engine::sole_active_camera_3d(world), t.translation(), size);
  return std::nullopt;
}

// The duel's opponent: the one player the target rules leave eligible while the duel lasts.
std::optional<std::uint16_t> duel_opponent(engine::World& world) {
  const auto* pk = world.get_resource<combat::PkStates>();
  if (!pk || pk->duel == 0) return std::nullopt;
  return pk->duel_opponent_index;
}

struct Scene {
  std::vector<touch::TargetCandidate> candidates;
  std::vector<glm::vec2> screen;  // each candidate's screen point
  std::vector<touch::FingerActor> fingered;   // as a finger going down sees them
  std::optional<glm::vec3> hero;
  std::optional<engine::ActiveCamera3d> camera;
  glm::vec2 size{0.0f};
  touch::TargetRules rules;  // players mode and the duel's opponent
};

// The actors as the attack's target choice sees them this frame.
Scene scene_of(engine::World& world, const Fingers& f, glm::vec2 size) {
  Scene out;
  out.camera = engine::sole_active_camera_3d(world);
  out.size = size;
  out.rules = touch::target_rules(f, duel_opponent(world));
  for (auto [e, t] : world.query<const engine::GlobalTransform>(engine::With<player::Player>{})) out.hero = t.translation();
  if (!out.camera) return out;
  const auto in_view = [&](glm::vec3 w) { return viewport_point_in_window(out.camera, w, size); };
  for (auto [e, a, t] : world.query<const actors::Actor, const engine::GlobalTransform>()) {
    const glm::vec3 at = t.translation();
    const auto q = in_view(at);
    out.candidates.push_back(target_candidate(a, at, q.has_value()));
    out.screen.push_back(q.value_or(glm::vec2(-1.0f)));
    // The first sight of a few players, for whoever scripts a finger onto them.
    std::vector<std::uint16_t>& seen = world.local<std::vector<std::uint16_t>>();
    if (a.kind == actors::ActorKind::Player && a.index != 512 && q && seen.size() < 16 && std::ranges::find(seen, a.index) == seen.end()) {
      seen.push_back(a.index);
      ORV_LOG(info, "orv_client::touch", "touch: player {} in view at {:.0f},{:.0f}", a.index, q->x, q->y);
    }
    out.fingered.push_back({a.index, out.candidates.back().dead, a.kind == actors::ActorKind::Player, out.candidates.back().trap, q,
                            in_view(point_up(t, 150.0f)), in_view(point_up(t, 60.0f))});
  }
  return out;
}

// Where the pointer follows the attack's target: its point 60 units up, while it may be shown.
std::optional<glm::vec2> target_on_screen(engine::World& world, const Scene& scene, const Fingers& f, std::uint16_t id) {
  return actor_screen_point(world, scene.camera, scene.size,
                            touch::screen_rules(scene.rules, f.lock ? std::optional(f.lock_player) : std::nullopt), id);
}

std::optional<std::uint16_t> pick_target(const Scene& scene, const Fingers& f) {
  return touch::preferred_target(f, scene.candidates, scene.hero, scene.rules);
}

std::optional<std::uint16_t> flicked(engine::World& world, const Scene& scene, const Fingers& f, glm::vec2 size, glm::vec2 p) {
  const auto hero = hero_on_screen(world, size);
  if (!hero) return std::nullopt;
  return touch::flick_target(scene.candidates, scene.screen, *hero, p - f.target_start, scene.rules);
}

std::string id_or_nothing(std::optional<std::uint16_t> id) { return id ? std::to_string(*id) : "nothing"; }

std::optional<touch::PingTile> map_tile_at(engine::World& world, glm::vec2 p) {
  const auto* view = world.get_resource<mapview::View>();
  const auto metrics = ui::primary_window_metrics(world);
  if (!view || !metrics) return std::nullopt;
  bool hero = false;
  for (auto&& row : world.query<const player::Player>()) {
    (void)row;
    hero = true;
  }
  if (!hero) return std::nullopt;
  const ui::PlacementEnv env = ui::placement_env();
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(*metrics, env);
  const float height = metrics->height();
  const auto corner = touch::corner_button_rect(env.touch_active && height < 460.0f, height, fit.scale);
  return touch::map_point_to_tile(p, {fit.x, fit.y}, fit.scale, view->pan, view->zoom, mapview::hero_tile_pos(world), corner);
}

// The camera's ray through p walked down to the terrain, in map axes.
std::optional<glm::vec3> ground_point_at(engine::World& world, glm::vec2 p) {
  const auto camera = engine::sole_active_camera_3d(world);
  if (!camera) return std::nullopt;
  const auto ray = skills::cursor_ray(*camera, p);
  if (!ray) return std::nullopt;
  return skills::march_to_ground(*ray, [&](float x, float y) { return player::ground_height(world, x, y); });
}

std::optional<touch::PingTile> ground_tile_at(engine::World& world, glm::vec2 p) {
  const auto q = ground_point_at(world, p);
  if (!q) return std::nullopt;
  return touch::PingTile{orv::terrain::tile_of(q->x), orv::terrain::tile_of(q->y)};
}

// The Ping button's lift: a tap pings the hero's tile, a drag the map's or the ground's tile.
void ping_finger_lifted(engine::World& world, Fingers& f, bool cancelled, glm::vec2 p) {
  f.ping_finger.reset();
  std::optional<touch::PingTile> hero;
  for (auto [e, h] : world.query<const player::Player>()) hero = h.tile;
  const auto* panes = world.get_resource<ui::Panes>();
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
    if (glm::distance(p, f.target_start) <= touch::kFlickSlop) return;
    const auto found = flicked(world, scene, f, size, p);
    if (found.has_value() != f.preview_found || (found && *found != f.preview_id)) {
      ORV_LOG(info, "orv_client::touch", "touch: Target flicked toward {}", id_or_nothing(found));
      f.preview_found = found.has_value();
      f.preview_id = found.value_or(0);
    }
    return;
  }
  if (phase != Phase::Ended && phase != Phase::Canceled) return;
  const bool flick = glm::distance(p, f.target_start) > touch::kFlickSlop;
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

// The hero's ground point and the point three tiles ahead along its facing. The hero's own
// transform is in the map's ground frame (its world one is turned by the map root).
struct HeroGround {
  glm::vec2 at{0.0f};
  glm::vec2 ahead{0.0f};
};
std::optional<HeroGround> hero_ground(engine::World& world) {
  for (auto [e, t] : world.query<const engine::Transform>(engine::With<player::Player>{})) {
    const glm::vec3 facing = t.rotation * glm::vec3(0.0f, -1.0f, 0.0f);
    const glm::vec2 at{t.translation.x, t.translation.y};
    return HeroGround{at, touch::ahead_point(at, {facing.x, facing.y})};
  }
  return std::nullopt;
}

// A spot cast at the point ahead, with the skill bound to it when it is not the main skill.
void cast_ahead(skills::Skills& skills, std::uint16_t skill, glm::vec2 point) {
  const skills::CastAim aim{skills::AimKind::Ground, 0, orv::terrain::tile_of(point.x), orv::terrain::tile_of(point.y)};
  skills.request = aim;
  skills.ground_point = std::array<float, 2>{point.x, point.y};
  if (skills.current_skill != skill) skills.pending = skills::PendingCast{skill, aim};
}

// Quick slot n (the hot bar's slot n + 5) casts its skill: a raven command, a skill on the target,
// one that needs none, or a spot skill three tiles ahead when no monster is near.
void cast_quick_slot(engine::World& world, std::uint8_t n, std::optional<std::uint16_t> target) {
  auto* skills = world.get_resource_mut<skills::Skills>();
  if (!skills) return;
  const std::optional<std::uint16_t> skill = skills->hot_slots[skills::kQuickSlotBase + n];
  if (!skill) return;
  const std::uint16_t k = *skill;
  const auto learned = [&] { return std::ranges::any_of(skills->learned, [&](const skills::ListedSkill& l) { return l.skill == k; }); };
  if (skills::is_raven_command(k)) {
    if (!learned() && !skills->raven_out) return;
    const std::uint8_t command = static_cast<std::uint8_t>(k - skills::kRavenCommandBase);
    if (command == 3 && !target) {
      ORV_LOG(info, "orv_client::touch", "touch: slot {} (raven attack target): no monster near, nothing sent", n + 1);
      return;
    }
    ORV_LOG(info, "orv_client::touch", "touch: slot {} gives the raven command {}", n + 1, command);
    skills->pending_raven = skills::RavenOrder{command, command == 3, command == 3 ? *target : std::uint16_t{0}};
    return;
  }
  if (!learned()) return;
  const auto u = static_cast<std::uint8_t>(player::skill_use_kind(k));
  const char* cls = touch::cast_class_name(u);
  // A release request left standing while the charge runs is taken back; the charge itself ends
  // only by the server's release or the hero's death.
  if (u == 7 && skills->nova_charging && skills->nova_release) {
    skills->nova_release.reset();
    ORV_LOG(info, "orv_client::touch", "touch: slot {} lets Nova's charge go", n + 1);
    return;
  }
  const auto ahead = hero_ground(world);
  switch (touch::slot_cast(u, target.has_value(), ahead.has_value())) {
    case touch::SlotCast::Nothing:
      ORV_LOG(info, "orv_client::touch", "touch: slot {} (skill {}, goes {}): no monster near, nothing cast", n + 1, k, cls);
      return;
    case touch::SlotCast::Ahead:
      ORV_LOG(info, "orv_client::touch", "touch: slot {} casts skill {} ({}) ahead of us, no monster near", n + 1, k, cls);
      cast_ahead(*skills, k, ahead->ahead);
      return;
    case touch::SlotCast::OnTarget:
    case touch::SlotCast::NoTarget: break;
  }
  const bool on_target = touch::slot_cast(u, target.has_value(), ahead.has_value()) == touch::SlotCast::OnTarget;
  ORV_LOG(info, "orv_client::touch", "touch: slot {} casts skill {} ({}) at {}", n + 1, k, cls, target ? std::to_string(*target) : "none");
  const skills::CastAim aim = on_target ? skills::CastAim{skills::AimKind::Monster, *target} : skills::CastAim{};
  skills->request = aim;
  // The charge starts only from a slot's binding, even when the charged skill is the current one.
  if (skills->current_skill != skill || u == 7) skills->pending = skills::PendingCast{k, aim};
}

// The screen drag d turned into a direction on the ground around the hero, through the camera.
// The ground's x and y axes run along the world's as the map root (the hero's parent) turns them.
std::optional<glm::vec2> ground_direction(engine::World& world, glm::vec2 d) {
  const auto camera = engine::sole_active_camera_3d(world);
  std::optional<glm::vec3> hero;
  glm::mat3 axes(1.0f);
  for (auto [e, t] : world.query<const engine::GlobalTransform>(engine::With<player::Player>{})) {
    hero = t.translation();
    const auto* parent = world.get<engine::ChildOf>(e);
    if (const auto* root = parent ? world.get<engine::GlobalTransform>(parent->parent) : nullptr) axes = glm::mat3(root->matrix);
  }
  if (!camera || !hero) return std::nullopt;
  const auto project = [&](glm::vec3 q) { return engine::world_to_viewport(camera->computed, camera->transform, q); };
  const auto o = project(*hero), ex = project(*hero + axes * glm::vec3(100.0f, 0.0f, 0.0f)),
             ey = project(*hero + axes * glm::vec3(0.0f, 100.0f, 0.0f));
  if (!o || !ex || !ey) return std::nullopt;
  const glm::vec2 a = *ex - *o, b = *ey - *o;
  const float det = a.x * b.y - a.y * b.x;
  if (!(std::abs(det) > 1e-4f)) return std::nullopt;
  const glm::vec2 g{(d.x * b.y - d.y * b.x) / det, (a.x * d.y - a.y * d.x) / det};
  const float len = glm::length(g);
  if (!(len > 1e-6f)) return std::nullopt;
  return g / len;
}

// How a skill aims by drag: at a target along the drag, at the ground under the finger, at the
// spot a teleport lands on at the lift, or not at all.
enum class AimKind : std::uint8_t { None, Target, Ground, Teleport };
AimKind aim_kind_of(std::uint16_t skill) {
  switch (player::skill_use_kind(skill)) {
    case player::UseKind::Target: return AimKind::Target;
    case player::UseKind::AtSpot: return AimKind::Ground;
    case player::UseKind::Teleport: return AimKind::Teleport;
    default: return AimKind::None;
  }
}

// A dragged slot aims its skill along the drag: the skills cast it on what that direction finds.
void aim_slot_skill(engine::World& world, std::uint8_t n, glm::vec2 drag, glm::vec2 finger) {
  auto* skills = world.get_resource_mut<skills::Skills>();
  if (!skills) return;
  const auto skill = n == kSkillButton ? skills->main_skill : skills->hot_slots[skills::kQuickSlotBase + n];
  const auto dir = ground_direction(world, drag);
  if (!skill || !dir) {
    skills->touch_aim.mode = 2;
    return;
  }
  const AimKind kind = aim_kind_of(*skill);
  if (kind == AimKind::Teleport) return;  // its lift decides
  if (kind == AimKind::Ground) {
    const auto q = ground_point_at(world, finger);
    if (!q) {
      skills->touch_aim.mode = 2;
      return;
    }
    skills->touch_aim = skills::TouchAim{0, 0.0f, {q->x, q->y}, {dir->x, dir->y}, *skill};
    return;
  }
  const std::uint32_t distance = skills::record_of(skills->records, *skill).distance;
  // Without a table row the aim reaches as far as a plain cast would be walked to.
  const float reach = distance > 0 ? static_cast<float>(distance) : kDefaultReach;
  skills->touch_aim = skills::TouchAim{1, reach, {}, {dir->x, dir->y}, *skill};
}

// A teleport's drag let go: it lands on the ground under the finger.
void teleport_lift(engine::World& world, skills::Skills& skills, std::uint8_t n, glm::vec2 start, glm::vec2 p) {
  const auto skill = n == kSkillButton ? skills.main_skill : skills.hot_slots[skills::kQuickSlotBase + n];
  if (!skill || aim_kind_of(*skill) != AimKind::Teleport) return;
  // Brought back to where it landed (its marks turned red), the finger lets the teleport go unused.
  const float dead = touch::aim_dead_zone(n == kSkillButton, touch::layout_scale(button_frame(world).height));
  if (glm::distance(p, start) <= dead) return;
  const auto q = ground_point_at(world, p);
  const auto hero = hero_ground(world);
  if (!q || !hero) return;
  const glm::vec2 to{q->x, q->y};
  const glm::vec2 d = glm::length(to - hero->at) > 1e-3f ? glm::normalize(to - hero->at) : glm::vec2(0.0f);
  ORV_LOG(info, "orv_client::touch", "touch: teleport aimed toward {:.2f},{:.2f}, {:.1f} tiles", d.x, d.y,
          glm::distance(to, hero->at) / 100.0f);
  cast_ahead(skills, *skill, to);
  skills.aim_dir = std::array<float, 2>{d.x, d.y};
}

// On a safe tile only the few buffs of the event maps may start an aim.
bool aim_allowed(engine::World& world, std::uint16_t skill) {
  const auto* hero = world.get_resource<skills::Skills>() ? player::hero_state(world) : nullptr;
  if (!hero) return true;
  const player::WalkGrid grid = skills::map_grid(world);
  if (grid.attributes.empty()) return true;
  return !combat::safe_tile_at(grid.attributes, hero->tile.first, hero->tile.second) || skills::safe_tile_buff(skill, grid.map);
}

// Whether a window point lies inside the open skill list's panel.
bool in_skill_list(engine::World& world, glm::vec2 p) {
  const auto* skills = world.get_resource<skills::Skills>();
  const auto metrics = ui::primary_window_metrics(world);
  if (!skills || !skills->list_open || !skills->list_rect || !metrics) return false;
  const ui::CanvasPoint c = skills::to_canvas(ui::bottom_bar_offset(*metrics, ui::placement_env()), p.x, p.y);
  const skills::CanvasRect& r = *skills->list_rect;
  return c.x >= r.x && c.x <= r.x + r.w && c.y >= r.y && c.y <= r.y + r.h;
}

void start_list_drag(Fingers& f, touch::FingerId id, std::uint8_t slot, glm::vec2 p) {
  f.drag_finger = id;
  f.drag_slot = slot;
  f.drag_start = f.drag_pos = p;
  f.drag_moved = false;
}

// A list drag let go at p: swaps two slots, empties one, or opens the list for it.
void list_drag_lifted(engine::World& world, Fingers& f, const touch::ButtonSpots& spots, bool cancelled, glm::vec2 p) {
  f.drag_finger.reset();
  const auto end = touch::list_drag_end(cancelled, f.drag_moved, f.drag_slot, touch::slot_button_hit(spots, p),
                                        touch::button_hit(spots, touch::ButtonKind::Attack, p), in_skill_list(world, p));
  if (!end) return;
  ORV_LOG(info, "orv_client::touch", "touch: slot {} drag let go: {}", f.drag_slot + 1, touch::outcome_text(*end));
  auto* skills = world.get_resource_mut<skills::Skills>();
  if (end->kind == touch::DragOutcome::Target) {
    f.list_for_slot = end->from;
    return;
  }
  f.list_for_slot.reset();
  if (!skills) return;
  if (end->kind == touch::DragOutcome::Swap) skills::hot_slot_swap(*skills, end->from, end->to);
  if (end->kind == touch::DragOutcome::Clear) skills::hot_slot_assign(*skills, end->from, std::nullopt);
}

// The target a press of this skill goes for: none for the skills that need none.
std::optional<std::uint16_t> target_for_skill(const Scene& scene, const Fingers& f, std::uint16_t skill) {
  const auto u = static_cast<std::uint8_t>(player::skill_use_kind(skill));
  if (u == 1 || u == 2 || u >= 5) return std::nullopt;
  return pick_target(scene, f);
}

// The right button held on the target (the cursor onto it when it is on screen) until the finger lifts.
void press_skill_on(engine::World& world, Fingers& f, const Scene& scene, engine::Entity window, touch::FingerId id,
                    std::optional<std::uint16_t> target) {
  touch::press_attack_button(f, id, engine::MouseButton::Right, target.has_value(), target.value_or(0));
  if (target)
    if (const auto q = target_on_screen(world, scene, f, *target)) move_cursor(world, window, *q);
}

// The skill-role button goes down: a drag will aim the main skill, else it is pressed on a target.
void skill_button_down(engine::World& world, Fingers& f, const Scene& scene, engine::Entity window, touch::FingerId id,
                       glm::vec2 p, std::uint16_t skill) {
  if (aim_kind_of(skill) != AimKind::None && aim_allowed(world, skill)) {
    ORV_LOG(info, "orv_client::touch", "touch: skill button, a drag aims it");
    f.slot_held = true;
    f.slot_finger = id;
    f.slot_index = kSkillButton;
    f.slot_start = f.slot_pos = p;
    f.slot_time = 0.0f;
    f.moved = f.slot_aimed = false;
    f.slot_may_aim = true;
    return;
  }
  const auto target = target_for_skill(scene, f, skill);
  ORV_LOG(info, "orv_client::touch", "touch: skill button, skill on {}", id_or_nothing(target));
  press_skill_on(world, f, scene, window, id, target);
}

// A tap on the skill-role button: one right click on the target, or the spot skill three tiles ahead.
void skill_button_tapped(engine::World& world, Fingers& f, const Scene& scene, engine::Entity window, touch::FingerId id) {
  auto* skills = world.get_resource_mut<skills::Skills>();
  if (!skills || !skills->main_skill) return;
  const std::uint16_t skill = *skills->main_skill;
  const auto target = target_for_skill(scene, f, skill);
  ORV_LOG(info, "orv_client::touch", "touch: skill button tapped, {}", id_or_nothing(target));
  const auto u = player::skill_use_kind(skill);
  if (!target && u == player::UseKind::AtSpot)
    if (const auto ahead = hero_ground(world)) {
      ORV_LOG(info, "orv_client::touch", "touch: skill {} ahead of us, no monster near", skill);
      cast_ahead(*skills, skill, ahead->ahead);
      return;
    }
  press_skill_on(world, f, scene, window, id, target);
  if (target && target_on_screen(world, scene, f, *target)) {
    touch::release_attack_button(f);  // one right click on the target
    return;
  }
  // Nothing on screen to click on: the press stays held and goes on the first target that shows
  // up. Its finger has lifted, so the next finger down lets it go.
  f.attack_finger = touch::kLiftedFinger;
  ORV_LOG(info, "orv_client::touch", "touch: skill aim stopped");
}

// Whether the held attack goes on to another target when it has none in view: a swing does, and a
// skill press when its skill is used on foes (on one, around us or at a spot).
bool held_press_retargets(engine::World& world, const Fingers& f) {
  if (f.attack_button == engine::MouseButton::Left) return true;
  const auto* skills = world.get_resource<skills::Skills>();
  if (!skills || !skills->main_skill) return true;
  const auto u = player::skill_use_kind(*skills->main_skill);
  return u == player::UseKind::Target || u == player::UseKind::AroundUs || u == player::UseKind::AtSpot;
}

// The skill-role button held still: the skill goes on the target while the finger stays.
void skill_button_held(engine::World& world, Fingers& f, const Scene& scene, engine::Entity window) {
  f.slot_held = false;
  const auto* skills = world.get_resource<skills::Skills>();
  const auto target = skills && skills->main_skill ? target_for_skill(scene, f, *skills->main_skill) : std::nullopt;
  ORV_LOG(info, "orv_client::touch", "touch: skill button held without a drag, the skill goes on {}", id_or_nothing(target));
  press_skill_on(world, f, scene, window, f.slot_finger, target);
}

// A held slot opens the skill list for it while the list is open, else says once that it changes nothing.
void slot_hold_step(engine::World& world, Fingers& f, const Scene& scene, engine::Entity window, float dt) {
  if (!f.slot_held || f.moved || f.slot_aimed) return;
  f.slot_time += dt;
  if (f.slot_time < touch::kSlotHold) return;
  if (f.slot_index == kSkillButton) {
    skill_button_held(world, f, scene, window);
    return;
  }
  const auto* skills = world.get_resource<skills::Skills>();
  if (!skills || !skills->list_open) {
    if (!std::exchange(f.slot_hold_logged, true))
      ORV_LOG(info, "orv_client::touch", "touch: slot {} held with the skill list shut: no change, its lift is a tap",
              f.slot_index + 1);
    return;
  }
  ORV_LOG(info, "orv_client::touch", "touch: slot {} held, the skill list opens for it", f.slot_index + 1);
  f.slot_held = false;
  f.list_for_slot = f.slot_index;
  start_list_drag(f, f.slot_finger, f.slot_index, f.slot_start);
}

// The skill list follows list_for_slot: opened for it, and the slot given up once the list closed itself.
void sync_skill_list(engine::World& world, Fingers& f) {
  auto* skills = world.get_resource_mut<skills::Skills>();
  if (!skills) return;
  if (f.list_for_slot) {
    if (!skills->list_open) {
      if (f.list_seen_open) {
        f.list_for_slot.reset();
      } else {
        skills->list_open = true;
        ORV_LOG(info, "orv_client::touch", "touch: skill list open for slot {}", *f.list_for_slot + 1);
      }
    }
  }
  f.list_seen_open = f.list_for_slot && skills->list_open;
  touch::set_quick_slot_choice(f.list_for_slot.value_or(255));
}

// The selected player's cursor follow: its point 60 units up while in view, for at most 8 s.
void follow_selection(engine::World& world, Fingers& f, engine::Entity window, glm::vec2 size, float dt) {
  if (!f.selected) return;
  std::optional<glm::vec2> at;
  const auto camera = engine::sole_active_camera_3d(world);
  for (auto [e, a, t] : world.query<const actors::Actor, const engine::GlobalTransform>())
    if (a.index == f.selected_player && !a.dying && a.dead_time <= 0.0f) at = viewport_point_in_window(camera, point_up(t, 60.0f), size);
  if (!touch::selection_stands(f.selected_time, dt, at.has_value())) {
    ORV_LOG(info, "orv_client::touch", "touch: player {} no longer followed after {:.1f} s", f.selected_player, f.selected_time);
    f.selected = false;
    return;
  }
  // A pending tap clicks where its finger was: the follow waits for it.
  if (!f.first && f.attack_found == touch::kNone && !f.tap_pending && f.mouse_queue.empty()) move_cursor(world, window, *at);
}

void queue_key_tap(Fingers& f, engine::KeyCode k) {
  f.key_queue.push_back({k, engine::ButtonState::Pressed});
  f.key_queue.push_back({k, engine::ButtonState::Released});
}

// The bottom bar's skill slot under a finger: its lift presses the slot's digit key, or after a
// hold with the skill list open stores the skill in use there.
void bar_slot_finger_message(engine::World& world, Fingers& f, Phase phase, glm::vec2 p) {
  auto* skills = world.get_resource_mut<skills::Skills>();
  const std::uint8_t slot = f.bar_slot;
  const int digit = (slot + 1) % 10;
  switch (touch::bar_slot_finger(f, phase, p, skills && skills->list_open)) {
    case touch::BarSlotEnd::Nothing: return;
    case touch::BarSlotEnd::Store:
      ORV_LOG(info, "orv_client::touch", "touch: skill slot {} held, stores the skill in use", digit);
      skills::hot_slot_put_current(*skills, slot);
      return;
    case touch::BarSlotEnd::Digit:
      ORV_LOG(info, "orv_client::touch", "touch: skill slot {}", digit);
      queue_key_tap(f, touch::slot_digit_key(slot));
      return;
  }
}

// The Pick, Names and potion buttons for a finger going down in the world off the interface; true
// when one of them took the finger.
bool pick_or_names_down(engine::World& world, Fingers& f, const touch::ButtonSpots& spots, engine::Entity window,
                        touch::FingerId id, glm::vec2 p, glm::vec2 size) {
  if (touch::button_hit(spots, touch::ButtonKind::Pick, p)) {
    ORV_LOG(info, "orv_client::touch", "touch: pick up");
    f.pick_held = true;
    f.pick_finger = id;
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
  return false;
}

bool potion_button_down(Fingers& f, const touch::ButtonSpots& spots, glm::vec2 p) {
  const auto n = touch::potion_button_hit(spots, p);
  if (!n) return false;
  const engine::KeyCode key = *n == 0 ? engine::KeyCode::KeyQ : engine::KeyCode::KeyW;
  ORV_LOG(info, "orv_client::touch", "touch: potion button {}", *n == 0 ? "KeyQ" : "KeyW");
  queue_key_tap(f, key);
  return true;
}

// A finger going down over the menu's side panels, or under the upright layout's game view, is a
// plain press of the interface there.
bool side_panel_or_below_view(engine::World& world, const Cover& cover, glm::vec2 p) {
  if (finger_over_panels(cover.panels, cover.fit, p)) return true;
  const ui::PlacementEnv env = ui::placement_env();
  if (!env.upright_on) return false;
  const auto metrics = ui::primary_window_metrics(world);
  return metrics && p.y >= ui::usable_height(*metrics, env);
}

// A finger going down on an actor: on another player it starts the hold (a tap selects him, a hold
// opens the menu) unless a command waits for its player; on a monster, or with a command armed,
// it presses at the actor's head. True when the actor took the finger.
bool finger_on_actor(engine::World& world, Fingers& f, const Scene& scene, engine::Entity window, touch::FingerId id,
                     glm::vec2 p, bool gestures) {
  const auto hit = touch::actor_under_finger(scene.fingered, f.players_mode == 1, p);
  if (!hit) return false;
  move_cursor(world, window, hit->head);
  const auto* armed = world.get_resource<cmdwin::Armed>();
  if (hit->player && !(armed && armed->active)) {
    ORV_LOG(info, "orv_client::touch", "touch: finger on player {}, tap selects, hold opens the menu", hit->id);
    f.hold_finger = id;
    f.hold_start = p;
    f.hold_time = 0.0f;
    f.hold_player = hit->id;
    f.hold_state = 0;
    return true;
  }
  if (hit->player) ORV_LOG(info, "orv_client::touch", "touch: finger on player {} with a command armed, its press", hit->id);
  else ORV_LOG(info, "orv_client::touch", "touch: finger picks monster {}", hit->id);
  if (touch::finger_as_mouse(f, id, Phase::Started, gestures, hit->head)) move_cursor(world, window, hit->head);
  return true;
}

}  // namespace

touch::ButtonFrame button_frame(const ui::WindowMetrics& metrics, const ui::PlacementEnv& env) {
  touch::ButtonFrame frame;
  const ui::CanvasPlacement phone = ui::place_for_phone(metrics, env);
  const ui::Margins inset = ui::inset_offset(env);
  frame.width = metrics.width();
  frame.height = ui::usable_height(metrics, env);
  frame.inset_top = inset.top;
  frame.inset_side = inset.right;
  frame.canvas_scale = phone.scale;
  frame.canvas_y = phone.y;
  frame.upright = env.upright_on && !env.upright_wide;
  frame.bar_eased = env.touch_active && frame.height < 460.0f ? touch::eased_slide(env.bar_slide) : 1.0f;
  frame.bar_slide = env.bar_slide;
  return frame;
}

touch::ButtonFrame button_frame(engine::World& world) {
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return {};
  return button_frame(*metrics, ui::placement_env());
}

// Whether an interface button is hovered or pressed.
bool any_button_active(engine::World& world) {
  for (auto [e, state] : world.query<const engine::Interaction>(engine::With<engine::Button>{}))
    if (state != engine::Interaction::None) return true;
  return false;
}

bool on_hot_bar(engine::World& world, glm::vec2 p) {
  const auto* skills = world.get_resource<skills::Skills>();
  const auto metrics = ui::primary_window_metrics(world);
  return skills && metrics && skills::hot_bar_hit(*skills, *metrics, ui::placement_env(), p.x, p.y);
}

// The desktop bottom bar's keys under a finger going down, while the bar stands (once it is more
// than half away the potion buttons stand in for it).
std::optional<touch::BarHit> bottom_bar_key(engine::World& world, const touch::ButtonFrame& frame, glm::vec2 p) {
  if (touch::eased_slide(std::clamp(frame.bar_slide, 0.0f, 1.0f)) >= 0.5f) return std::nullopt;
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return std::nullopt;
  const ui::CanvasPlacement bar = ui::ui_canvas_fit_sliding(*metrics, ui::placement_env());
  if (!(bar.scale > 0.0f)) return std::nullopt;
  return touch::bottom_bar_hit((p.x - bar.x) / bar.scale, (p.y - bar.y) / bar.scale);
}

// The guard: while the loading screen covers the window the controls stand still. Nothing a
// finger began before it or does under it reaches the world behind it: the records and queues
// start afresh, the aim ends, and the buttons the controls held are let go once it lifts.
bool guarded(engine::World& world) {
  for (auto&& row : world.query<const world::Loading>()) {
    (void)row;
    return true;
  }
  return false;
}

void stand_still(engine::World& world, Fingers& f) {
  for (const engine::TouchInput& m : world.read<engine::TouchInput>()) (void)m;
  const bool ctrl = f.players_mode == 1;
  touch::reset_fingers(f);
  if (const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>(); mouse && f.touched)
    for (const engine::MouseButton b : {engine::MouseButton::Left, engine::MouseButton::Right})
      if (mouse->pressed(b)) f.mouse_queue.push_back({b, engine::ButtonState::Released});
  if (ctrl) f.key_queue.push_back({engine::KeyCode::ControlLeft, engine::ButtonState::Released});
  if (auto* aiming = world.get_resource_mut<touch::Aiming>(); aiming && aiming->kind != -1) aiming->kind = -1;
  if (auto* skills = world.get_resource_mut<skills::Skills>(); skills && skills->touch_aim.mode != 2) skills->touch_aim.mode = 2;
}

void touch_controls(engine::World& world) {
  Fingers& f = world.resource_mut<Fingers>();
  const auto window = engine::primary_window(world);
  if (!window) return;
  if (guarded(world)) {
    stand_still(world, f);
    return;
  }
  // Until a finger touches the screen the controls stay idle on a desktop; the phone layout
  // (ORV_PHONE) expects fingers from the start.
  if (!f.touched && world.read<engine::TouchInput>().empty() && !shell::switch_present("ORV_PHONE")) {
    touch::set_touch_active(false);
    return;
  }
  const engine::Window* win = world.get<engine::Window>(*window);
  const glm::vec2 size{win->resolution.width(), win->resolution.height()};
  const bool in_world = screen::current_screen(world) == screen::Screen::World;
  touch::set_touch_active(in_world && f.touched);
  refresh_tap_options(world, f);

  // What the queues release this frame.
  const touch::FrameInput out = touch::take_frame_input(f);
  if (out.mouse) {
    if (out.mouse->button == engine::MouseButton::Left && out.mouse->state == engine::ButtonState::Pressed) {
      // The press record (a tap, a hold that inspects, a drag that scrolls) is for the interface's
      // items: a button under the pointer takes the plain press.
      const auto* over = world.get_resource<windows::PointerOverUi>();
      const bool records = in_world && over && over->value && !any_button_active(world);
      touch::left_press_delivered(f, records, on_hot_bar(world, f.first_start));
    }
    world.write(engine::MouseButtonInput{out.mouse->button, out.mouse->state, *window});
  }
  if (out.key)
    world.write(engine::KeyboardInput{out.key->code, touch::logical_key_for(out.key->code), out.key->state, {}, false, *window});
  if (out.wheel != 0) world.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, static_cast<float>(out.wheel), *window});

  // A held skill press whose finger has gone ends with the world.
  if (!in_world && f.attack_found != touch::kNone && f.attack_finger == touch::kLiftedFinger) touch::release_attack_button(f);

  // Ctrl stays held while the controls target players.
  if (f.players_mode == 1 && !in_world) {
    f.players_mode = 0;
    f.key_queue.push_back({engine::KeyCode::ControlLeft, engine::ButtonState::Released});
  } else if (f.players_mode == 1 && f.key_queue.empty()) {
    const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
    if (keys && !keys->pressed(engine::KeyCode::ControlLeft))
      f.key_queue.push_back({engine::KeyCode::ControlLeft, engine::ButtonState::Pressed});
  }

  const float dt = world.resource<engine::Time>().delta_secs;
  if (touch::advance_timers(f, dt)) world.write(fan::Held{f.first_start.x, f.first_start.y});

  // The buttons that the interface covers take no fingers.
  const Cover cover = in_world ? cover_of(world) : Cover{};
  const touch::ButtonFrame frame = button_frame(world);
  touch::ButtonSpots spots = touch::button_spots(frame);
  place_pick(spots, cover, touch::layout_scale(frame.height));
  hide_covered(spots, cover);
  // A held Pick keeps picking up.
  if (f.pick_held && ++f.pick_frames % 15 == 0) queue_key_tap(f, engine::KeyCode::Space);

  const Scene scene = in_world ? scene_of(world, f, size) : Scene{};
  // The lock is the given target of every choice below, the held skill's too, so it is checked first.
  if (f.lock && !touch::keep_lock(f, scene.candidates, scene.rules))
    ORV_LOG(info, "orv_client::touch", "touch: target lock on {} gone", f.lock_player);
  if (f.hold_state == 0 && (f.hold_time += dt) >= touch::kInspectHold) {
    f.hold_state = 1;
    f.menu_open = true;
    f.menu_player = f.hold_player;
    ORV_LOG(info, "orv_client::touch", "touch: held on player {}, menu", f.hold_player);
  }

  slot_hold_step(world, f, scene, *window, dt);

  const bool pointer_over_ui = [&] {
    const auto* over = world.get_resource<windows::PointerOverUi>();
    return over && over->value;
  }();
  const bool map_open = [&] {
    const auto* panes = world.get_resource<ui::Panes>();
    return panes && panes->is_open("map");
  }();
  const bool small_screen = touch::touch_active() && frame.height < 460.0f;
  for (const engine::TouchInput& m : world.read<engine::TouchInput>()) {
    f.touched = true;
    const Phase phase = phase_of(m.phase);
    const bool lifts = phase == Phase::Ended || phase == Phase::Canceled;
    glm::vec2 p = m.position;
    if (lifts && f.first == m.id && f.press != touch::kNone && f.inspect_sent) world.write(fan::Lifted{p.x, p.y});
    // On a small touch screen a finger going down near a small button acts at its centre until it lifts.
    if (phase == Phase::Started && in_world && small_screen && !map_open) {
      std::erase_if(f.snaps, [&](const auto& snap) { return snap.first == m.id; });
      if (const auto centre = snap_target(world, cover, p)) {
        ORV_LOG(info, "orv_client::touch", "touch: finger at {:.0f},{:.0f} snapped to the small button at {:.0f},{:.0f}", p.x,
                p.y, centre->x, centre->y);
        f.snaps.emplace_back(m.id, *centre - p);
      }
    }
    if (const auto snap = std::ranges::find(f.snaps, m.id, &std::pair<touch::FingerId, glm::vec2>::first); snap != f.snaps.end()) {
      p += snap->second;
      if (lifts) f.snaps.erase(snap);
    }
    if (phase == Phase::Started && f.attack_found != touch::kNone && f.attack_finger == touch::kLiftedFinger)
      touch::release_attack_button(f);
    if (phase == Phase::Started && f.attack_found == touch::kNone)
      ORV_LOG(info, "orv_client::touch", "touch: finger {} at {:.0f},{:.0f}", m.id, p.x, p.y);
    // The touch buttons give way to the interface that covers them.
    const bool over_ui = phase == Phase::Started && in_world && finger_on_interface(cover, p);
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
      // Dragged off the player before the menu: an ordinary finger from where it went down.
      if (phase == Phase::Moved && f.hold_state == 0 && glm::distance(p, f.hold_start) > touch::kPinchSlop) {
        f.hold_state = touch::kNone;
        const bool gestures = !pointer_over_ui && !over_open_window(world, p);
        (void)touch::finger_as_mouse(f, m.id, Phase::Started, gestures, f.hold_start);
        if (touch::finger_as_mouse(f, m.id, Phase::Moved, gestures, p)) move_cursor(world, *window, p);
        continue;
      }
      if (lifts) {
        // A short hold is a tap: the player is selected, and the cursor follows them a while.
        if (f.hold_state == 0 && phase == Phase::Ended) {
          ORV_LOG(info, "orv_client::touch", "touch: selected player {}", f.hold_player);
          f.selected = true;
          f.selected_player = f.hold_player;
          f.selected_time = 0.0f;
          if (auto* skills = world.get_resource_mut<skills::Skills>())
            skills->picked_player = std::pair{f.hold_player, world.resource<engine::Time>().elapsed_secs_f64};
          move_cursor(world, *window, f.hold_start);
        }
        f.hold_state = touch::kNone;
      }
      continue;
    }
    if (phase == Phase::Started && in_world && side_panel_or_below_view(world, cover, p)) {
      if (touch::finger_as_mouse(f, m.id, phase, false, p)) move_cursor(world, *window, p);
      continue;
    }
    if (phase == Phase::Started && in_world && f.menu_open && f.hold_state != 0) {
      // Its rows are buttons: pick_menu_row runs the one the pointer presses.
      const bool on_menu = f.menu_rect && p.x >= f.menu_rect->first.x && p.y >= f.menu_rect->first.y &&
                           p.x <= f.menu_rect->second.x && p.y <= f.menu_rect->second.y;
      if (on_menu) {
        if (touch::finger_as_mouse(f, m.id, phase, false, p)) move_cursor(world, *window, p);
      } else {
        ORV_LOG(info, "orv_client::touch", "touch: menu closed");
        f.menu_open = false;
      }
      continue;
    }
    if (f.drag_finger == m.id) {
      if (phase == Phase::Moved) {
        f.drag_pos = p;
        if (glm::distance(p, f.drag_start) > touch::kListDragSlop) f.drag_moved = true;
      }
      if (lifts) list_drag_lifted(world, f, spots, phase == Phase::Canceled, p);
      continue;
    }
    if (f.slot_held && f.slot_finger == m.id) {
      f.slot_pos = p;
      const float pulled = glm::distance(p, f.slot_start);
      // A slot whose skill can aim is still tapped until the drag aims (past 14 px); others stop
      // being a tap past 10 px.
      if (phase == Phase::Moved && pulled > (f.slot_may_aim ? touch::kStickPull : touch::kMoveSlop)) f.moved = true;
      if (phase == Phase::Moved && pulled > touch::kStickPull && f.slot_may_aim) f.slot_aimed = true;
      // While dragged, the skills aim the slot's skill the way the drag points.
      if (f.slot_aimed && phase == Phase::Moved) aim_slot_skill(world, f.slot_index, p - f.slot_start, p);
      if (lifts) {
        f.slot_held = false;
        const bool aimed = std::exchange(f.slot_aimed, false);
        if (aimed) {
          ORV_LOG(info, "orv_client::touch", "touch: skill aim stopped");
          if (auto* skills = world.get_resource_mut<skills::Skills>()) {
            skills->touch_aim.mode = 2;
            if (phase == Phase::Ended) teleport_lift(world, *skills, f.slot_index, f.slot_start, p);
          }
          continue;
        }
        if (phase == Phase::Ended && !f.moved) {
          if (f.slot_index == kSkillButton) skill_button_tapped(world, f, scene, *window, m.id);
          else cast_quick_slot(world, f.slot_index, pick_target(scene, f));
        }
      }
      continue;
    }
    if (f.pick_held && f.pick_finger == m.id) {
      if (lifts) f.pick_held = false;
      continue;
    }
    if (f.bar_slot_finger == m.id) {
      bar_slot_finger_message(world, f, phase, p);
      continue;
    }
    if (phase == Phase::Started && in_world && choice_pad_down(world, f, p)) {
      f.hold_finger = m.id;  // the rest of this finger goes nowhere
      f.hold_state = 1;
      continue;
    }
    const bool list_open = [&] {
      const auto* skills = world.get_resource<skills::Skills>();
      return skills && skills->list_open;
    }();
    const bool down = phase == Phase::Started && in_world;
    const bool on_bar_tab = down && !list_open && bar_tab_hit(world, p);
    // Any other finger going down in the world shuts the list opened for a slot, but in its panel.
    if (down && !on_bar_tab && f.list_for_slot && !in_skill_list(world, p) && !touch::slot_button_hit(spots, p)) {
      ORV_LOG(info, "orv_client::touch", "touch: skill list closed");
      f.list_for_slot.reset();
      if (auto* skills = world.get_resource_mut<skills::Skills>()) skills->list_open = false;
    }
    // The layout's own buttons, in their order: Pick, Target and Names, the bar handle, the
    // potions, Ping and the quick slots, the desktop bottom bar; the attack and skill buttons last.
    if (down && !over_ui && pick_or_names_down(world, f, spots, *window, m.id, p, size)) continue;
    if (down && !over_ui && !f.target_finger && touch::button_hit(spots, touch::ButtonKind::Target, p)) {
      f.target_finger = m.id;
      f.target_start = f.target_pos = p;
      f.preview_found = false;
      continue;
    }
    if (on_bar_tab) {
      const bool sheet = upright::phone_sheet_up();
      touch::set_touch_bar_down(!touch::touch_bar_down() && !sheet);
      ORV_LOG(info, "orv_client::touch", "touch: bar {}", touch::touch_bar_down() || sheet ? "down" : "up");
      f.hold_finger = m.id;  // the rest of this finger goes nowhere
      f.hold_state = 1;
      continue;
    }
    if (down && !over_ui && potion_button_down(f, spots, p)) continue;
    if (down && !over_ui && !f.ping_finger && touch::button_hit(spots, touch::ButtonKind::Ping, p)) {
      f.ping_finger = m.id;
      f.ping_start = f.ping_pos = p;
      continue;
    }
    if (down && !over_ui)
      if (const auto n = touch::slot_button_hit(spots, p)) {
        ORV_LOG(info, "orv_client::touch", "touch: cluster slot {}", *n + 1);
        if (f.list_for_slot) {
          start_list_drag(f, m.id, *n, p);
          continue;
        }
        const auto* skills = world.get_resource<skills::Skills>();
        const auto [skill, grey] = skills ? skills::hot_slot_skill(*skills, *n) : std::pair{std::uint16_t{0}, std::optional<bool>{}};
        if (!grey) {
          ORV_LOG(info, "orv_client::touch", "touch: slot {} is empty, the skill list opens for it", *n + 1);
          f.list_for_slot = *n;
          continue;
        }
        f.slot_held = true;
        f.slot_finger = m.id;
        f.slot_index = *n;
        f.slot_start = f.slot_pos = p;
        f.slot_time = 0.0f;
        f.slot_hold_logged = false;
        f.moved = f.slot_aimed = false;
        f.slot_may_aim = f.attack_found == touch::kNone && aim_kind_of(skill) != AimKind::None && aim_allowed(world, skill);
        continue;
      }
    // The desktop bottom bar's potion keys and skill slots, while it stands.
    if (down)
      if (const auto key = bottom_bar_key(world, frame, p)) {
        if (key->potion) {
          static constexpr engine::KeyCode kPotionKeys[] = {engine::KeyCode::KeyQ, engine::KeyCode::KeyW, engine::KeyCode::KeyE,
                                                            engine::KeyCode::KeyR};
          static constexpr const char* kPotionNames[] = {"KeyQ", "KeyW", "KeyE", "KeyR"};
          ORV_LOG(info, "orv_client::touch", "touch: potion slot {}", kPotionNames[key->index]);
          queue_key_tap(f, kPotionKeys[key->index]);
        } else {
          const auto* skills = world.get_resource<skills::Skills>();
          touch::hold_bar_slot(f, m.id, static_cast<std::uint8_t>((skills ? skills->hot_page : 0) * 5 + key->index), p);
        }
        continue;
      }
    // The big button carries the main skill once one is chosen; the small one then swings.
    const std::optional<std::uint16_t> main_skill = [&] {
      const auto* skills = world.get_resource<skills::Skills>();
      return skills ? skills->main_skill : std::nullopt;
    }();
    if (phase == Phase::Started && in_world && !over_ui && f.attack_found == touch::kNone && !f.slot_held &&
        touch::button_hit(spots, main_skill ? touch::ButtonKind::Attack : touch::ButtonKind::Skill, p)) {
      if (!main_skill) {
        ORV_LOG(info, "orv_client::touch", "touch: no main skill, the skill list opens to pick one");
        if (auto* skills = world.get_resource_mut<skills::Skills>()) skills->list_open = true;
        continue;
      }
      skill_button_down(world, f, scene, *window, m.id, p, *main_skill);
      continue;
    }
    // No swing while a skill aims: a slot or the big button held with a skill that can aim.
    const bool aiming = f.slot_held && f.slot_may_aim;
    if (phase == Phase::Started && in_world && !over_ui && f.attack_found == touch::kNone && !aiming &&
        touch::button_hit(spots, main_skill ? touch::ButtonKind::Skill : touch::ButtonKind::Attack, p)) {
      const auto target = pick_target(scene, f);
      ORV_LOG(info, "orv_client::touch", "touch: attack button, swing on {}", target ? std::to_string(*target) : "nothing");
      touch::press_attack_button(f, m.id, engine::MouseButton::Left, target.has_value(), target.value_or(0));
      if (target)
        if (const auto q = target_on_screen(world, scene, f, *target)) move_cursor(world, *window, *q);
      continue;
    }
    // Over the interface first, then over the touch layout's own parts: a finger on a button that
    // another finger holds busy is the layout's, so it neither walks the hero nor, lifting, lets go
    // of the press that other finger holds.
    if (phase == Phase::Started && in_world && !over_ui && touch::touch_ui_hit(spots, world.get_resource<touch::PadOffer>(), p))
      continue;
    const bool over_window = over_open_window(world, p);
    if (phase == Phase::Started && in_world && !f.first && f.hold_state != 0 && world.get_resource<ui::Panes>() &&
        finger_beside_map(cover, p)) {
      f.selected = false;  // a new finger in the world ends the follow of a selected player
      if (over_window) {
        ORV_LOG(info, "orv_client::touch", "touch: finger on a button at {:.0f},{:.0f}, the interface's", p.x, p.y);
      } else if (finger_on_actor(world, f, scene, *window, m.id, p, !pointer_over_ui)) {
        continue;
      }
    }
    // Beside the open full map, off its interface, the finger steers the hero like a stick.
    if (phase == Phase::Started && in_world && !f.first) {
      const bool beside = map_open && !over_window && finger_beside_map(cover, p);
      if (beside) ORV_LOG(info, "orv_client::touch", "touch: finger beside the open map, the stick");
      f.beside_map = beside;
    }
    // Gestures (the stick, the pinch) belong to the view, not to a finger on the interface.
    bool gestures = !pointer_over_ui && !over_window;
    if (map_open && !gestures) gestures = f.beside_map && (f.first == m.id || (phase == Phase::Started && !f.first));
    if (touch::finger_as_mouse(f, m.id, phase, gestures, p)) move_cursor(world, *window, p);
  }

  follow_selection(world, f, *window, size, dt);
  if (in_world) sync_skill_list(world, f);

  // The held attack follows its target, or goes on to the next one.
  if (f.attack_found != touch::kNone) {
    std::optional<glm::vec2> at = f.attack_found == 1 ? target_on_screen(world, scene, f, f.attack_target) : std::nullopt;
    if (!at && held_press_retargets(world, f)) {
      // The same target again (in view by its feet, not by its head) is no new one: pressing it
      // anew each frame would queue two events a frame against the one that leaves.
      if (const auto next = pick_target(scene, f); next && !(f.attack_found == 1 && *next == f.attack_target)) {
        ORV_LOG(info, "orv_client::touch", "touch: attack goes on to {}", *next);
        if (f.attack_pressed) f.mouse_queue.push_back({f.attack_button, engine::ButtonState::Released});
        f.mouse_queue.push_back({f.attack_button, engine::ButtonState::Pressed});
        f.attack_pressed = true;
        f.attack_found = 1;
        f.attack_target = *next;
        at = target_on_screen(world, scene, f, *next);
      }
    }
    if (at) move_cursor(world, *window, *at);
    // A skill press with nothing to go on waits with the cursor on the hero.
    else if (f.attack_found == 0 && f.attack_button == engine::MouseButton::Right)
      if (const auto hero = hero_on_screen(world, size)) move_cursor(world, *window, *hero);
  }

  // A finger beside the open map walks the hero though the cursor it steers lies over the map.
  if (auto* press = world.get_resource_mut<player::Press>()) {
    bool& raised = world.local<bool>();
    const bool beside = f.beside_map && f.first.has_value();
    if (beside != raised) {
      press->elsewhere = beside;
      raised = beside;
    }
  }

  // The stick walks the hero toward the pull: the held left button follows a cursor kept at the
  // stick's radius from the hero.
  if (!f.second && f.stick && glm::length(f.stick_vec) > 0.0f) {
    if (const auto hero = hero_on_screen(world, size))
      move_cursor(world, *window, *hero + glm::normalize(f.stick_vec) * (0.22f * size.y));
  }
}

void mirror_target_kind(engine::World& world) {
  const auto* f = world.get_resource<Fingers>();
  auto* pk = world.get_resource_mut<combat::PkStates>();
  if (!f || !pk) return;
  const bool players_only = f->players_mode == 1;
  if (pk->players_only == players_only) return;
  pk->players_only = players_only;
  ORV_LOG(info, "orv_client::touch", "touch: {}", players_only ? "PvP: players only, no monster is a target" : "PvE: monsters again");
}

void hand_off_touches(engine::World& world) {
  auto* touches = world.get_resource_mut<engine::Touches>();
  if (!touches) return;
  std::vector<std::uint64_t> ids;
  for (const engine::Touch& t : touches->started) ids.push_back(t.id);
  for (const engine::Touch& t : touches->ended) ids.push_back(t.id);
  for (const std::uint64_t id : ids) {
    std::erase_if(touches->started, [id](const engine::Touch& t) { return t.id == id; });
    std::erase_if(touches->ended, [id](const engine::Touch& t) { return t.id == id; });
  }
}

}  // namespace orv::touch_play

namespace orv::touch {

void TouchPlugin::build(engine::App& app) {
  using namespace touch_play;
  // Registered on every platform: each system decides from the fingers and the window whether the
  // touch layout is in force, and stays idle on a desktop that no finger has touched.
  app.init_resource<Fingers>();
  app.init_resource<MenuRows>();
  app.add_systems(engine::PreUpdate, touch_controls).before(engine::InputSystems{});
  app.add_systems(engine::PreUpdate, hand_off_touches).after(engine::InputSystems{}).before(engine::UiSystems::Focus);
  app.add_systems(engine::PreUpdate, mirror_target_kind).after(touch_controls);
  app.init_resource<Aiming>();
  app.init_resource<RoundIcons>();
  // Shared with the pings and the quick menu, which register them too.
  app.add_message<pings::Place>();
  app.add_message<fan::Held>();
  app.add_message<fan::Lifted>();
  app.add_systems(engine::Startup, load_touch_pictures);
  app.add_systems(engine::Update, {layout_touch_buttons, show_player_menu, show_lock_mark, show_bar_tab, place_head_bars,
                                   show_stick, show_ping_pin, show_carried_slot, tap_position_box, show_choice_pads, pick_menu_row});
  app.add_systems(engine::Update, set_move_compact).after(tap_position_box);
  app.add_systems(engine::Update, track_aim);
  app.add_systems(engine::Update, {show_aim_pieces, show_aim_marks}).after(track_aim);
}

}  // namespace orv::touch
