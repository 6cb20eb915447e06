#pragma once
// The quick slots' rules that need no world: what a finger lifted from a skill-list drag does to the
// slots, what a cast from a slot asks for, the point three tiles ahead of the hero, and how long a
// tapped player stays followed.
#include "engine/input/keys.hpp"
#include "touch_core/fingers.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace orv::touch {

inline constexpr float kSlotHold = 0.45f;     // a slot held this long opens the skill list for it
inline constexpr float kListDragSlop = 10.0f;  // a list drag counts as dragged beyond this
inline constexpr float kFollowSecs = 8.0f;     // a tapped player is followed this long

enum class DragOutcome : std::uint8_t { Nothing, Swap, Clear, Target };

struct ListDragEnd {
  DragOutcome kind = DragOutcome::Nothing;
  std::uint8_t from = 0, to = 0;
};

// Where a list drag from slot `from` was let go: onto a quick slot button, onto Attack, inside the
// open list's panel. Nothing for a cancel.
std::optional<ListDragEnd> list_drag_end(bool cancelled, bool dragged, std::uint8_t from, std::optional<std::uint8_t> onto_slot,
                                         bool on_attack, bool in_list);
// "Swap(0, 2)", "Clear(1)", "Target(0)", "Nothing".
std::string outcome_text(const ListDragEnd& e);

// The skills' use kinds by number: 0 Foe, 1 Friend, 2 Me, 3 Around, 4 Spot, 5 Land, 6 Member, 7 Charge.
const char* cast_class_name(std::uint8_t use_kind);

enum class SlotCast : std::uint8_t { Nothing, OnTarget, NoTarget, Ahead };
// What a quick slot's skill of this use kind does with the target found (or none).
SlotCast slot_cast(std::uint8_t use_kind, bool target_found, bool ahead_known);

// Three tiles along the hero's ground facing; (0, -1) when the facing has no length.
glm::vec2 ahead_point(glm::vec2 hero_ground, glm::vec2 facing);

// A finger going down on the desktop bottom bar's skill slot (the hot bar's slot 0..9).
void hold_bar_slot(Fingers& f, FingerId id, std::uint8_t slot, glm::vec2 p);
// The held bar slot's finger: a move beyond 10 px makes it no tap; its lift ends the hold.
enum class BarSlotEnd : std::uint8_t { Nothing, Digit, Store };
// Moved: nothing. Lifted: a cancel or a moved finger does nothing; held kSlotHold or longer with
// the skill list open it stores the skill in use in the slot; else it presses the slot's digit.
BarSlotEnd bar_slot_finger(Fingers& f, Phase phase, glm::vec2 p, bool list_open);
// The digit key of a hot bar slot: slots 0..8 are Digit1..Digit9, slot 9 is Digit0.
engine::KeyCode slot_digit_key(std::uint8_t slot);

// One frame of a selection: true while it stands (in view, under kFollowSecs).
bool selection_stands(float& selected_time, float dt, bool in_view);

}  // namespace orv::touch
