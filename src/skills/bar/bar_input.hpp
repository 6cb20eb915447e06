#pragma once
// The skill bar's input: presses, drags, drops, taps and swipes of the mouse or a finger on the
// bar and the skill list, the digit keys, and the page that follows the current skill. The pure
// steps below take what the systems gather from the world each frame.
#include "skills/bar/touch_buttons.hpp"
#include "skills/skill_table.hpp"
#include "skills_core/skills.hpp"
#include "ui/canvas_placement.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class World;
}

namespace orv::pet {
struct Pets;
}

namespace orv::skills {

inline constexpr std::uint64_t kMousePointer = ~std::uint64_t{0};

enum class PointerPhase : std::uint8_t { Started = 0, Moved = 1, Ended = 2, Cancelled = 3 };

struct PointerStep {
  std::uint64_t pointer = kMousePointer;
  PointerPhase phase = PointerPhase::Started;
  float x = 0.0f, y = 0.0f;  // window, logical pixels
};

// A skill list entry: the skill, or 120 + the raven command, with its canvas rectangle.
struct ListedSpot {
  std::uint16_t number = 0;
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// What one frame's pointer steps are tested against.
struct BarScene {
  ui::CanvasPlacement bar_fit;   // the bar and the box (ui_canvas_fit_sliding)
  ui::CanvasPlacement list_fit;  // the list's entries (bottom_bar_offset)
  std::vector<ListedSpot> listed;  // the listed skills first, then the raven commands
  bool phone = false;              // the phone layout is in force
  std::optional<TouchLayout> touch;  // the touch buttons, in the phone layout
  double now = 0.0;
  const SkillTable* table = nullptr;
};

// What the steps ask of the drag ghost, in order.
struct GhostOp {
  enum class Kind : std::uint8_t { Picture, Place, Hide } kind = Kind::Hide;
  std::uint16_t skill = 0;   // Picture: whose icon
  float x = 0.0f, y = 0.0f;  // Place: the top-left corner, window logical pixels
};

// The mouse's step of this frame (left button), or none.
std::optional<PointerStep> mouse_step(const ui::WindowMetrics& window, bool just_pressed, bool just_released, bool held,
                                      const Skills& skills);

// One pointer step on the bar and the list.
void bar_pointer_step(Skills& skills, pet::Pets* pets, const BarScene& scene, const PointerStep& step, bool touch,
                      std::vector<GhostOp>& ghost);

// One frame of the digit keys. `pressed[i]` is slot i's key just pressed; `hovered` the skill (or
// 120 + command) of the list entry under the pointer.
struct DigitKeys {
  std::array<bool, 10> pressed{};
  bool control = false, shift = false, typing = false;
  std::optional<std::uint16_t> hovered;
};
void digit_keys_step(Skills& skills, pet::Pets* pets, const DigitKeys& keys);

// The systems.
void hot_bar_input(::engine::World& world);
void hot_digit_keys(::engine::World& world);
void hot_page_follow(::engine::World& world);

// The drag ghost node (spawned by the bar's display, found by its Ghost marker). Least behaviour
// behind these: the icon cut from its sheet, placed on the canvas, shown or hidden.
void ghost_picture(::engine::World& world, std::uint16_t skill);
void ghost_place(::engine::World& world, float x, float y);
void ghost_hide(::engine::World& world);

}  // namespace orv::skills
