#pragma once
// The skill list window: the pop-up above the skill bar with every learned skill (and, while the
// raven is out, its four commands), opened and closed with the current-skill box, picked from by
// a press on an entry, and rebuilt whenever what it shows changes.
#include "skills/list/list_layout.hpp"
#include "skills_core/skills.hpp"
#include "ui/canvas_placement.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class World;
}

namespace orv::skills {

// Where the entries go this frame.
struct ListLayout {
  bool small_phone = false;
  ui::CanvasPlacement bottom;  // bottom_bar_offset
  ui::CanvasPlacement phone;   // place_for_phone
  PhoneGrid grid;
};
ListLayout list_layout_for(const ui::WindowMetrics& window, const ui::PlacementEnv& env);

// One entry as drawn: a learned skill, or a raven command (number 120 + command).
struct ListEntry {
  bool command = false;
  std::uint16_t number = 0;
  CanvasRect rect;  // canvas units
  float k = 1.0f;   // entry scale
  bool highlighted = false;             // the current skill, or the chosen raven command
  bool greyed = false;
  std::optional<std::uint8_t> digit;    // the key of the first bar slot holding the skill
  friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

// The raven's command mode as the list reads it.
struct RavenMode {
  bool on = false;
  std::uint8_t command = 0;
};

std::vector<ListEntry> list_entries(const Skills& skills, RavenMode raven, const ListLayout& layout);
// The union of the entries' rectangles; with no entries an empty rectangle that holds no point.
CanvasRect entries_union(const std::vector<ListEntry>& entries);

void skill_list_window(engine::World& world);

}  // namespace orv::skills
