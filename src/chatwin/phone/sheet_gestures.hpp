#pragma once
// The phone sheet under the finger: a drag scrolls the lines (with a rubber band past the ends),
// a flick keeps them coasting, a sideways swipe changes the view, a flick along the chip strip
// slides it, a tap on a chip shows its view or closes the thread, a tap on a name starts a
// whisper, a long press opens the name menu, and pulling the strip down closes the sheet. The
// mouse plays the finger until a touch is seen; the wheel scrolls the lines.
#include "engine/core/world.hpp"

#include <optional>

namespace orv::chatwin {

// Moves a scroll position one frame: toward a target when there is one, else by its coasting
// speed, springing back into [0, limit].
void coast(float& pos, float& speed, std::optional<float>& target, bool has_limit, float limit, float dt);
// The rubber band past an end.
float rubber_band(float over);

void chat_sheet_gestures(engine::World& world);

}  // namespace orv::chatwin
