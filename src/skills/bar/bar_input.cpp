/*
 * Turns the mouse, touches and digit keys into changes of the skill bar: picking a skill, binding,
 * moving and clearing slots, turning the page and opening the list. hot_bar_input collects the
 * frame's pointer steps and the geometry they are tested against, and bar_pointer_step carries one
 * press, kept in Skills::hot_press, from its start to its release. Changes to the drag ghost are
 * only queued on the way and applied to the world after all steps. hot_digit_keys samples the
 * keyboard and leaves the decision to digit_keys_step.
 */
#include "skills/bar/bar_input.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "pet/pets.hpp"
#include "screen/screen.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills/bar/bar_rules.hpp"
#include "skills/log_target.hpp"
#include "skills/plugin_parts.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <cmath>

namespace orv::skills {
namespace {

constexpr float kDragSlop = 8.0f;     // logical pixels before a press becomes a drag
constexpr float kSwipeMin = 40.0f;    // logical pixels of a page swipe
constexpr double kTouchHold = 0.35;   // a touch held this long is no tap
// Taken off both pointer coordinates when the ghost is placed: a pointer at 100,200 puts it at
// 76,176.
constexpr float kGhostOffset = 24.0f;

float press_distance(std::array<float, 2> a, float x, float y) { return std::hypot(x - a[0], y - a[1]); }

// The list is tested before the bar, so where they overlap the list entry gets the press. Each has
// its own fit, so the point is converted once for each.
std::optional<PressTarget> press_target_at(const Skills& skills, const BarScene& scene, float x, float y, bool touch) {
  const ui::CanvasPoint lp = to_canvas(scene.list_fit, x, y);
  for (const ListedSpot& spot : scene.listed)
    if (lp.x >= spot.x0 && lp.x <= spot.x1 && lp.y >= spot.y0 && lp.y <= spot.y1)
      return PressTarget{PressTarget::Kind::Listed, spot.number};
  const ui::CanvasPoint bp = to_canvas(scene.bar_fit, x, y);
  // The target keeps the slot number over both pages: column 2 on page 1 is slot 5 * 1 + 2 = 7.
  if (const auto column = bar_column(bp))
    return PressTarget{PressTarget::Kind::Slot, static_cast<std::uint16_t>(5 * skills.hot_page + *column)};
  // Only a touch can press the current-skill box here; a mouse press on it starts nothing.
  if (touch && on_current_box(bp)) return PressTarget{PressTarget::Kind::Box, 0};
  return std::nullopt;
}

// Both slot bindings in drop_listed end here, so a skill dragged into a slot becomes the current
// one as well.
void lifted_off_list(Skills& skills, pet::Pets* pets, const BarScene& scene, std::uint16_t skill) {
  pick_skill(skills, pets, skill);
  ORV_LOG(info, kLog, "skills: {} lifted off the list is now the current skill", skill_log_name(scene.table, skill));
}

// Tries the drop places in order: the touch cluster, the main touch button, then the bar slot
// under the pointer. Released anywhere else, the drag changes nothing. scene.touch is filled only
// in the phone arrangement, so on the desktop only the bar slot counts.
void drop_listed(Skills& skills, pet::Pets* pets, const BarScene& scene, std::uint16_t skill, float x, float y,
                 std::optional<std::size_t> slot) {
  if (scene.touch) {
    // The cluster's slots lie in the same array as the bar's, from kQuickSlotBase on. Other slots
    // holding the skill are left as they are.
    if (const auto k = touch_cluster_hit_in(*scene.touch, x, y)) {
      skills.hot_slots[kQuickSlotBase + *k] = skill;
      ORV_LOG(info, kLog, "skills: bound {} to cluster slot {} (touch)", skill_log_name(scene.table, skill), *k + 1);
      lifted_off_list(skills, pets, scene, skill);
      return;
    }
    // A raven command cannot become the main skill; it falls through to the slot test. The skill
    // is set directly and not through pick_skill, so the pet's armed flag is cleared here.
    if (!is_raven_command(skill) && touch_main_button_hit_in(*scene.touch, x, y)) {
      skills.current_skill = skill;
      if (pets) pets->armed = false;
      ORV_LOG(info, kLog, "skills: skill {} is the main one (touch)", skill);
      return;
    }
  }
  if (!slot) return;
  // On the desktop a skill stands on the bar at most once; the phone's quick slots may repeat it.
  if (!scene.phone)
    for (auto& held : skills.hot_slots)
      if (held == skill) held.reset();
  // Has to come after the clearing loop: a skill dropped on the slot it already holds is removed
  // there first and put back by this line.
  skills.hot_slots[*slot] = skill;
  ORV_LOG(info, kLog, "skills: bound {} to slot {}", skill_log_name(scene.table, skill), key_digit(*slot));
  lifted_off_list(skills, pets, scene, skill);
}

// Ends a drag that began on a slot. Over another slot it moves the skill, elsewhere at bar height
// it can only turn the page, and above the bar it empties the slot.
void drop_slot(Skills& skills, const HotPress& press, const ui::CanvasPoint& bar_point, float x, float y,
               std::optional<std::size_t> slot, bool touch) {
  const std::size_t from = press.target.number;
  if (slot) {
    if (*slot == from) return;
    move_slot(skills.hot_slots, from, *slot);
    ORV_LOG(info, kLog, "skills: slot {} moved to {} (the ones between shift)", key_digit(from), key_digit(*slot));
    return;
  }
  // A release at bar height that misses every slot never clears anything, so a swipe or a slightly
  // missed drop keeps the binding.
  if (bar_point.y >= ui::kBarTop) {
    const float dx = x - press.pressed_at[0], dy = y - press.pressed_at[1];
    // The move must be mostly sideways: 50 across and 20 down is a swipe, since 50 > 40, but 50
    // across and 25 down is not, since 50 > 50 fails.
    const bool swipe = std::fabs(dx) >= kSwipeMin && std::fabs(dx) > 2.0f * std::fabs(dy);
    if (!swipe || !touch) return;
    // A swipe to the left shows page 1 and one to the right page 0; swiping towards the page
    // already shown does nothing.
    const std::uint8_t page = dx < 0.0f ? 1 : 0;
    if (page == skills.hot_page) return;
    skills.hot_page = page;
    ORV_LOG(info, kLog, "skills: page {}", page + 1);
    return;
  }
  skills.hot_slots[from].reset();
  ORV_LOG(info, kLog, "skills: cleared slot {}", key_digit(from));
}

// Settles a finished press by what it began on. The slot under the release point is worked out
// with the page shown now, which need not be the page of the press.
void release_press(Skills& skills, pet::Pets* pets, const BarScene& scene, const HotPress& press, float x, float y, bool touch) {
  const ui::CanvasPoint bp = to_canvas(scene.bar_fit, x, y);
  std::optional<std::size_t> slot;
  if (const auto column = bar_column(bp)) slot = 5 * skills.hot_page + *column;
  switch (press.target.kind) {
    case PressTarget::Kind::Listed:
      // A click on a list entry without a drag is the list window's.
      if (press.dragging) drop_listed(skills, pets, scene, press.target.number, x, y, slot);
      return;
    case PressTarget::Kind::Slot: {
      // Guards the hot_slots accesses below and in drop_slot, which indexes with this number
      // unchecked.
      if (press.target.number >= kHotSlots) return;
      if (press.dragging) {
        drop_slot(skills, press, bp, x, y, slot, touch);
        return;
      }
      const std::size_t i = press.target.number;
      // A touch held this long is no tap (with the list open the touch controls store the skill in
      // use in the slot).
      if (touch && scene.now - press.pressed_time >= kTouchHold) return;
      const auto skill = skills.hot_slots[i];
      // An empty slot, or one whose skill is not present, ignores the click; the binding stays.
      if (!skill || !skill_present(skills, *skill)) return;
      pick_skill(skills, pets, *skill);
      ORV_LOG(info, kLog, "skills: slot {} clicked, {} is the current skill", key_digit(i), skill_log_name(scene.table, *skill));
      return;
    }
    case PressTarget::Kind::Box:
      // Tests the distance and not the dragging flag, so a finger that strayed and came back
      // within 8 pixels still toggles the list.
      if (press_distance(press.pressed_at, x, y) <= kDragSlop) skills.list_open = !skills.list_open;
      return;
  }
}

}  // namespace

// Reduces the frame's mouse state to at most one step, so that mouse and touch share
// bar_pointer_step. Physical pixels are divided by the scale factor: 300 at a scale of 1.5 becomes
// 200.
std::optional<PointerStep> mouse_step(const ui::WindowMetrics& window, bool just_pressed, bool just_released, bool held,
                                      const Skills& skills) {
  const bool mouse_press = skills.hot_press && skills.hot_press->pointer == kMousePointer;
  const auto& p = window.pointer_physical;
  const bool inside = p && p->x >= 0.0f && p->y >= 0.0f && p->x < static_cast<float>(window.physical_width) &&
                      p->y < static_cast<float>(window.physical_height);
  if (inside) {
    const float x = p->x / window.scale_factor, y = p->y / window.scale_factor;
    if (just_pressed) return PointerStep{kMousePointer, PointerPhase::Started, x, y};
    if (just_released) return PointerStep{kMousePointer, PointerPhase::Ended, x, y};
    // Movement is reported only during a press of the mouse's own and only when the point changed,
    // so a mouse held still causes no steps.
    if (held && mouse_press && (skills.hot_press->last_at[0] != x || skills.hot_press->last_at[1] != y))
      return PointerStep{kMousePointer, PointerPhase::Moved, x, y};
    return std::nullopt;
  }
  // A release outside the window ends the press at its last known point. Without it hot_press
  // would stay set, and bar_pointer_step refuses every new press while it is.
  if (just_released && mouse_press)
    return PointerStep{kMousePointer, PointerPhase::Ended, skills.hot_press->last_at[0], skills.hot_press->last_at[1]};
  return std::nullopt;
}

// Advances the single press: Started records it, Moved may turn it into a drag, Ended and
// Cancelled clear it and act on it. Moves and releases of any pointer but the one that pressed are
// dropped. Ghost work is appended to the vector in the order it must be applied.
void bar_pointer_step(Skills& skills, pet::Pets* pets, const BarScene& scene, const PointerStep& step, bool touch,
                      std::vector<GhostOp>& ghost) {
  switch (step.phase) {
    case PointerPhase::Started: {
      if (skills.hot_press) return;  // a second pointer while one presses is ignored
      const auto target = press_target_at(skills, scene, step.x, step.y, touch);
      if (!target) return;
      ORV_LOG(info, kLog, "skills: finger on {}", press_target_text(*target));
      // Both points start out equal. The first stays put for the slop and swipe tests, while
      // last_at follows the pointer.
      skills.hot_press = HotPress{*target, step.pointer, {step.x, step.y}, {step.x, step.y}, scene.now, false};
      return;
    }
    case PointerPhase::Moved: {
      if (!skills.hot_press || skills.hot_press->pointer != step.pointer) return;
      HotPress& press = *skills.hot_press;
      press.last_at = {step.x, step.y};
      // Exactly 8 pixels is still a click. Once set, the flag stays for the rest of the press,
      // even if the pointer returns to its start.
      if (!press.dragging && press_distance(press.pressed_at, step.x, step.y) > kDragSlop) {
        press.dragging = true;
        ORV_LOG(info, kLog, "skills: drag began on {}", press_target_text(press.target));
        if (press.target.kind == PressTarget::Kind::Listed) {
          ghost.push_back({GhostOp::Kind::Picture, press.target.number});
        } else if (press.target.kind == PressTarget::Kind::Slot && press.target.number < kHotSlots) {
          // Dragging an empty slot queues no picture, though the ghost is still placed and the
          // release still handled.
          if (const auto skill = skills.hot_slots[press.target.number]) ghost.push_back({GhostOp::Kind::Picture, *skill});
        }
      }
      if (press.dragging) {
        const float gx = step.x - kGhostOffset, gy = step.y - kGhostOffset;
        ghost.push_back({GhostOp::Kind::Place, 0, gx, gy});
        ORV_LOG(info, kLog, "skills: ghost at {:.0f},{:.0f}", gx, gy);
      }
      return;
    }
    case PointerPhase::Ended:
    case PointerPhase::Cancelled: {
      if (!skills.hot_press || skills.hot_press->pointer != step.pointer) return;
      // Copied first, because the reset destroys the stored press and release_press still needs
      // its target, start and time.
      const HotPress press = *skills.hot_press;
      skills.hot_press.reset();
      // Queued for clicks too, whether or not a ghost was shown.
      ghost.push_back({GhostOp::Kind::Hide});
      release_press(skills, pets, scene, press, step.x, step.y, touch);
      return;
    }
  }
}

// Handles the digits that went down this frame. With Control, the list open and an entry hovered,
// a digit binds that entry; otherwise it picks the slot's skill. Binding this way does not make
// the skill current, unlike a drag.
void digit_keys_step(Skills& skills, pet::Pets* pets, const DigitKeys& keys) {
  if (keys.typing) return;
  for (std::size_t i = 0; i < kHotSlots; ++i) {
    if (!keys.pressed[i]) continue;
    if (keys.hovered && keys.control && skills.list_open) {
      // Clears the skill from every slot on phones as well, where drop_listed would let it repeat.
      for (auto& held : skills.hot_slots)
        if (held == *keys.hovered) held.reset();
      skills.hot_slots[i] = *keys.hovered;
      ORV_LOG(info, kLog, "skills: hotkey {} = skill {}", key_digit(i), *keys.hovered);
      continue;
    }
    // Tested after the binding, so Shift stops a digit from picking but not Control with a hovered
    // entry from binding.
    if (keys.shift) continue;
    const auto skill = skills.hot_slots[i];
    if (skill && skill_present(skills, *skill)) pick_skill(skills, pets, *skill);
  }
}

void hot_bar_input(::engine::World& world) {
  Skills* skills = world.get_resource_mut<Skills>();
  const auto metrics = ui::primary_window_metrics(world);
  std::vector<PointerStep> touches;
  // The phase is cast by number, so PointerPhase has to keep the same values as the engine's touch
  // phases.
  for (const ::engine::TouchInput& t : world.read<::engine::TouchInput>())
    touches.push_back({t.id, static_cast<PointerPhase>(t.phase), t.position.x, t.position.y});
  if (!skills || !metrics) return;
  const ui::PlacementEnv env = ui::placement_env();
  const bool phone = ui::phone_arrangement(*metrics, env);
  // hot_page_follow repeats this limit of 460; change both together.
  const bool small_phone = phone && ui::usable_height(*metrics, env) < 460.0f;

  std::vector<PointerStep> steps;
  bool touch = true;
  // Touches take precedence over the mouse within a frame. On a small phone the mouse is not read
  // at all, even when there are no touches.
  if (!touches.empty() || small_phone) {
    steps = std::move(touches);
  } else if (const auto* mouse = world.get_resource<::engine::ButtonInput<::engine::MouseButton>>()) {
    const auto left = ::engine::MouseButton::Left;
    touch = false;
    if (const auto step = mouse_step(*metrics, mouse->just_pressed(left), mouse->just_released(left), mouse->pressed(left), *skills))
      steps.push_back(*step);
  }
  // A frame without steps ends here and is spared the queries below.
  if (steps.empty()) return;

  BarScene scene;
  scene.bar_fit = ui::ui_canvas_fit_sliding(*metrics, env);
  scene.list_fit = ui::bottom_bar_offset(*metrics, env);
  for (auto [e, button, rect] : world.query<const ListedButton, const canvas::Virt>())
    scene.listed.push_back({button.skill, rect.x0, rect.y0, rect.x1, rect.y1});
  // Raven commands share one number range with the skills by adding kRavenCommandBase, so the
  // press code needs a single kind for both.
  for (auto [e, command, rect] : world.query<const ListedCommand, const canvas::Virt>())
    scene.listed.push_back({static_cast<std::uint16_t>(kRavenCommandBase + command.command), rect.x0, rect.y0, rect.x1, rect.y1});
  scene.phone = phone;
  if (phone) scene.touch = touch_layout(*metrics, env);
  if (const auto* time = world.get_resource<::engine::Time>()) scene.now = time->elapsed_secs_f64;
  scene.table = world.get_resource<SkillTable>();

  std::vector<GhostOp> ghost;
  for (const PointerStep& step : steps)
    bar_pointer_step(*world.get_resource_mut<Skills>(), world.get_resource_mut<pet::Pets>(), scene, step, touch, ghost);
  // The ghost functions take the whole world, so they run once the steps are done with its
  // resources. Keeping the queue's order sets a new ghost's picture before its place.
  for (const GhostOp& op : ghost) {
    switch (op.kind) {
      case GhostOp::Kind::Picture: ghost_picture(world, op.skill); break;
      case GhostOp::Kind::Place: ghost_place(world, op.x, op.y); break;
      case GhostOp::Kind::Hide: ghost_hide(world); break;
    }
  }
}

void hot_digit_keys(::engine::World& world) {
  const auto* input = world.get_resource<::engine::ButtonInput<::engine::KeyCode>>();
  if (!input) return;
  using ::engine::KeyCode;
  // The order gives the slot: Digit1 is slot 0 and Digit0, last on the row, is slot 9.
  constexpr std::array<KeyCode, 10> kKeys{KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4,
                                          KeyCode::Digit5, KeyCode::Digit6, KeyCode::Digit7, KeyCode::Digit8,
                                          KeyCode::Digit9, KeyCode::Digit0};
  DigitKeys keys;
  bool any = false;
  // Stores each key's state and notes whether any went down; the loop must not stop at the first
  // hit, as several digits can arrive in one frame.
  for (std::size_t i = 0; i < kKeys.size(); ++i) any |= keys.pressed[i] = input->just_pressed(kKeys[i]);
  if (!any) return;
  keys.control = input->any_pressed({KeyCode::ControlLeft, KeyCode::ControlRight});
  keys.shift = input->any_pressed({KeyCode::ShiftLeft, KeyCode::ShiftRight});
  if (const auto* typing = world.get_resource<canvas::Typing>()) keys.typing = typing->chat_typing || typing->in_field;
  // An entry held down with the mouse counts as hovered too.
  const auto active = [](const ::engine::Interaction* i) {
    return i && (*i == ::engine::Interaction::Hovered || *i == ::engine::Interaction::Pressed);
  };
  // The first active entry wins, and skills are looked through before raven commands.
  for (auto [e, button, state] : world.query<const ListedButton, ::engine::Maybe<const ::engine::Interaction>>())
    if (!keys.hovered && active(state)) keys.hovered = button.skill;
  for (auto [e, command, state] : world.query<const ListedCommand, ::engine::Maybe<const ::engine::Interaction>>())
    if (!keys.hovered && active(state)) keys.hovered = static_cast<std::uint16_t>(kRavenCommandBase + command.command);
  Skills* skills = world.get_resource_mut<Skills>();
  if (!skills) return;
  digit_keys_step(*skills, world.get_resource_mut<pet::Pets>(), keys);
}

// Passes on a time step of 0 without a clock, and counts as no small phone without window metrics.
void hot_page_follow(::engine::World& world) {
  Skills* skills = world.get_resource_mut<Skills>();
  if (!skills) return;
  bool small_phone = false;
  if (const auto metrics = ui::primary_window_metrics(world)) {
    const ui::PlacementEnv env = ui::placement_env();
    small_phone = ui::phone_arrangement(*metrics, env) && ui::usable_height(*metrics, env) < 460.0f;
  }
  const auto* time = world.get_resource<::engine::Time>();
  page_follow_step(*skills, small_phone, time ? time->delta_secs : 0.0f);
}

// The chain lets pointer changes land before the digits are read. hot_page_follow comes after
// both, so it sees this frame's picks, and it carries no screen condition, unlike the other two.
void add_bar_input(::engine::App& app) {
  app.add_systems(::engine::Update, {hot_bar_input, hot_digit_keys}).chain().run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(::engine::Update, hot_page_follow).after(hot_digit_keys);
}

}  // namespace orv::skills
