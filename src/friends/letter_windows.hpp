#pragma once
// The two letter windows: "letter_write" (recipient, title, body, five show slots) and
// "letter_read" (header, the body clipped to its area, the staff's picture box, the items strip,
// the browse buttons); and the camera of the staff letter's figure.
#include "friends_core/messenger.hpp"
#include "ui/painter.hpp"

#include "engine/core/world.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace orv::friends {

// Show box i (0..4) of either window: 30x30 from (x + 8 + 34i, y + h - 59) in letter_write and
// (x + 8 + 34i, y + h - 60) in letter_read.
ui::Rect show_box(ui::Rect pane, std::size_t i, bool reading);

// The bag positions of the filled show slots, in slot order, each once.
std::vector<std::uint8_t> filled_positions(const Messenger& messenger);

// The staff box of a reading window: from (x + w - 120, y + 38) to (x + w - 6, y + h - 27), each
// axis ordered.
ui::Rect staff_box(ui::Rect pane);

void draw_letter_write(ui::Painter& p, const Messenger& messenger, ui::Rect rect);
void draw_letter_read(ui::Painter& p, const Messenger& messenger, ui::Rect rect);

// The staff letter's camera: perspective (0.5323 rad, aspect 1, 20 to 5000), render layer 5,
// inactive until a staff letter is read.
struct StaffCamera {};
inline constexpr std::uint32_t kStaffLayer = 5;
void spawn_staff_letter_camera(engine::World& world);

}  // namespace orv::friends
