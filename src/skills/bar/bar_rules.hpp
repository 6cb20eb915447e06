#pragma once
// The skill bar's rules: slot keys, which skills count as present, the move rule, picking the
// current skill, the touch controls' quick slots, the bar's canvas cells and the page follow.
#include "skills/skill_table.hpp"
#include "skills_core/skills.hpp"
#include "ui/canvas_placement.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace orv::pet {
struct Pets;
}

namespace orv::skills {

inline constexpr std::size_t kHotSlots = 10;
inline constexpr std::size_t kQuickSlotBase = 5;  // touch quick slot k is bar slot 5 + k
inline constexpr std::uint16_t kRavenCommandBase = 120;

// Slot i belongs to the digit key (i + 1) mod 10: slot 9 is the key 0.
inline int key_digit(std::size_t slot) { return static_cast<int>((slot + 1) % 10); }

inline bool is_raven_command(std::uint16_t n) { return n >= kRavenCommandBase && n <= kRavenCommandBase + 3; }

// Learned, or a raven command while the raven is out.
bool skill_present(const Skills& skills, std::uint16_t skill);

// The table's name, or "skill" when the number lies outside the table or its name is empty.
std::string skill_log_name(const SkillTable* table, std::uint16_t skill);

// "Listed(12)", "Slot(3)", "Box".
std::string press_target_text(const PressTarget& target);
// "[16, -, ...]" and "12" / "none", as the key configuration's log lines show them.
std::string hot_slots_text(const HotSlots& slots);
std::string optional_skill_text(std::optional<std::uint16_t> skill);

// The move rule: on one page with both slots filled the skill of `from` goes to `to` and the slots
// between shift one place toward `from`; otherwise the two slots swap.
void move_slot(HotSlots& slots, std::size_t from, std::size_t to);

// A raven command (120..123) turns the raven command mode on with that command and leaves the
// current skill; any other number puts the raven command mode away and becomes the current skill.
void pick_skill(Skills& skills, pet::Pets* pets, std::uint16_t number);

// The touch controls' quick slots (bar slots 5..7). Out-of-range slots are ignored with a log line.
void hot_slot_put_current(Skills& skills, std::size_t slot);
void hot_slot_assign(Skills& skills, std::size_t k, std::optional<std::uint16_t> skill);
void hot_slot_swap(Skills& skills, std::size_t from, std::size_t to);
// The slot's skill and whether it is greyed; no flag when the slot is empty or its skill absent.
std::pair<std::uint16_t, std::optional<bool>> hot_slot_skill(const Skills& skills, std::size_t k);

// A window point in canvas units of the given placement.
ui::CanvasPoint to_canvas(const ui::CanvasPlacement& fit, float x, float y);
// The slot cells' column 0..4 under a canvas point (222 <= x < 382, 429 <= y < 480).
std::optional<std::size_t> bar_column(ui::CanvasPoint p);
// The current-skill box (386 <= x < 418, 429 <= y < 480).
bool on_current_box(ui::CanvasPoint p);

// On the slot cells, the current-skill box or, while the list is open, its area (bounds included).
bool hot_bar_hit(const Skills& skills, const ui::WindowMetrics& w, const ui::PlacementEnv& env, float x, float y);

// One frame of the page follow: the page turns to the one holding the current skill (slots 0..4
// page 0, 5..9 page 1; the quick slots 5..7 not looked at on a small phone), and the drawn page
// slides toward it (at once, or over 0.2 s on a small phone).
void page_follow_step(Skills& skills, bool small_phone, float frame_secs);

}  // namespace orv::skills
