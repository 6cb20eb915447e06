/*
 * Corrects held mouse buttons and modifier keys when the window loses focus or a key's release is
 * missed, logs the hero's state when focus returns, and moves two parts of the hero's body: the
 * head toward the cursor and the right hand's item during skills. The functions do not call each
 * other; each reads this frame's events or resources and writes the engine's button state, the
 * HeadTurn or the shown parts. The two release functions have to run before anything acts on the
 * input, or a stale press is already used.
 */
#include "player/input_hygiene.hpp"

#include "actors/looks/character_model.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/model_inputs.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "helper_core/helper.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "orv/models/bmd_model.hpp"
#include "player/hero_seams.hpp"
#include "player/log_target.hpp"
#include "player_core/gestures.hpp"
#include "player_core/hero_senses.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <string>
#include <vector>

namespace orv::player {

namespace {


// Buttons are listed by their enum numbers, as in [1, 2]; none held gives [].
std::string button_list(const engine::ButtonInput<engine::MouseButton>& buttons) {
  std::vector<int> held;
  for (engine::MouseButton b : buttons.get_pressed()) held.push_back(static_cast<int>(b));
  return fmt::format("{}", held);
}

std::string key_list(const engine::ButtonInput<engine::KeyCode>& keys) {
  std::vector<std::string_view> held;
  for (engine::KeyCode k : keys.get_pressed()) held.push_back(engine::key_code_name(k));
  return fmt::format("{}", held);
}

// Whether the model's action is still short of its last key frame (false for a looping one).
bool acting(const assets::Animated& model) {
  if (model.looping || !model.model || model.action >= model.model->actions.size()) return false;
  // Frames count from 0, so an action of 10 keys ends at frame 9: at 8.5 it is still acting, at 9
  // it is not. With one key or none the bound is 0.
  const float keys = static_cast<float>(model.model->actions[model.action].key_count);
  return model.frame < std::max(keys - 1.0f, 0.0f);
}

}  // namespace

void release_mouse_on_focus_lost(engine::World& world) {
  bool lost = false;
  // One loss among this frame's events is enough, even when a later event gives the focus back.
  for (const engine::WindowFocused& f : world.read<engine::WindowFocused>())
    if (!f.focused) lost = true;
  if (!lost) return;
  auto* buttons = world.get_resource_mut<engine::ButtonInput<engine::MouseButton>>();
  if (buttons == nullptr) return;
  // The engine lets go of held buttons on a focus loss as releases of this frame; a release the
  // click handling would read as the end of a press is not wanted either.
  bool down = !buttons->get_pressed().empty();
  // The held buttons may already have been turned into releases, which leaves the pressed list
  // empty, so each button's just-released mark counts as well.
  for (engine::MouseButton b : {engine::MouseButton::Left, engine::MouseButton::Right, engine::MouseButton::Middle,
                                engine::MouseButton::Back, engine::MouseButton::Forward, engine::MouseButton::Other})
    down = down || buttons->just_released(b);
  if (!down) return;
  ORV_LOG(info, kLog, "player: focus lost with the mouse button down, the press is let go");
  // A full reset clears the release marks too; releasing the buttons one by one would leave just
  // the marks the click handling must not see.
  buttons->reset_all();
}

void release_stuck_modifiers(engine::World& world) {
  std::optional<engine::ModifiersChanged> state;
  // The last event wins, as it holds the newest state. Without one the keys stay as they are.
  for (const engine::ModifiersChanged& m : world.read<engine::ModifiersChanged>()) state = m;
  if (!state) return;
  auto* keys = world.get_resource_mut<engine::ButtonInput<engine::KeyCode>>();
  if (keys == nullptr) return;
  using engine::KeyCode;
  const struct {
    bool down;
    KeyCode left, right;
  } pairs[] = {{state->shift, KeyCode::ShiftLeft, KeyCode::ShiftRight},
               {state->control, KeyCode::ControlLeft, KeyCode::ControlRight},
               {state->alt, KeyCode::AltLeft, KeyCode::AltRight},
               {state->super_key, KeyCode::SuperLeft, KeyCode::SuperRight}};
  for (const auto& p : pairs) {
    // The event tells only whether a modifier is down, not on which side, so both keys are left
    // alone while it is. When shift is reported up and ShiftLeft still counts as pressed,
    // ShiftLeft is released.
    if (p.down) continue;
    for (KeyCode k : {p.left, p.right}) {
      if (!keys->pressed(k)) continue;
      keys->release(k);
      ORV_LOG(info, kLog, "player: {} let go, its release never came", engine::key_code_name(k));
    }
  }
}

void log_focus_back(engine::World& world) {
  bool back = false;
  for (const engine::WindowFocused& f : world.read<engine::WindowFocused>())
    if (f.focused) back = true;
  if (!back) return;
  const auto* over_ui = world.get_resource<windows::PointerOverUi>();
  const auto* buttons = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  // A copy, so that a default record can stand in when the resource is absent and the log line
  // needs no further checks.
  const HeroControl control = world.get_resource<HeroControl>() ? world.resource<HeroControl>() : HeroControl{};
  const auto* server = world.get_resource<net::Server>();
  const auto* helper = world.get_resource<helper::Helper>();
  const auto* time = world.get_resource<engine::Time>();
  std::uint64_t action = 0;
  bool is_acting = false;
  if (auto hero = world.single<const assets::Animated>(engine::With<Player>{})) {
    action = std::get<1>(*hero).action;
    is_acting = acting(std::get<1>(*hero));
  }
  const bool helper_on = helper != nullptr && helper->on;
  // A pause counts only while the helper is on and its end still lies ahead; without a clock it
  // reads as not paused.
  const bool paused = helper_on && helper->pause_until && time != nullptr && time->elapsed_secs < *helper->pause_until;
  const auto [ready, taken] = press_state_now(world);
  ORV_LOG(info, kLog,
          "player: focus back: over ui {}, buttons {}, keys {}, press ready {} taken {}, push hold {:.1f} s, glide {:.1f} "
          "s, dead {}, action {} acting {}, unechoed {}, warp {}, path {}, target {}, typing {} npc {}, menu {}, "
          "helper on {} paused {}",
          over_ui != nullptr && over_ui->value, buttons ? button_list(*buttons) : "[]", keys ? key_list(*keys) : "[]",
          ready, taken, control.push_hold, control.glide, control.dead, action, is_acting, control.unechoed,
          server != nullptr && net::warp_requested_recently(*server), control.path.size(),
          control.attack_target ? std::to_string(*control.attack_target) : std::string("none"), control.typing,
          control.npc_talk, control.menu_open, helper_on, paused);
}

void look_toward_cursor(engine::World& world) {
  auto hero = world.single<const engine::Transform, assets::HeadTurn>(engine::With<Player>{});
  if (!hero) return;
  const engine::Transform& place = std::get<1>(*hero);
  assets::HeadTurn& head = std::get<2>(*hero);
  const auto* control = world.get_resource<HeroControl>();
  const float dt = world.get_resource<engine::Time>() ? world.resource<engine::Time>().delta_secs : 0.0f;
  // With no heading, as when the cursor cannot be placed, the last target stays and the head goes
  // on easing toward it.
  if (const auto heading = cursor_heading_now(world)) {
    const glm::vec2 forward = heading_forward(heading_degrees(place.rotation));
    const HeadTarget t = head_look_target(forward, heading->offset, heading->canvas_y,
                                          control != nullptr && control->attack_target.has_value());
    // Only a jump of 10 degrees or more from the previous target is logged, so this must come
    // before the target is overwritten.
    if (std::fabs(t.yaw - head.target_z) >= 10.0f) ORV_LOG(info, kLog, "player: head looks {:.0f}° tilt {:.1f}", t.yaw, t.tilt);
    head.target_z = t.yaw;
    head.target_x = t.tilt;
  }
  // The head covers the share k of the way that is left: at 10 with a target of 30, a k of 0.25
  // takes it to 15. Without a Time resource the step is computed for 0 seconds.
  const float k = head_ease(dt);
  head.angle_z += (head.target_z - head.angle_z) * k;
  head.angle_x += (head.target_x - head.angle_x) * k;
}

void hide_weapon_for_skill(engine::World& world) {
  std::optional<std::uint16_t> skill;
  for (const net::NetEvent& ev : world.read<net::NetEvent>()) {
    // The top bit of the caster number is masked off before the comparison, so 0x8200 and 0x0200
    // both match 512. If several skills match in one frame, the last one counts.
    if (const auto* used = std::get_if<net::SkillUsed>(&ev); used != nullptr && (used->caster & 0x7FFF) == 512)
      skill = used->skill;
    else if (const auto* area = std::get_if<net::AreaSkill>(&ev); area != nullptr && (area->caster & 0x7FFF) == 512)
      skill = area->skill;
  }
  auto hero = world.single<const assets::Animated>(engine::With<Player>{});
  if (!hero) return;
  const assets::Animated& model = std::get<1>(*hero);
  WeaponHideState& state = world.local<WeaponHideState>();
  // Time is passed on as the effect ticks due this frame, which is why this runs after the effects
  // clock; without a clock it is 0.
  const std::uint32_t passes = world.get_resource<effects::Clock>() ? world.resource<effects::Clock>().ticks_due : 0;
  // Called on each pass, also without a skill, since the state has to follow the action's frame.
  // The hand's item is touched only when the step answers true.
  if (!weapon_hide_step(state, passes, skill, model.action, model.frame)) return;
  actors::show_right_hand_item(world, model, !state.hidden);
  ORV_LOG(info, kLog, "player: weapon[0] {} (action {} frame {:.1f})", state.hidden ? "hidden" : "shown", model.action,
          model.frame);
}

}  // namespace orv::player
