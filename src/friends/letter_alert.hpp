#pragma once
// The new-letter alert: the main bar's friends button lit over the bar's own button while a
// letter is unread, blinking 0.48 s on and off for 5.76 s after a new one arrives; and the staff
// letter's figure in the box of its reading window.
#include "friends_core/messenger.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"

#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"

#include <optional>

namespace orv::friends {

inline constexpr float kBlinkSecs = 5.76f;

// The alert's source row: 123 while "friends" is open, 41 otherwise; none while dark.
std::optional<float> alert_row(const Messenger& messenger, bool friends_open, float now);

// Each frame in the world: the "friend_alert" picture, drawn again only when its row changes.
void new_letter_alert(engine::World& world);

// The reading window's staff box on the canvas, mapped through the canvas placement into the
// window's physical pixels, kept inside a target of `target` pixels when known.
engine::Viewport staff_viewport(const canvas::Virt& reading, const ui::CanvasPlacement& fit, float scale_factor,
                                std::optional<glm::uvec2> target);

// Each frame, in every screen: while a staff letter is read with nothing over it, the staff camera
// draws class 700 standing idle in the letter's box; otherwise the camera is off and the figure
// gone.
void staff_letter_figure(engine::World& world);

}  // namespace orv::friends
