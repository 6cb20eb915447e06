/*
 * Decides what a lift or a cast on the skill slots means, mostly as plain functions whose result
 * the caller carries out. The bottom bar's slots keep state in the finger records: hold_bar_slot
 * starts a hold, advance_timers counts its time, and bar_slot_finger judges the lift.
 */
#include "touch_core/quick_slots.hpp"

#include <glm/geometric.hpp>

#include <cmath>

namespace orv::touch {

std::optional<ListDragEnd> list_drag_end(bool cancelled, bool dragged, std::uint8_t from, std::optional<std::uint8_t> onto_slot,
                                         bool on_attack, bool in_list) {
  if (cancelled) return std::nullopt;
  if (!dragged) return ListDragEnd{DragOutcome::Target, from, from};
  if (onto_slot && *onto_slot != from) return ListDragEnd{DragOutcome::Swap, from, *onto_slot};
  // A slot that gets here is the one the drag began on, so dropping a skill back on its own slot
  // changes nothing.
  if (onto_slot || on_attack || in_list) return ListDragEnd{DragOutcome::Nothing, from, from};
  return ListDragEnd{DragOutcome::Clear, from, from};
}

std::string outcome_text(const ListDragEnd& e) {
  switch (e.kind) {
    case DragOutcome::Swap: return "Swap(" + std::to_string(e.from) + ", " + std::to_string(e.to) + ")";
    case DragOutcome::Clear: return "Clear(" + std::to_string(e.from) + ")";
    case DragOutcome::Target: return "Target(" + std::to_string(e.from) + ")";
    case DragOutcome::Nothing: break;
  }
  return "Nothing";
}

const char* cast_class_name(std::uint8_t use_kind) {
  static constexpr const char* kNames[] = {"Foe", "Friend", "Me", "Around", "Spot", "Land", "Member", "Charge"};
  // A kind past the table is named like kind 0, which also keeps the index in range.
  return use_kind < 8 ? kNames[use_kind] : "Foe";
}

// Kinds 1, 2, 3, 4 and 7 can go without a target; the others then give Nothing. A found target is
// used by kinds 0, 3 and 4, while kind 1 or 5 still gives NoTarget. Kind 4 without a target goes
// Ahead if that point is known.
SlotCast slot_cast(std::uint8_t u, bool target_found, bool ahead_known) {
  const bool self_cast = u == 1 || u == 2 || u == 3 || u == 4 || u == 7;
  if (!self_cast && !target_found) return SlotCast::Nothing;
  if (u == 4 && !target_found && ahead_known) return SlotCast::Ahead;
  return target_found && (u == 0 || u == 3 || u == 4) ? SlotCast::OnTarget : SlotCast::NoTarget;
}

glm::vec2 ahead_point(glm::vec2 hero_ground, glm::vec2 facing) {
  const float len = glm::length(facing);
  // Facing values that are zero, tiny or not finite can't be normalised, so a fixed direction
  // stands in and the point is still 300 units away.
  const glm::vec2 dir = std::isfinite(len) && len > 1e-6f ? facing / len : glm::vec2(0.0f, -1.0f);
  return hero_ground + dir * 300.0f;
}

bool selection_stands(float& selected_time, float dt, bool in_view) {
  // Time also runs while the player is out of view, so leaving the view doesn't lengthen the
  // selection.
  selected_time += dt;
  return in_view && selected_time < kFollowSecs;
}

void hold_bar_slot(Fingers& f, FingerId id, std::uint8_t slot, glm::vec2 p) {
  f.bar_slot_finger = id;
  f.bar_slot = slot;
  f.bar_slot_start = p;
  f.bar_slot_time = 0.0f;
  f.bar_slot_moved = false;
}

BarSlotEnd bar_slot_finger(Fingers& f, Phase phase, glm::vec2 p, bool list_open) {
  // The flag stays set once the finger has strayed, so sliding back to the start does not make it
  // a tap. The lift's own position is tested too.
  if (glm::distance(p, f.bar_slot_start) > 10.0f) f.bar_slot_moved = true;
  if (phase != Phase::Ended && phase != Phase::Canceled) return BarSlotEnd::Nothing;
  f.bar_slot_finger.reset();
  if (phase == Phase::Canceled || f.bar_slot_moved) return BarSlotEnd::Nothing;
  // A long hold with the list closed still counts as a tap and presses the digit.
  return f.bar_slot_time >= kSlotHold && list_open ? BarSlotEnd::Store : BarSlotEnd::Digit;
}

engine::KeyCode slot_digit_key(std::uint8_t slot) {
  // Slots follow the keyboard's row: slot 0 is key 1, slot 8 is key 9 and slot 9 wraps to key 0.
  const int digit = (slot + 1) % 10;
  return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Digit0) + digit);
}

}  // namespace orv::touch
